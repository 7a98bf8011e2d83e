#pragma once
// The main window: the session editor with a tab per topic and the home of every command.
// It holds no session data of its own: it copies CurrentSession into its controls and back.
#include <QMainWindow>
#include <memory>
#include <string>

#include "core/SmWindow.h"
#include "textio/Dialogs.h"
#include "ui/QtEventPump.h"
#include "ui/QtFileDialogs.h"

class IRunLauncher;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class QTimer;
class QToolBar;
class TRunProgress;
class TSmCommands;
class TTabCrop;
class TTabGeneral;
class TTabNutrients;
class TTabReruns;
class TTabSoil;
class TTabTimer;
class TTabWeather;

class TFormMain : public QMainWindow, public ISmMainWindow {
    Q_OBJECT
public:
    // Runs the start-up sequence on the workspace whose program folder is programDir.
    explicit TFormMain(const std::string& programDir, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The window interface of the session commands and the run controller.
    void LoadControls() override;
    void StoreControls() override;
    void UpdateControlStates() override;
    void CommitActiveEdit() override;
    void LbSoilNoClick() override;

    void LbCropNoClick();
    void LbWeatherFormatClick();
    void LbStationClick();
    void CheckYearRange();
    void StartYearExit();
    void UpdateCaption();

    // The long part of the current hint into the status bar's panel.
    void AppHint(const QString& hint);
    // Every exception that escapes a command ends here: its message in an error box.
    static void AppException(const std::exception& e);

    // The model's log in a read-only viewer with word wrap.
    void ShowLog(const std::string& fileName);

    // The launcher of the run script; nullptr (the default) starts it through the shell.
    void SetRunLauncher(IRunLauncher* launcher) { m_launcher = launcher; }
    bool RunUnderWay() const { return m_running; }

    // The file dialogs of the session commands; tests replace them (not owned).
    void SetFileDialogs(ISmFileDialogs* dialogs);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void ViewFile();
    void EditFile();
    void Manual();
    void WebSite();
    void About();
    void DetailedResults();
    void SummaryResults();
    void RainfallOptions();

private:
    // Runs a command; an exception that escapes it goes to AppException.
    template <class F>
    void Guarded(F command);

    void CreateTabs();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ConnectHandlers();
    QAction* NewAction(const char* name, const QString& caption, int helpContext);
    QAction* NewToolAction(const char* name, const QString& caption, const QString& hint, const char* themeIcon);

    // The window's activation handler: soil click, then crop click.
    void FormActivate();
    void Run1Click();
    // Shows the help topic of a help context number.
    void ShowHelp(int context);

    // While the model runs, the commands that would disturb it are off and the status bar
    // follows the model's log.
    void SetRunning(bool running);
    void UpdateRunProgress();

    void UpdateStations();
    bool YearRange(int& first, int& last) const;
    // The start year and consecutive years the Timer tab shows; false when either is no number.
    bool WeatherYears(int& year, int& years) const;
    // The status bar says when the rain years read from a separate station would not pair with
    // the weather years.
    void UpdateRainYearsNote();
    void UpdateCropRegionNote();

    // The Reruns tab's handlers (FormMainReruns.cpp).
    void ConnectReruns();
    void GridSelectCell(int column);
    void GridRightClick();
    // A rerun button: the grid into the session, the operation, the session back into the grid.
    template <class F>
    void RerunCommand(F operation);
    void SelectVariables();
    // A pasted block longer than the reruns below the current cell: copies of the last rerun first.
    void GridPasteNeedsRows(int missing, const QString& text);

    std::unique_ptr<TQtFileDialogs> m_qtFileDialogs;
    ISmFileDialogs* m_fileDialogs = nullptr;
    TQtEventPump m_pump;  // keeps the window alive while a command waits for another run
    std::unique_ptr<TSmCommands> m_commands;
    IRunLauncher* m_launcher = nullptr;
    bool m_started = false;

    QTabWidget* m_pages = nullptr;
    TTabGeneral* m_general = nullptr;
    TTabCrop* m_crop = nullptr;
    TTabWeather* m_weather = nullptr;
    TTabTimer* m_timer = nullptr;
    TTabSoil* m_soil = nullptr;
    TTabNutrients* m_nutrients = nullptr;
    TTabReruns* m_reruns = nullptr;

    QAction* m_open = nullptr;
    QAction* m_save = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_reset = nullptr;
    QAction* m_run = nullptr;
    QAction* m_viewLog = nullptr;
    QAction* m_viewFile = nullptr;
    QAction* m_editFile = nullptr;
    QAction* m_exit = nullptr;
    QAction* m_detailed = nullptr;
    QAction* m_summary = nullptr;
    QAction* m_manual = nullptr;
    QAction* m_webSite = nullptr;
    QAction* m_about = nullptr;
    QAction* m_tbRun = nullptr;
    QAction* m_tbReset = nullptr;
    QAction* m_tbDetailed = nullptr;
    QAction* m_tbSummary = nullptr;
    QAction* m_tbHelp = nullptr;
    QAction* m_tbExit = nullptr;
    QToolBar* m_toolBar = nullptr;

    QLabel* m_hintPanel = nullptr;
    QLabel* m_progressText = nullptr;
    QLabel* m_rainYearsNote = nullptr;
    QLabel* m_cropRegionNote = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QTimer* m_progressTimer = nullptr;
    std::unique_ptr<TRunProgress> m_progress;
    bool m_progressSized = false;
    bool m_running = false;

    // Activation: the first one, and each return from another window of the program.
    bool m_activatedOnce = false;
    bool m_leftForOwnWindow = false;
    bool m_inActivate = false;
    bool m_skipActivation = false;
    bool m_markedActive = false;
};

template <class F>
void TFormMain::Guarded(F command)
{
    try {
        command();
    } catch (const std::exception& e) {
        SetNormalCursor();
        AppException(e);
    }
}
