// The main window's Reruns tab handlers and the rainfall options.
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>

#include "core/SmSession.h"
#include "ui/FormEditRerun.h"
#include "ui/FormMain.h"
#include "ui/FormRainfall.h"
#include "ui/FormSelect.h"
#include "ui/RerunGrid.h"
#include "ui/TabReruns.h"
#include "ui/TabWeather.h"

void TFormMain::ConnectReruns()
{
    // Every handler below runs its work through Guarded, so a failing grid or button command ends
    // in an error box.
    TRerunGrid* grid = m_reruns->GridReRun;
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { Guarded([this, current] { GridSelectCell(current.column()); }); });
    connect(grid, &TRerunGrid::rightButtonPressed, this, [this] { Guarded([this] { GridRightClick(); }); });
    connect(grid, &TRerunGrid::pasteNeedsRows, this, [this](int missing, const QString& text) {
        Guarded([this, missing, text] { GridPasteNeedsRows(missing, text); });
    });
    connect(m_reruns->btnAddRerun, &QPushButton::clicked, this,
            [this] { Guarded([this] { RerunCommand([](TSmRerun& r) { r.AddRerun(); }); }); });
    connect(m_reruns->btnRemoveRerun, &QPushButton::clicked, this, [this] {
        // The row is taken when the button is pressed; grid row 1 holds rerun 0, hence the shift
        // by one.
        Guarded([this] { RerunCommand([row = m_reruns->GridReRun->Row()](TSmRerun& r) { r.RemoveRerun(row - 1); }); });
    });
    connect(m_reruns->btnRemoveVar, &QPushButton::clicked, this, [this] {
        // The column is passed on unshifted.
        Guarded([this] { RerunCommand([col = m_reruns->GridReRun->Col()](TSmRerun& r) { r.RemoveRerunVar(col); }); });
    });
    connect(m_reruns->btnSelectVar, &QPushButton::clicked, this, [this] { Guarded([this] { SelectVariables(); }); });
}

void TFormMain::GridSelectCell(int column)
{
    if (CurrentSession) m_reruns->SelectCell(CurrentSession->Rerun, column);
}

void TFormMain::GridRightClick()
{
    if (!CurrentSession) return;
    TSmRerun& rerun = CurrentSession->Rerun;
    // Only selected types that begin with 'S' are edited here; an empty type returns first, so
    // front() is never read from an empty string.
    if (rerun.SelectedType().empty() || rerun.SelectedType().front() != 'S') return;
    TRerunGrid* grid = m_reruns->GridReRun;
    TRerunVar* var = rerun.GetSelectedVar(grid->Row(), grid->Col());
    if (!var) return;
    TFormEditRerun editor(this);
    // Edits in other cells reach the session before the variable is handed over.
    m_reruns->Store(rerun);
    editor.SetValue(var);
    // The grid is reloaded only when the edit is accepted; a cancelled edit leaves it as it was.
    if (editor.exec() == QDialog::Accepted) m_reruns->Load(rerun);
}

template <class F>
void TFormMain::RerunCommand(F operation)
{
    if (!CurrentSession) return;
    TSmRerun& rerun = CurrentSession->Rerun;
    // Store, then operate, then Load: without the Store, values typed into the grid would be lost
    // when Load redraws it.
    m_reruns->Store(rerun);
    operation(rerun);
    m_reruns->Load(rerun);
}

void TFormMain::SelectVariables()
{
    TFormSelect dialog(this, "reruns");
    if (dialog.exec() != QDialog::Accepted) return;
    // The controls are stored first so the files written next hold what the window shows.
    StoreControls();
    // The working timer and site files hold the current settings, the source of the defaults.
    CurrentSession->WriteInputFiles();
    // The new variables take their defaults from the input files just written.
    CurrentSession->Rerun.AddRerunVarList(dialog.Chosen());
    LoadControls();
}

void TFormMain::GridPasteNeedsRows(int missing, const QString& text)
{
    // For example, a block of 5 rows pasted two rows above the end leaves missing at 3, so 3
    // reruns are added before the paste.
    RerunCommand([missing](TSmRerun& r) {
        for (int i = 0; i < missing; ++i)
            r.AddRerun();
    });
    // The text is pasted only once the grid has the added rows.
    m_reruns->GridReRun->PasteText(text);
}

void TFormMain::RainfallOptions()
{
    Guarded([this] {
        TFormRainfall dialog(CurrentSession->Weather, this);
        dialog.InitRbOptions(m_weather->LbWeatherFormat->currentRow());
        dialog.LoadRainfall();
        // Rain years that would not pair with the weather's are offered on the weather's years.
        int year = 0, years = 0;
        // For example, weather from 1990 over 5 years with rainfall over 3 consecutive years opens
        // the dialog on 1990 and 5; weather format row 1 is never offered this.
        if (WeatherYears(year, years) && m_weather->LbWeatherFormat->currentRow() != 1 &&
            CurrentSession->Weather.RainfallConsecutiveYears() != years)
            dialog.StartOnWeatherYears(year, years);
        if (dialog.exec() == QDialog::Accepted) dialog.StoreRainfall();
        // The note is refreshed even when the dialog is cancelled.
        UpdateRainYearsNote();
    });
}
