// The main window on a copy of the sample workspace with the real model.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusTipEvent>
#include <QTextBrowser>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <filesystem>

#include "core/SmSession.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/Paths.h"
#include "ui/DxNumMemo.h"
#include "ui/FormHelp.h"
#include "ui/FormMain.h"
#include "ui/HelpTopics.h"
#include "ui/Hints.h"
#include "ui/QtDialogs.h"
#include "ui/WindowPlacement.h"

namespace fs = std::filesystem;

// Answers every message box that appears with its default button and records its text.
class TBoxWatcher : public QObject {
public:
    // Polls every 20 ms for a message box. A timer fires only while an event loop runs, so a box
    // is answered from inside its own exec loop, and the blocking call under test can return.
    TBoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                // A box without a default button is still accepted, so every box closes and the
                // call that opened it returns.
                box->defaultButton() ? box->defaultButton()->click() : box->accept();
            }
        });
        m_timer.start(20);
    }
    // Holds box texts in the order they appeared; tests compare its size to count how many boxes
    // came up.
    QStringList texts;

private:
    // Owned by the watcher, so polling stops when the watcher goes out of scope.
    QTimer m_timer;
};

class FormMainTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh copy of the sample workspace, so removed files, edited fields and
    // model output never carry over to the next test.
    void init()
    {
        m_dir = std::make_unique<TTempDir>();
        fs::copy(SEMORA_DATA_DIR, m_dir->path(), fs::copy_options::recursive);
        // Runs write their results here; runJudgesTheModelsOutcome checks for output/SMX.OUT.
        fs::create_directories(m_dir->path() / "output");
        // Places the real model inside the copied program directory so a run can start it.
        fs::copy_file(SEMORA_MODEL_PATH, m_dir->path() / "program/semora");
        InstallDialogs(&m_dialogs);
    }
    // Uninstalls the dialogs before the workspace is dropped, so no later code reaches the member
    // once this test has ended.
    void cleanup()
    {
        InstallDialogs(nullptr);
        m_dir.reset();
    }

    void startsOnTheWorkingSession()
    {
        TFormMain window(m_dir->str() + "program");
        QCOMPARE(window.windowTitle(), QString("SEMORA Control Vivura - Session: SMX"));
        // The General tab must be the current page right after construction.
        auto* pages = window.findChild<QTabWidget*>("PageControl");
        QCOMPARE(pages->currentWidget()->objectName(), QString("TabGeneral"));
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i);
        // Reruns has no accelerator: Alt+R opens the Result menu.
        QCOMPARE(tabs, (QStringList{"&General", "&Crop", "&Weather", "&Timer", "&Soil", "&Nutrients", "Reruns"}));
        // The crop list's current item comes from the working session's crop.
        auto* crops = window.findChild<QListWidget*>("LbCropNo");
        QCOMPARE(crops->currentItem()->text(), QString("Winter wheat, Netherlands"));
        QCOMPARE(window.findChild<TDxIntMemo*>("mmYear")->iValue(), 2000);
        QCOMPARE(window.minimumSize(), QSize(655, 528));
    }

    // The file hints on the soil and crop lists are filled when the window is activated, not when
    // it is built.
    void activationClicksSoilThenCrop()
    {
        TFormMain window(m_dir->str() + "program");
        auto* crops = window.findChild<QListWidget*>("LbCropNo");
        auto* soils = window.findChild<QListWidget*>("LbSoilNo");
        // Before activation the crop hint is still empty.
        QVERIFY(HintOf(crops).isEmpty());
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The soil hint is built from the file the global session holds, so the expectation
        // follows whatever soil the copied workspace selects.
        QCOMPARE(HintOf(soils), QString("|File: ") + QString::fromStdString(CurrentSession->Soil.SoilFile()));
        QCOMPARE(HintOf(crops), QString("|File: WWHEAT.CRP"));
        // A hint is split at the bar: the empty part before it leaves no tooltip, and the part
        // after it becomes the status tip.
        QCOMPARE(crops->toolTip(), QString());
        QCOMPARE(crops->statusTip(), QString("File: WWHEAT.CRP"));
        QVERIFY(window.findChild<QPlainTextEdit*>("mmCropInfo")->toPlainText().contains("Winter wheat"));
    }

    // The selected soil file is removed after construction, so the problem shows up only at
    // activation.
    void aSoilFileMissingAtActivationIsReportedOnce()
    {
        TFormMain window(m_dir->str() + "program");
        // ResolveCase finds the name as it is cased on disk, so the file that is actually there is
        // removed.
        fs::remove(dx::ResolveCase(CurrentSession->Soil.GetSelectedSoilFileName()));
        // Gives the window its activation back when a box has gone, as a window manager does
        // (three times at most, so that a failure ends).
        TBoxWatcher watcher;
        // Once no modal has been active for three consecutive ticks (about 30 ms), the timer
        // reactivates the window. Each reactivation is a new chance for the window to report the
        // missing file again.
        QTimer desktop;
        int quiet = 0;
        connect(&desktop, &QTimer::timeout, [&] {
            quiet = QApplication::activeModalWidget() ? 0 : quiet + 1;
            // The limit of three texts stops the loop if every activation opened a box.
            if (quiet >= 3 && !window.isActiveWindow() && watcher.texts.size() < 3)
                QApplication::setActiveWindow(&window);
        });
        desktop.start(10);
        window.show();
        // Waits for the first report. The 300 ms that follow allow several reactivations, and the
        // count must still be one.
        QTRY_COMPARE(watcher.texts.size(), 1);
        QTest::qWait(300);
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY(watcher.texts.front().contains("not found"));
    }

    void statusBarShowsTheLongHint()
    {
        TFormMain window(m_dir->str() + "program");
        auto* panel = window.findChild<QLabel*>("StatusPanel");
        // Only the text after the bar reaches the status panel; a hint without a bar is shown
        // whole.
        window.AppHint("Short|The long part");
        QCOMPARE(panel->text(), QString("The long part"));
        window.AppHint("Only one part");
        QCOMPARE(panel->text(), QString("Only one part"));
        // A status tip sent to the window lands in the same panel as the hints.
        QStatusTipEvent tip("File: SAND.SOL");
        QApplication::sendEvent(&window, &tip);
        QCOMPARE(panel->text(), QString("File: SAND.SOL"));
    }

    // Each row gives an action's object name, its caption with the accelerator marked by an
    // ampersand, its shortcut, and its help context. An empty shortcut means the action has none.
    void menusCarryTheirCaptionsShortcutsAndHelpContexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<int>("context");
        QTest::newRow("open") << "Opensession1"
                              << "&Open session..."
                              << "Ctrl+O" << 1001;
        QTest::newRow("save") << "Savesession1"
                              << "&Save session..."
                              << "Ctrl+S" << 1002;
        QTest::newRow("save as") << "Savesessionas1"
                                 << "Save session &as..."
                                 << "" << 1003;
        QTest::newRow("reset") << "Reset1"
                               << "Re&set"
                               << "" << 1004;
        QTest::newRow("run") << "Run1"
                             << "&Run..."
                             << "" << 1005;
        QTest::newRow("log") << "Viewlogfile1"
                             << "View &log-file"
                             << "" << 1006;
        QTest::newRow("view") << "Viewfile1"
                              << "&View file..."
                              << "" << 1007;
        QTest::newRow("edit") << "Editfile1"
                              << "&Edit file..."
                              << "" << 1008;
        QTest::newRow("exit") << "Exit1"
                              << "E&xit"
                              << "" << 1009;
        QTest::newRow("detailed") << "Detailed1"
                                  << "&Detailed..."
                                  << "" << 2001;
        QTest::newRow("summary") << "Summary1"
                                 << "&Summary..."
                                 << "" << 2002;
        QTest::newRow("manual") << "Manual1"
                                << "&Manual..."
                                << "" << 3001;
        // The website entry is the only row with help context 0.
        QTest::newRow("web site") << "SEMORAwebsite1"
                                  << "SEMORA website"
                                  << "" << 0;
        QTest::newRow("about") << "About1"
                               << "&About..."
                               << "" << 3002;
    }
    void menusCarryTheirCaptionsShortcutsAndHelpContexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(int, context);
        TFormMain window(m_dir->str() + "program");
        auto* action = window.findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        // QKeySequence of an empty string is the empty sequence, so rows with "" assert that the
        // action has no shortcut.
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
        QCOMPARE(action->property("helpContext").toInt(), context);
        // A non-empty list means the action is placed in at least one menu or toolbar.
        QVERIFY(!action->associatedObjects().isEmpty());
    }

    void toolbarHasSixButtonsWithImagesAboveCaptions()
    {
        TFormMain window(m_dir->str() + "program");
        auto* bar = window.findChild<QToolBar*>("ToolBar1");
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QStringList captions, hints;
        for (QAction* a : bar->actions()) {
            captions << a->text();
            hints << a->statusTip();
            // Each icon must render at 32 by 32; the caption names the failing button.
            QVERIFY2(!a->icon().pixmap(32, 32).isNull(), qPrintable(a->text()));
        }
        QCOMPARE(captions, (QStringList{"Run...", "Reset", "Result detailed...", "Result summary...", "Help", "Exit"}));
        QCOMPARE(hints,
                 (QStringList{"Run the SEMORA simulation", "Reset all data to defaults", "Show the detailed results",
                              "Show the summarized results", "Get some help", "Exit the Semora Control Center"}));
    }

    // trigger runs the model and shows the outcome box before it returns. The watcher must already
    // exist, so that it can answer that box from inside the box's loop.
    void runJudgesTheModelsOutcome()
    {
        TFormMain window(m_dir->str() + "program");
        window.show();
        TBoxWatcher watcher;
        auto* run = window.findChild<QAction*>("Run1");
        QVERIFY(run);
        run->trigger();
        QCOMPARE(watcher.texts, QStringList{"Simulation successful"});
        // The output file is named after the session SMX.
        QVERIFY(fs::exists(m_dir->path() / "output/SMX.OUT"));
    }

    // After a run, the result commands and the log open their windows on the run's files.
    void resultsAndLogOpenTheirWindowsAfterARun()
    {
        TFormMain window(m_dir->str() + "program");
        window.show();
        {
            TBoxWatcher watcher;
            window.findChild<QAction*>("Run1")->trigger();
            QCOMPARE(watcher.texts, QStringList{"Simulation successful"});
        }
        // The menu commands and their toolbar twins must open the same window class.
        const struct {
            const char* action;
            const char* windowClass;
        } cases[] = {{"Detailed1", "TFormDetailedOutput"},
                     {"TbResultDetailed", "TFormDetailedOutput"},
                     {"Summary1", "TFormOutputSummary"},
                     {"TbResultSummary", "TFormOutputSummary"},
                     {"Viewlogfile1", "TFormDxEdit"}};
        // The poll fires inside the result window's exec loop. It records the class name, counts
        // rows in item views and in multi-line text areas, notes the wrap mode, then closes the
        // window so trigger returns.
        for (const auto& c : cases) {
            QString shown;
            int rows = 0;
            bool wrapped = false;
            QTimer poll;
            connect(&poll, &QTimer::timeout, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                // Ignores ticks when no modal is up.
                if (!modal || modal == &window) return;
                shown = modal->metaObject()->className();
                for (auto* view : modal->findChildren<QAbstractItemView*>())
                    if (view->model()) rows += view->model()->rowCount();
                for (auto* text : modal->findChildren<QPlainTextEdit*>()) {
                    // A text area counts as having content once it holds more than one block, that
                    // is, at least one line break.
                    rows += text->document()->blockCount() > 1 ? 1 : 0;
                    wrapped = text->lineWrapMode() != QPlainTextEdit::NoWrap;
                }
                modal->close();
            });
            poll.start(20);
            window.findChild<QAction*>(c.action)->trigger();
            QCOMPARE(shown, QString(c.windowClass));
            QVERIFY2(rows > 0, c.action);
            // Only the log editor is required to wrap its lines.
            if (shown == "TFormDxEdit") QVERIFY(wrapped);
        }
    }

    // F1 on a highlighted menu item opens the help window at that item's topic; closing the
    // main window closes the help window.
    void f1OnAMenuItemOpensItsHelpTopic()
    {
        // Help is pointed at the test help files and cleared at the end, so other tests never find
        // a help directory.
        SetHelpDirectory(SEMORA_HELP_DIR);
        {
            TFormMain window(m_dir->str() + "program");
            window.show();
            auto* file = window.findChild<QMenu*>("File1");
            // The menu is popped up and Run made its active action, so F1 applies to Run and its
            // help context 1005.
            file->popup(window.mapToGlobal(QPoint(0, 0)));
            file->setActiveAction(window.findChild<QAction*>("Run1"));
            QTest::keyClick(file, Qt::Key_F1);
            QVERIFY(HelpWindow());
            const std::string page = HelpTopicPage(1005);
            QVERIFY2(HelpWindow()->Browser()->source().toString().endsWith(QString::fromStdString(page)),
                     qPrintable(HelpWindow()->Browser()->source().toString()));
            file->hide();
            window.close();
            // QTRY: the help window may close or go away after the main window's close has been
            // processed.
            QTRY_VERIFY(!HelpWindow() || !HelpWindow()->isVisible());
        }
        SetHelpDirectory("");
    }

    void openingAMenuCommitsTheFieldBeingEdited()
    {
        // Records the error boxes the validation opens.
        TFakeDialogs dialogs;
        TFormMain window(m_dir->str() + "program");
        TDxIntMemo* start = nullptr;
        EditStartDay(window, "400", start);
        QVERIFY(start);
        auto* file = window.findChild<QMenu*>("File1");
        // Emitting aboutToShow directly stands for opening the File menu, which must commit the
        // pending start day.
        emit file->aboutToShow();
        // The refused 400 is replaced and the field shows 1.
        QCOMPARE(start->text(), QString("1"));
        // QTRY: the error may appear after aboutToShow has returned.
        QTRY_COMPARE(dialogs.Texts("Error").size(), std::size_t(1));
        QCOMPARE(dialogs.Texts("Error").front(), std::string("Value out of range:400\r\nAllowed range: 1 - 366"));
    }

    // A pending invalid value blocks the first close and shows one error. The second close
    // succeeds without opening any further dialog.
    void closingValidatesTheFieldBeingEditedFirst()
    {
        TFakeDialogs dialogs;
        TFormMain window(m_dir->str() + "program");
        TDxIntMemo* start = nullptr;
        EditStartDay(window, "x", start);
        QVERIFY(start);
        QVERIFY(!window.close());
        QCOMPARE(dialogs.Texts("Error").size(), std::size_t(1));
        QVERIFY(window.close());
        QCOMPARE(dialogs.shown.size(), std::size_t(1));
    }

    void windowPlacementComesBack()
    {
        const QString ini = QString::fromStdString(m_dir->str() + "placement.ini");
        {
            TFormMain window(m_dir->str() + "program");
            // Geometry is set before showing, so the saved placement holds 700 by 560.
            window.setGeometry(40, 50, 700, 560);
            window.show();
            QSettings settings(ini, QSettings::IniFormat);
            // Saved while the window is shown. The window is destroyed at the end of the block,
            // before the second window restores the placement.
            SaveWindowPlacement(window, settings);
        }
        TFormMain window(m_dir->str() + "program");
        QSettings settings(ini, QSettings::IniFormat);
        RestoreWindowPlacement(window, settings);
        QCOMPARE(window.size(), QSize(700, 560));
        // Without a saved placement the window is centred on its screen.
        TFormMain fresh(m_dir->str() + "program");
        // An ini file with no placement in it.
        QSettings none(QString::fromStdString(m_dir->str() + "none.ini"), QSettings::IniFormat);
        RestoreWindowPlacement(fresh, none);
        QCOMPARE(fresh.geometry().center(), fresh.screen()->availableGeometry().center());
    }

    void fixedPitchAreasUseAFixedFont()
    {
        TFormMain window(m_dir->str() + "program");
        // QFontInfo reports the font actually resolved, so a fixed-pitch family that fell back to
        // a proportional one would fail here.
        QVERIFY(QFontInfo(window.findChild<QPlainTextEdit*>("mmCropInfo")->font()).fixedPitch());
    }

    // Removing the variable table before construction makes the constructor report one box. The
    // watcher must exist first, and afterwards Run is disabled while Exit stays enabled.
    void withoutTheVariableTableOnlyExitIsLeft()
    {
        fs::remove(m_dir->path() / "program/SMX_VAR.csv");
        TBoxWatcher watcher;
        TFormMain window(m_dir->str() + "program");
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY(!window.findChild<QAction*>("Run1")->isEnabled());
        QVERIFY(window.findChild<QAction*>("Exit1")->isEnabled());
    }

private:
    // Types text into the water balance start day of the shown, active window.
    static void EditStartDay(TFormMain& window, const QString& text, TDxIntMemo*& start)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.findChild<QTabWidget*>("PageControl")->setCurrentWidget(window.findChild<QWidget*>("TabTimer"));
        start = window.findChild<TDxIntMemo*>("mmStartDay");
        start->setFocus();
        start->setText(text);
    }

    // Recreated in init and released in cleanup for every test.
    std::unique_ptr<TTempDir> m_dir;
    // The Qt-backed dialogs installed in init for every test.
    TQtDialogs m_dialogs;
};

// Creates the application object that the widgets need and runs every private slot as a test.
QTEST_MAIN(FormMainTest)
#include "FormMainTest.moc"
