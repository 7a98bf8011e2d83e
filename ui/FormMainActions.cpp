// The main window's menus, toolbar and status bar, and the commands behind them.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/SmCommands.h"
#include "core/SmSession.h"
#include "results/FormDetailedOutput.h"
#include "results/FormFitTable.h"
#include "results/FormOutputSummary.h"
#include "run/RunController.h"
#include "run/RunProgress.h"
#include "run/RunSplit.h"
#include "textio/Dialogs.h"
#include "textio/Paths.h"
#include "textio/Shell.h"
#include "ui/FormAbout.h"
#include "ui/FormDxEdit.h"
#include "ui/FormHelp.h"
#include "ui/FormMain.h"
#include "ui/HelpTopics.h"
#include "ui/Icons.h"
#include "ui/QtDialogs.h"
#include "ui/QtEventPump.h"
#include "ui/WindowPlacement.h"

namespace {
// Name of the property where NewAction keeps an action's help context; eventFilter reads it back
// when F1 is pressed over a menu item.
constexpr const char* HelpContextProperty = "helpContext";
// UpdateRunProgress re-reads the model's log at this interval, four times a second, while a run is
// under way.
constexpr int ProgressPollMs = 250;
}  // namespace

// A help context of zero or less stores no property, so F1 over that item is not caught by
// eventFilter and goes to the default handling.
QAction* TFormMain::NewAction(const char* name, const QString& caption, int helpContext)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (helpContext > 0) action->setProperty(HelpContextProperty, helpContext);
    return action;
}

void TFormMain::CreateActions()
{
    // Each command wired through this helper runs inside Guarded: an exception restores the normal
    // cursor and ends in an error box instead of leaving the slot.
    auto guarded = [this](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, [this, command] { Guarded(command); });
    };
    m_open = NewAction("Opensession1", "&Open session...", 1001);
    m_open->setShortcut(QKeySequence("Ctrl+O"));
    guarded(m_open, [this] {
        // The session is marked clean only when OpenSession reports success; a cancelled open
        // leaves the changed state as it was.
        if (m_commands->OpenSession()) m_commands->MarkClean();
    });
    m_save = NewAction("Savesession1", "&Save session...", 1002);
    m_save->setShortcut(QKeySequence("Ctrl+S"));
    guarded(m_save, [this] { m_commands->SaveSession(); });
    m_saveAs = NewAction("Savesessionas1", "Save session &as...", 1003);
    guarded(m_saveAs, [this] { m_commands->SaveSessionAsDialog(); });
    m_reset = NewAction("Reset1", "Re&set", 1004);
    guarded(m_reset, [this] { m_commands->Reset(); });
    m_run = NewAction("Run1", "&Run...", 1005);
    guarded(m_run, [this] { Run1Click(); });
    m_viewLog = NewAction("Viewlogfile1", "View &log-file", 1006);
    // The log path is read at click time, so it follows whichever session is current then.
    guarded(m_viewLog, [this] { ShowLog(CurrentSession->FileManager.LogFullName()); });
    m_viewFile = NewAction("Viewfile1", "&View file...", 1007);
    connect(m_viewFile, &QAction::triggered, this, &TFormMain::ViewFile);
    m_editFile = NewAction("Editfile1", "&Edit file...", 1008);
    connect(m_editFile, &QAction::triggered, this, &TFormMain::EditFile);
    m_exit = NewAction("Exit1", "E&xit", 1009);
    // If the field being edited refuses its value, the exception leaves before close, so the
    // window stays open on that field.
    guarded(m_exit, [this] {
        CommitActiveEdit();
        close();
    });
    m_detailed = NewAction("Detailed1", "&Detailed...", 2001);
    connect(m_detailed, &QAction::triggered, this, &TFormMain::DetailedResults);
    m_summary = NewAction("Summary1", "&Summary...", 2002);
    connect(m_summary, &QAction::triggered, this, &TFormMain::SummaryResults);
    m_manual = NewAction("Manual1", "&Manual...", 3001);
    connect(m_manual, &QAction::triggered, this, &TFormMain::Manual);
    // Context 0: F1 over this item is not intercepted.
    m_webSite = NewAction("SEMORAwebsite1", "SEMORA website", 0);
    connect(m_webSite, &QAction::triggered, this, &TFormMain::WebSite);
    m_about = NewAction("About1", "&About...", 3002);
    connect(m_about, &QAction::triggered, this, &TFormMain::About);
}

void TFormMain::CreateMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File1");
    file->addActions({m_open, m_save, m_saveAs});
    file->addSeparator();
    file->addActions({m_reset, m_run});
    file->addSeparator();
    file->addActions({m_viewLog, m_viewFile, m_editFile});
    file->addSeparator();
    file->addAction(m_exit);
    QMenu* result = menuBar()->addMenu("&Result");
    result->setObjectName("Result1");
    result->addActions({m_detailed, m_summary});
    // AddFitTableAction adds its own item to the Result menu, after Detailed and Summary.
    AddFitTableAction(result, this);
    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("Help1");
    help->addActions({m_manual, m_webSite});
    help->addSeparator();
    help->addAction(m_about);
    // Every menu reports its key presses to eventFilter for F1, and commits the field being edited
    // as it opens, before any item can be chosen.
    for (QMenu* menu : {file, result, help}) {
        menu->installEventFilter(this);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            try {
                CommitActiveEdit();
            } catch (const std::exception& e) {
                // The refused field keeps the focus; the menu stays shut.
                const std::string msg = e.what();
                // The menu is shut and the error shown on a later pass of the event loop, after
                // the opening has finished; the message is copied into msg because e does not
                // outlive the catch block.
                QTimer::singleShot(0, this, [menu, msg] {
                    menu->close();
                    ShowError(msg);
                });
            }
        });
    }
}

QAction* TFormMain::NewToolAction(const char* name, const QString& caption, const QString& hint, const char* themeIcon)
{
    // The icon comes from SmIcon by its theme name; the action is owned by the window.
    auto* action = new QAction(SmIcon(themeIcon), caption, this);
    action->setObjectName(name);
    // Qt would drop the "..." from a toolbar caption.
    action->setIconText(caption);
    // The hint reaches the status bar as the action's status tip.
    action->setStatusTip(hint);
    m_toolBar->addAction(action);
    // widgetForAction finds a button only for an action already on the toolbar, so this must
    // follow addAction.
    QWidget* button = m_toolBar->widgetForAction(action);
    button->setObjectName(QString(name) + "Button");
    // The buttons' hints show in the status bar only.
    button->installEventFilter(this);
    return action;
}

void TFormMain::CreateToolBar()
{
    // The toolbar must exist before the NewToolAction calls below, which add their buttons to
    // m_toolBar.
    m_toolBar = addToolBar("Toolbar");
    m_toolBar->setObjectName("ToolBar1");
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    m_tbRun = NewToolAction("TbRun", "Run...", "Run the SEMORA simulation", "media-playback-start");
    m_tbReset = NewToolAction("TbReset", "Reset", "Reset all data to defaults", "document-revert");
    m_tbDetailed =
        NewToolAction("TbResultDetailed", "Result detailed...", "Show the detailed results", "x-office-spreadsheet");
    m_tbSummary =
        NewToolAction("TbResultSummary", "Result summary...", "Show the summarized results", "x-office-presentation");
    m_tbHelp = NewToolAction("TbHelp", "Help", "Get some help", "help-contents");
    m_tbExit = NewToolAction("TbExit", "Exit", "Exit the Semora Control Center", "application-exit");
    // Run, Reset and Exit forward to the menu actions, so they share those actions' Guarded
    // commands and the enabled state SetRunning sets; the other buttons call slots that guard
    // themselves.
    connect(m_tbRun, &QAction::triggered, m_run, &QAction::trigger);
    connect(m_tbReset, &QAction::triggered, m_reset, &QAction::trigger);
    connect(m_tbDetailed, &QAction::triggered, this, &TFormMain::DetailedResults);
    connect(m_tbSummary, &QAction::triggered, this, &TFormMain::SummaryResults);
    // The Help button opens the manual, not a context topic.
    connect(m_tbHelp, &QAction::triggered, this, &TFormMain::Manual);
    connect(m_tbExit, &QAction::triggered, m_exit, &QAction::trigger);
}

void TFormMain::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(true);
    // The hint panel takes all the stretch and may shrink to one pixel, so a long hint is cut off
    // instead of widening the status bar.
    m_hintPanel = new QLabel;
    m_hintPanel->setObjectName("StatusPanel");
    m_hintPanel->setMinimumWidth(1);
    bar->addWidget(m_hintPanel, 1);
    m_progressText = new QLabel;
    m_progressText->setObjectName("RunProgressText");
    m_progressBar = new QProgressBar;
    m_progressBar->setObjectName("RunProgressBar");
    m_progressBar->setMaximumWidth(160);
    m_progressBar->setTextVisible(false);
    bar->addPermanentWidget(m_progressText);
    bar->addPermanentWidget(m_progressBar);
    // The progress text and bar are shown only between SetRunning(true) and SetRunning(false).
    m_progressText->hide();
    m_progressBar->hide();
    m_rainYearsNote = new QLabel;
    m_rainYearsNote->setObjectName("RainYearsNote");
    m_rainYearsNote->setStyleSheet("color: #a04000;");
    bar->addPermanentWidget(m_rainYearsNote);
    // The two notes start hidden, in the same warning colour.
    m_rainYearsNote->hide();
    m_cropRegionNote = new QLabel;
    m_cropRegionNote->setObjectName("CropRegionNote");
    m_cropRegionNote->setStyleSheet("color: #a04000;");
    bar->addPermanentWidget(m_cropRegionNote);
    m_cropRegionNote->hide();
    // The timer is created stopped; SetRunning starts it for a run and stops it after.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(ProgressPollMs);
    connect(m_progressTimer, &QTimer::timeout, this, &TFormMain::UpdateRunProgress);
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the event, so tool buttons never show a tooltip.
    if (event->type() == QEvent::ToolTip && qobject_cast<QToolButton*>(watched)) return true;
    // F1 over an open menu shows the topic of the highlighted item; with no item highlighted, or
    // one without a context, the key goes on to the default handling.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            if (QAction* item = menu->activeAction(); item && item->property(HelpContextProperty).isValid()) {
                ShowHelp(item->property(HelpContextProperty).toInt());
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::ShowHelp(int context) { ShowHelpTopic(context, this); }

// ---------------------------------------------------------------------------------------
// Run

void TFormMain::Run1Click()
{
    // Without a terminal window the script's banner and pause would land in the terminal
    // that started the control centre.
    TShellRunLauncher shell(true, true);
    // A pump of its own for this run, separate from m_pump.
    TQtEventPump pump;
    // A launcher set by SetRunLauncher takes the place of the shell; the run controller also gets
    // a callback that opens logs in ShowLog and the program's own path.
    TRunSeams seams{m_launcher ? *m_launcher : shell, pump, [this](const std::string& log) { ShowLog(log); },
                    QApplication::applicationFilePath().toStdString()};
    // Said before anything is written: rain years that drift from the weather years.
    CommitActiveEdit();
    // The controls are stored first so RainYearsNotPaired checks the edited values; an empty note
    // means the years pair and nothing is asked.
    StoreControls();
    const std::string note = CurrentSession->Weather.RainYearsNotPaired();
    if (!note.empty() && !ConfirmYesNo(note + "\r\nRun anyway?")) return;
    // From here on, every way out, including an exception from the run that then reaches Guarded,
    // turns the running state off; a refused confirmation returns before SetRunning(true) and
    // leaves nothing to undo.
    struct TRunning {
        TFormMain* window;
        ~TRunning() { window->SetRunning(false); }
    } running{this};
    SetRunning(true);
    ::Run1Click(*CurrentSession, *this, seams);
    // The main window is brought back to the front once the run returns.
    activateWindow();
}

void TFormMain::SetRunning(bool running)
{
    m_running = running;
    // A second run would delete the files of the first; a new session would change under it.
    for (QAction* a : {m_run, m_open, m_save, m_saveAs, m_reset, m_exit, m_tbRun, m_tbReset, m_tbExit})
        a->setEnabled(!running);
    if (running) {
        const TSmSession& s = *CurrentSession;
        // Without reruns there is one run; with 3 reruns and 10 simulation years the progress
        // starts as TRunProgress(3, 10).
        const int runs = s.Rerun.UseReRuns() ? static_cast<int>(s.Rerun.RerunList.size()) : 1;
        m_progress = std::make_unique<TRunProgress>(runs, s.Weather.GetNrOfSimulationYears());
        m_progressSized = false;
        m_progressText->setText("Running the simulation...");
        m_progressBar->reset();
        // A range of 0 to 0 makes the bar a busy indicator until UpdateRunProgress sets a real
        // range from the log.
        m_progressBar->setRange(0, 0);
        m_progressText->show();
        m_progressBar->show();
        m_progressTimer->start();
    } else {
        m_progressTimer->stop();
        m_progressText->hide();
        m_progressBar->hide();
        m_progress.reset();
    }
}

void TFormMain::UpdateRunProgress()
{
    // The timer may still fire once after the run has ended, and then finds no progress object.
    if (!m_progress || !CurrentSession) return;
    // The rerun seasons are read once per run, on the first tick after the run starts.
    if (!m_progressSized) {
        // Once the input files are written, each rerun's own seasons are known.
        m_progressSized = true;
        try {
            m_progress->SetSeasons(RerunSeasons(*CurrentSession));
        } catch (const std::exception&) {
            // The session's own count stays.
        }
    }
    // When Update returns false the text and bar keep what they show.
    if (!m_progress->Update(CurrentSession->FileManager.LogFullName())) return;
    m_progressText->setText(QString::fromStdString(m_progress->Text()));
    m_progressBar->setRange(0, m_progress->Total());
    // Never back: a log started afresh does not undo what the bar showed.
    m_progressBar->setValue(std::max(m_progressBar->value(), m_progress->Done()));
}

void TFormMain::ShowLog(const std::string& fileName)
{
    TFormDxEdit viewer(*m_fileDialogs, this);
    // Only the log viewer wraps its lines; the viewers of ViewFile and EditFile do not set it.
    viewer.SetWrap(true);
    viewer.OpenFile(fileName);
}

// ---------------------------------------------------------------------------------------
// Files, help and the result windows

void TFormMain::ViewFile()
{
    Guarded([this] {
        TFormDxEdit viewer(*m_fileDialogs, this);
        // Unlike Manual and About, the viewers do not commit the field being edited; EditFile
        // differs from this call only in SetViewOnly(false) and SetStartView(false).
        viewer.Open(CurrentSession->FileManager.OutPath(), "");
    });
}

void TFormMain::EditFile()
{
    Guarded([this] {
        TFormDxEdit editor(*m_fileDialogs, this);
        editor.SetViewOnly(false);
        editor.SetStartView(false);
        editor.Open(CurrentSession->FileManager.OutPath(), "");
    });
}

void TFormMain::Manual()
{
    Guarded([this] {
        CommitActiveEdit();
        // The file name is appended to ExecPath directly, so that path must end in a separator.
        OpenDocument(CurrentSession->FileManager.ExecPath() + "SMX_Manual.pdf");
    });
}

// There is no public web site: the help book's start page stands in for it.
void TFormMain::WebSite()
{
    // The help start page is opened as a document, not as a topic in the help window; the lambda
    // needs no window state.
    Guarded([] { OpenDocument(HelpPageUrl(HelpStartPage)); });
}

void TFormMain::About()
{
    Guarded([this] {
        CommitActiveEdit();
        TFormAbout box(this);
        box.exec();
    });
}

namespace {
// F1 in a result window opens the help topic of the tab it shows.
void AddHelpKey(QWidget& window)
{
    // The shortcut is a child of the result window and goes with it; the property is read at each
    // press, so it follows the tab shown at that moment, and a missing property gives topic 0.
    auto* key = new QShortcut(QKeySequence::HelpContents, &window);
    QObject::connect(key, &QShortcut::activated, &window,
                     [&window] { ShowHelpTopic(window.property("helpContext").toInt(), &window); });
}
}  // namespace

void TFormMain::DetailedResults()
{
    Guarded([this] {
        CommitActiveEdit();
        TFormDetailedOutput window(this);
        // Only the detailed window remembers its placement, under its own key; the summary window
        // opens at its own size.
        RememberPlacement(window, "DetailedOutput", QSize(1000, 700));
        AddHelpKey(window);
        window.exec();
    });
}

void TFormMain::SummaryResults()
{
    Guarded([this] {
        CommitActiveEdit();
        // The summary is checked for results before its window is built; the detailed window opens
        // without such a check.
        if (!CurrentSession->FileManager.SummaryOutputAvailable()) {
            ShowInfo("No Summary results available.");
            return;
        }
        TFormOutputSummary window(this);
        AddHelpKey(window);
        window.exec();
    });
}
