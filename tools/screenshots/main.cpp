// Renders every tab of the main window into PNG files for the documentation:
//   semora-screenshots PROGRAM_DIR OUT_DIR WIDTH HEIGHT SUFFIX
// Run it under a display (xvfb-run) so that the desktop's fonts and style are used.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <clocale>
#include <iostream>

#include "core/SmSession.h"
#include "reruns/VariableTable.h"
#include "ui/DxNumMemo.h"
#include "ui/FormEditRerun.h"
#include "ui/FormMain.h"
#include "ui/FormRainfall.h"
#include "ui/FormSelect.h"
#include "ui/RadioGroup.h"
#include "ui/RerunGrid.h"

namespace {
void Settle()
{
    for (int k = 0; k < 20; ++k)
        QCoreApplication::processEvents();
}

bool Save(QWidget& w, const QDir& out, const QString& name)
{
    const QString file = out.filePath(name);
    if (!w.grab().save(file)) {
        std::cerr << "cannot write " << file.toStdString() << "\n";
        return false;
    }
    std::cout << file.toStdString() << " (" << w.width() << "x" << w.height() << ")\n";
    return true;
}

// A small factorial study: two sowing days, two nitrogen supplies and a changed leaf table.
void SampleReruns(TFormMain& window)
{
    TSmRerun& rerun = CurrentSession->Rerun;
    // The study replaces whatever reruns the working session had.
    rerun.Reset();
    TRerunVarList vars;
    for (const char* name : {"IDSOW", "NBASE", "TSUM1", "SLATB"})
        if (const TRerunVar* v = VariableTable.Find(name)) vars.push_back({name, *v});
    rerun.SetUseReRuns(true);
    rerun.AddRerunVarList(vars);
    for (int i = 0; i < 3; ++i)
        rerun.AddRerun();
    const char* sowing[] = {"100", "100", "130", "130"};
    const char* nitrogen[] = {"40", "80", "40", "80"};
    for (std::size_t r = 0; r < rerun.RerunList.size(); ++r) {
        rerun.RerunList[r].Vars[1].Var.SetValue(sowing[r]);
        rerun.RerunList[r].Vars[2].Var.SetValue(nitrogen[r]);
    }
    rerun.RerunList[3].Vars[4].Var.SetValue("0,0.0030,0.5,0.0030,2,0.0015");
    window.LoadControls();
}

// The three dialogs of the reruns and the rainfall, at their own sizes.
bool Dialogs(TFormMain& window, const QDir& out)
{
    TFormRainfall rainfall(CurrentSession->Weather, &window);
    rainfall.InitRbOptions(1);
    rainfall.LoadRainfall();
    rainfall.SetOption(2);
    rainfall.show();
    Settle();
    bool ok = Save(rainfall, out, "dialog-rainfall.png");
    rainfall.close();

    TFormSelect select(&window, "reruns");
    select.show();
    Settle();
    for (int i = 0; i < 2 && i < select.SrcList->count(); ++i) {
        select.SrcList->setCurrentRow(i * 3);
        select.IncludeBtnClick();
    }
    select.SrcList->setCurrentRow(3);
    Settle();
    ok = Save(select, out, "dialog-select.png") && ok;
    select.close();

    TFormEditRerun editor(&window);
    TRerunVar* table = CurrentSession->Rerun.GetSelectedVar(4, 4);
    if (table) editor.SetValue(table);
    editor.show();
    Settle();
    ok = Save(editor, out, "dialog-edit-rerun.png") && ok;
    editor.close();
    return ok;
}
// The Timer tab while the rain from a separate station covers more years than the weather: the
// status bar says that the years do not pair.
bool RainYearsNote(TFormMain& window, QTabWidget* pages, const QDir& out)
{
    TSmWeather& w = CurrentSession->Weather;
    w.SetRainfallDataOptions(2);
    w.SetRainfallStationFile("HUPSEL.RAI");
    w.SetRainfallYear(2004);
    w.SetRainfallConsecutiveYears(10);
    window.LoadControls();
    window.findChild<TDxIntMemo*>("mmConsecutiveYears")->SetiValue(6);
    pages->setCurrentWidget(window.findChild<QWidget*>("TabTimer"));
    Settle();
    return Save(window, out, "status-rain-years.png");
}
}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 6) {
        std::cerr << "usage: semora-screenshots PROGRAM_DIR OUT_DIR WIDTH HEIGHT SUFFIX\n";
        return 2;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("SEMORA Control Vivura");
    QIcon::setFallbackThemeName("Adwaita");
    const QDir out(argv[2]);
    TFormMain window(argv[1]);
    window.resize(QString(argv[3]).toInt(), QString(argv[4]).toInt());
    window.show();
    QApplication::setActiveWindow(&window);
    auto* pages = window.findChild<QTabWidget*>("PageControl");
    // Every tab, the Nutrients tab too.
    window.findChild<QWidget*>("RgProductionLevels_2")->setProperty("checked", true);
    window.UpdateControlStates();
    SampleReruns(window);
    const QString suffix = argv[5];
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        // On the Reruns tab, the current cell in the table column shows the hint.
        if (auto* grid = pages->widget(i)->findChild<TRerunGrid*>("GridReRun")) grid->SetCell(4, 4);
        Settle();
        const QString name = pages->widget(i)->objectName().mid(3).toLower();
        const QString file = out.filePath("tab-" + name + suffix + ".png");
        if (!window.grab().save(file)) {
            std::cerr << "cannot write " << file.toStdString() << "\n";
            return 1;
        }
        // What the tab needs against what it has: a tab that needs more scrolls at this size.
        const QSize need = static_cast<QScrollArea*>(pages->widget(i))->widget()->minimumSizeHint();
        const QSize has = pages->widget(i)->size();
        std::cout << file.toStdString() << " (needs " << need.width() << "x" << need.height() << ", has " << has.width()
                  << "x" << has.height() << ")\n";
    }
    if (suffix.isEmpty() && !Dialogs(window, out)) return 1;
    if (suffix.isEmpty() && !RainYearsNote(window, pages, out)) return 1;
    return 0;
}
