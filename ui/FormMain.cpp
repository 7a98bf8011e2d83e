/*
 * Builds the main window: seven tabs, each in a scroll area, with menus, a toolbar, a status bar
 * and the handlers that keep the tabs and the current session in step. The constructor runs
 * StartUp. Only when that yields a session does it create the command object that works on the
 * session; otherwise every action except Exit is disabled, and the tabs are too. LoadControls
 * copies the session into the tabs and StoreControls copies the tabs back. List clicks store or
 * reload parts of the session, and window activation reruns the soil and crop handlers. Closing is
 * refused while a run is waiting and asks the commands about unsaved work.
 */
#include "ui/FormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QWindow>
#include <exception>

#include "core/SmCommands.h"
#include "core/SmSession.h"
#include "reruns/CropRegion.h"
#include "reruns/DataCatalogue.h"
#include "run/RunProgress.h"
#include "textio/Dialogs.h"
#include "textio/StrUtils.h"
#include "ui/DxNumMemo.h"
#include "ui/FormHelp.h"
#include "ui/Hints.h"
#include "ui/QtDialogs.h"
#include "ui/QtSelectionControls.h"
#include "ui/RadioGroup.h"
#include "ui/TabCrop.h"
#include "ui/TabGeneral.h"
#include "ui/TabNutrients.h"
#include "ui/TabReruns.h"
#include "ui/TabSoil.h"
#include "ui/TabTimer.h"
#include "ui/TabWeather.h"
#include "ui/YearEdit.h"

namespace {
// The Nutrients tab's place among the tabs; the tabs of later topics follow it.
constexpr int NutrientsPage = 5;
}  // namespace

TFormMain::TFormMain(const std::string& programDir, QWidget* parent)
    : QMainWindow(parent), m_qtFileDialogs(std::make_unique<TQtFileDialogs>(this))
{
    setObjectName("FormMain");
    // The window's own Qt dialogs are used until SetFileDialogs substitutes others.
    m_fileDialogs = m_qtFileDialogs.get();
    setMinimumSize(655, 528);
    CreateTabs();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    ConnectHandlers();
    // Returning from another window of the program (a dialog, a message box) reruns the
    // activation handler; returning from another program does not.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        // Focus moving to another program reports a null window and leaves the flag unset, so the
        // activation that follows does not rerun the handler.
        if (focus && focus != windowHandle()) m_leftForOwnWindow = true;
    });

    std::string caption = AppTitle;
    // StartUp may change the caption. The start counts only if it succeeds and a session exists.
    m_started = StartUp(programDir, *this, &caption) && CurrentSession;
    if (m_started) {
        m_commands = std::make_unique<TSmCommands>(*CurrentSession, *this, *m_fileDialogs);
        m_commands->OnCaption = [this](const std::string& c) { setWindowTitle(FromFileText(c)); };
        m_commands->Pump = &m_pump;
        m_commands->MarkClean();
    } else {
        // Without the variable table or the session nothing else can work.
        for (QAction* a : findChildren<QAction*>())
            if (a != m_exit && a != m_tbExit) a->setEnabled(false);
        m_pages->setEnabled(false);
    }
    setWindowTitle(FromFileText(caption));
    m_pages->setCurrentIndex(0);
}

TFormMain::~TFormMain()
{
    // The commands were built on *CurrentSession and are destroyed before ShutDown runs.
    m_commands.reset();
    ShutDown();
}

void TFormMain::SetFileDialogs(ISmFileDialogs* dialogs)
{
    // Passing null goes back to the window's own Qt dialogs.
    m_fileDialogs = dialogs ? dialogs : m_qtFileDialogs.get();
    if (m_started) {
        // The commands take the dialogs when they are constructed, so a new command object is
        // built. The caption handler and the pump are carried over, and the new object starts
        // clean.
        auto onCaption = m_commands->OnCaption;
        m_commands = std::make_unique<TSmCommands>(*CurrentSession, *this, *m_fileDialogs);
        m_commands->OnCaption = onCaption;
        m_commands->Pump = &m_pump;
        m_commands->MarkClean();
    }
}

void TFormMain::AppException(const std::exception& e) { ShowError(e.what()); }

void TFormMain::AppHint(const QString& hint) { m_hintPanel->setText(LongHint(hint)); }

void TFormMain::CreateTabs()
{
    m_pages = new QTabWidget;
    m_pages->setObjectName("PageControl");
    m_general = new TTabGeneral;
    m_crop = new TTabCrop;
    m_weather = new TTabWeather;
    m_timer = new TTabTimer;
    m_soil = new TTabSoil;
    m_nutrients = new TTabNutrients;
    m_reruns = new TTabReruns;
    // The captions here and the object names below are matched by position, so both arrays must
    // keep the same order.
    const std::pair<QWidget*, const char*> pages[] = {
        {m_general, "&General"}, {m_crop, "&Crop"},           {m_weather, "&Weather"}, {m_timer, "&Timer"},
        // No accelerator for Reruns: Alt+R belongs to the Result menu; Ctrl+Tab reaches the tab.
        {m_soil, "&Soil"},       {m_nutrients, "&Nutrients"}, {m_reruns, "Reruns"},
    };
    const char* names[] = {"TabGeneral", "TabCrop", "TabWeather", "TabTimer", "TabSoil", "TabNutrients", "TabReruns"};
    int i = 0;
    for (const auto& [page, caption] : pages) {
        // At the window's smallest size a tab may need more room than there is: it scrolls
        // rather than cut its controls.
        auto* scroller = new QScrollArea;
        scroller->setObjectName(names[i]);
        // Every tab must already have its layout, because it is used here without a check.
        page->layout()->setContentsMargins(6, 6, 6, 6);
        // For example, the scroll area is named "TabSoil" and the page inside it "TabSoilPage".
        page->setObjectName(QString(names[i++]) + "Page");
        scroller->setFrameShape(QFrame::NoFrame);
        // With a resizable widget, the page grows with the area and scrolls only when the area is
        // smaller than the page's minimum.
        scroller->setWidgetResizable(true);
        scroller->setWidget(page);
        m_pages->addTab(scroller, caption);
    }
    setCentralWidget(m_pages);
}

void TFormMain::ConnectHandlers()
{
    auto states = [this] { Guarded([this] { UpdateControlStates(); }); };
    connect(m_general->RgProductionLevels, &TRadioGroup::clicked, this, states);
    connect(m_timer->RgStartDay, &TRadioGroup::clicked, this, states);
    connect(m_timer->RgEndDay, &TRadioGroup::clicked, this, states);
    connect(m_soil->CbGroundwater, &QCheckBox::clicked, this, states);
    connect(m_soil->CbDrainage, &QCheckBox::clicked, this, states);
    connect(m_crop->LbCropNo, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { LbCropNoClick(); }); });
    connect(m_soil->LbSoilNo, &QListWidget::currentRowChanged, this, [this] { Guarded([this] { LbSoilNoClick(); }); });
    connect(m_weather->LbWeatherFormat, &QListWidget::currentRowChanged, this,
            [this] { Guarded([this] { LbWeatherFormatClick(); }); });
    connect(m_weather->LbStation, &QListWidget::currentRowChanged, this,
            [this] { Guarded([this] { LbStationClick(); }); });
    connect(m_timer->mmYear, &TDxNumMemo::exited, this, [this] { Guarded([this] { StartYearExit(); }); });
    // Switching tabs first commits the number field that is being edited, so its value is checked
    // before it is hidden.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { Guarded([this] { CommitActiveEdit(); }); });
    connect(m_weather->BtnRainfallOptions, &QPushButton::clicked, this, &TFormMain::RainfallOptions);
    for (TDxIntMemo* years : {m_timer->mmYear, m_timer->mmConsecutiveYears})
        connect(years, &QLineEdit::textChanged, this, [this] { UpdateRainYearsNote(); });
    // The format list is connected a second time, after its click handler, so the note sees the
    // newly chosen format.
    connect(m_weather->LbWeatherFormat, &QListWidget::currentRowChanged, this, [this] { UpdateRainYearsNote(); });
    // After the click handlers above, so that the session holds the new crop or station.
    for (QListWidget* list : {m_crop->LbCropNo, m_weather->LbStation, m_weather->LbWeatherFormat})
        connect(list, &QListWidget::currentRowChanged, this, [this] { UpdateCropRegionNote(); });
    ConnectReruns();
}

// ---------------------------------------------------------------------------------------
// Controls and session

void TFormMain::LoadControls()
{
    // With no session, the controls keep what they show.
    if (!CurrentSession) return;
    TSmSession& s = *CurrentSession;
    TBusyCursor busy;
    m_reruns->CbUseReRuns->setChecked(s.Rerun.UseReRuns());
    // General
    m_general->Load(s.General);
    m_timer->LoadGeneral(s.General);
    // Crop
    m_crop->Load(s.Crop);
    m_timer->LoadCrop(s.Crop);
    // Weather
    m_weather->Load(s.Weather);
    // UpdateStations fills the weather tab's year edits, and YearRange reads them on the next
    // line.
    UpdateStations();
    int first = 0, last = 0;
    // The timer's years are loaded only when both year edits hold integers.
    if (YearRange(first, last)) m_timer->LoadYears(s.Weather, first, last);
    CheckYearRange();
    // Soil
    m_soil->LoadSoil(s.Soil);
    // Nutrients
    m_nutrients->Load(s.Nutrients);
    // Hydrology
    m_soil->LoadHydrology(s.Hydrology);
    // Reruns
    m_reruns->Load(s.Rerun);
    UpdateRainYearsNote();
    UpdateCropRegionNote();
}

void TFormMain::StoreControls()
{
    if (!CurrentSession) return;
    TSmSession& s = *CurrentSession;
    TBusyCursor busy;
    m_general->Store(s.General);
    m_timer->StoreGeneral(s.General);
    // The crop's store also receives the timer tab's lbcrop label.
    m_crop->Store(s.Crop, m_timer->lbcrop);
    m_timer->StoreCrop(s.Crop);
    m_weather->Store(s.Weather);
    m_timer->StoreYears(s.Weather);
    m_soil->StoreSoil(s.Soil);
    m_nutrients->Store(s.Nutrients);
    m_soil->StoreHydrology(s.Hydrology);
    m_reruns->Store(s.Rerun);
}

void TFormMain::UpdateControlStates()
{
    // The production level chosen on the General tab drives the states below. Only level 2 shows
    // the Nutrients tab, which is at place NutrientsPage.
    const int level = m_general->RgProductionLevels->ItemIndex();
    // 1
    m_general->UpdateStates();
    // 2: nutrient-limited growth only
    m_pages->setTabVisible(NutrientsPage, level == 2);
    // 1, 3, 4 and 8
    m_timer->UpdateStates(level, m_weather->LbWeatherFormat->currentRow());
    // 5, 6
    m_soil->UpdateStates();
    // 7
    m_weather->UpdateStates(level, m_timer->RgStartDay->ItemIndex());
}

void TFormMain::CommitActiveEdit()
{
    // Only a focused number field is committed; any other focused widget is left as it is.
    if (auto* field = qobject_cast<TDxNumMemo*>(focusWidget())) field->ExitCheck(nullptr);
}

void TFormMain::UpdateCaption()
{
    // Before the commands exist, after a failed start, the caption stays as set.
    if (m_commands) m_commands->UpdateCaption();
}

// ---------------------------------------------------------------------------------------
// Lists and years

void TFormMain::LbCropNoClick() { m_crop->CropClick(CurrentSession->FileManager, m_timer->lbcrop); }

void TFormMain::LbSoilNoClick()
{
    if (!CurrentSession) return;
    // The tabs are stored into the session first, so the soil limits and the moisture reset use
    // what the window shows.
    StoreControls();
    CurrentSession->SetMinMaxSMLIM();
    m_soil->ResetMoisture(CurrentSession->Hydrology);
    const std::string file = TSmSoil::SoilFileFromListbox(m_soil->LbSoilNo->currentRow());
    SetHint(m_soil->LbSoilNo, file.empty() ? QString("|") : "|File: " + FromFileText(file));
}

void TFormMain::LbWeatherFormatClick()
{
    TSmWeather& w = CurrentSession->Weather;
    TQtListControl formats(m_weather->LbWeatherFormat);
    TQtListControl stations(m_weather->LbStation);
    // The list controls fill and select without signals: the refilled list is no station click yet.
    w.UpdateWeatherFormat(formats, stations);
    // The order matters: the format change refills the station list, UpdateStations then refreshes
    // the years, the rainfall is reset for the new format, the station handler stores the weather,
    // and the states come last because the timer's states depend on the format row.
    UpdateStations();
    w.ResetRainfall(m_weather->LbWeatherFormat->currentRow());
    LbStationClick();
    UpdateControlStates();
}

void TFormMain::LbStationClick()
{
    UpdateStations();
    CheckYearRange();
    TSmWeather& w = CurrentSession->Weather;
    // The weather tab is stored first and the timer's years after it, both into the session's
    // weather.
    m_weather->Store(w);
    m_timer->StoreYears(w);
    SetHint(m_weather->LbStation, "|File: " + FromFileText(w.StationFile()));
}

void TFormMain::UpdateStations()
{
    TQtListControl stations(m_weather->LbStation);
    TQtTextControl first(m_weather->EditFirstYear), last(m_weather->EditLastYear);
    TQtTextControl first2(m_timer->EditFirstYear2), last2(m_timer->EditLastYear2);
    TQtLabelControl station(m_timer->Lbweather);
    CurrentSession->Weather.UpdateStations(stations, first, last, first2, last2, station);
}

bool TFormMain::YearRange(int& first, int& last) const
{
    // If the first year does not parse, the last year is not read and keeps the caller's value.
    return TryStrToInt(m_weather->EditFirstYear->text().toStdString(), first) &&
           TryStrToInt(m_weather->EditLastYear->text().toStdString(), last);
}

bool TFormMain::WeatherYears(int& year, int& years) const
{
    return TryStrToInt(m_timer->mmYear->FirstLine(), year) && TryStrToInt(m_timer->mmConsecutiveYears->FirstLine(), years);
}

void TFormMain::UpdateRainYearsNote()
{
    if (!CurrentSession || !m_rainYearsNote) return;
    // The weather as the window shows it: the years may not have been stored yet.
    TSmWeather shown = CurrentSession->Weather;
    int year = 0, years = 0;
    if (WeatherYears(year, years)) {
        shown.SetYear(year);
        shown.SetConsecutiveYears(years);
    }
    shown.SetWeatherFormat(m_weather->LbWeatherFormat->currentRow());
    const QString note = QString::fromStdString(shown.RainYearsNotPaired());
    // The first part fits the status bar; the whole text is its tooltip.
    m_rainYearsNote->setText(note.section(':', 0, 0));
    m_rainYearsNote->setToolTip(note);
    // An empty note hides its label.
    m_rainYearsNote->setVisible(!note.isEmpty());
}

void TFormMain::UpdateCropRegionNote()
{
    if (!CurrentSession || !m_cropRegionNote) return;
    const QString note = QString::fromStdString(CropRegionWarningForSession(*CurrentSession));
    // The label text is fixed; the warning itself is in the tooltip, and an empty warning hides
    // the label.
    m_cropRegionNote->setText(tr("Crop far from its region"));
    m_cropRegionNote->setToolTip(note);
    m_cropRegionNote->setVisible(!note.isEmpty());
}

void TFormMain::CheckYearRange()
{
    int first = 0, last = 0;
    // The timer checks its years against the station's range only when both range edits parse.
    if (YearRange(first, last)) m_timer->CheckYearRange(first, last);
}

void TFormMain::StartYearExit()
{
    int last = 0;
    if (TryStrToInt(m_weather->EditLastYear->text().toStdString(), last)) m_timer->StartYearExit(last);
}

// ---------------------------------------------------------------------------------------
// Window events

bool TFormMain::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::StatusTip:
            // Status tips go to the hint panel and the event is consumed, so the base window does
            // not show them in its status bar.
            AppHint(static_cast<QStatusTipEvent*>(event)->tip());
            return true;
        case QEvent::WindowActivate:
            // The first activation always runs the handler. Later activations run it only after
            // another window of this program had the focus.
            if (!m_activatedOnce || m_leftForOwnWindow) {
                m_activatedOnce = true;
                m_leftForOwnWindow = false;
                FormActivate();
            }
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

void TFormMain::FormActivate()
{
    // m_inActivate stops a nested activation, for example one caused by a box shown during the
    // handlers, from running them again.
    if (!m_started || m_inActivate) return;
    // The box that reports a failure of this handler would, once closed, run it again.
    if (m_skipActivation) {
        m_skipActivation = false;
        return;
    }
    m_inActivate = true;
    try {
        LbSoilNoClick();
        LbCropNoClick();
        // The first activation may bound a value by the soil's range: that is no edit of the user's.
        if (!m_markedActive && m_commands) m_commands->MarkClean();
        m_markedActive = true;
    } catch (const std::exception& e) {
        SetNormalCursor();
        // Closing the error box reactivates the window. The flag skips that one activation, so the
        // same failure is not reported in a loop.
        m_skipActivation = true;
        AppException(e);
    }
    m_inActivate = false;
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // The nested wait of a run must end before the window may go.
    if (m_running) {
        // The event is ignored, so the window stays open until the run's wait ends.
        event->ignore();
        return;
    }
    try {
        // A false answer from CloseQuery means the user chose to keep the window.
        if (m_commands && !m_commands->CloseQuery()) {
            event->ignore();
            return;
        }
    } catch (const std::exception& e) {
        // The field being edited was refused: it is restored and keeps the focus.
        event->ignore();
        AppException(e);
        return;
    }
    // The help window may have a different parent, so it is closed explicitly along with the main
    // window.
    CloseHelp();
    event->accept();
}
