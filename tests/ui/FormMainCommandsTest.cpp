// The main window's commands through scripted dialogs: store and load, save, open, reset, and
// a run of a stub model during which the disturbing commands are off.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <map>

#include "core/SmSession.h"
#include "run/RunController.h"
#include "tests/ui/MainWindowFixture.h"
#include "textio/Paths.h"
#include "ui/DxNumMemo.h"
#include "ui/FormRainfall.h"
#include "ui/RadioGroup.h"
#include "ui/RerunGrid.h"

namespace fs = std::filesystem;

namespace {
// Every control's state as text, by object name.
std::map<QString, QString> Snapshot(const TFormMain& w)
{
    // Keys are object names, so two controls sharing a name would collapse into one entry.
    std::map<QString, QString> shot;
    for (auto* memo : w.findChildren<TDxNumMemo*>())
        shot[memo->objectName()] = memo->text();
    for (auto* group : w.findChildren<TRadioGroup*>())
        shot[group->objectName()] = QString::number(group->ItemIndex());
    for (auto* check : w.findChildren<QCheckBox*>())
        shot[check->objectName()] = check->isChecked() ? "1" : "0";
    // Lists are recorded by current row, which is -1 when no row is selected.
    for (auto* list : w.findChildren<QListWidget*>())
        shot[list->objectName()] = QString::number(list->currentRow());
    return shot;
}

// Moves every control away from what it shows, staying within the ranges and rules.
void ChangeEverything(TFormMain& w)
{
    // The crop and soil lists toggle between rows 0 and 1, so each one changes from what it
    // showed; both need at least two rows.
    for (auto* list : {"LbCropNo", "LbSoilNo"}) {
        auto* l = Child<QListWidget>(w, list);
        l->setCurrentRow(l->currentRow() == 0 ? 1 : 0);
    }
    for (auto* group : w.findChildren<TRadioGroup*>()) {
        // Steps to the next index and wraps around: in a group of 3, index 2 goes to 0. Clicking
        // the button named "<group>_<index>" runs the group's own click handling rather than
        // setting the index directly.
        const int next = (group->ItemIndex() + 1) % group->Count();
        group->findChild<QRadioButton*>(group->objectName() + "_" + QString::number(next))->click();
    }
    Child<QCheckBox>(w, "CbGroundwater")->setChecked(true);
    Child<QCheckBox>(w, "CbDrainage")->setChecked(true);
    for (auto* memo : w.findChildren<TDxIntMemo*>()) {
        // The two year fields are left out here and set last to fixed values.
        if (memo->objectName() == "mmYear" || memo->objectName() == "mmConsecutiveYears") continue;
        // Each integer field goes to its maximum, or to its minimum when it already sits at the
        // maximum, so every field changes.
        memo->SetiValue(memo->iValue() == memo->iMaximum() ? memo->iMinimum() : memo->iMaximum());
    }
    for (auto* memo : w.findChildren<TDxFloatMemo*>()) {
        // Each real field goes to the middle of its range, or to the minimum when already there.
        // For a range of 0 to 10, any value other than 5 becomes 5, and 5 becomes 0.
        const double mid = (memo->fMinimum() + memo->fMaximum()) / 2;
        memo->SetfValue(memo->fValue() == mid ? memo->fMinimum() : mid);
    }
    auto* year = Child<TDxIntMemo>(w, "mmYear");
    // The start year goes one below its maximum, with 2 consecutive years, so the second year is
    // the maximum itself.
    year->SetiValue(year->iMaximum() - 1);
    Child<TDxIntMemo>(w, "mmConsecutiveYears")->SetiValue(2);
}

// Gives the number of runs one start makes: the size of the rerun list when reruns are in use,
// otherwise 1. It builds the expected "run 1 of N" text.
int Runs() { return CurrentSession->Rerun.UseReRuns() ? static_cast<int>(CurrentSession->Rerun.RerunList.size()) : 1; }
}  // namespace

class FormMainCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a fresh fixture and window, so no state leaks between tests.
        m_fixture = std::make_unique<TMainWindowFixture>();
        m_window = m_fixture->Open();
    }
    void cleanup()
    {
        // The window is released before the fixture it was opened from.
        m_window.reset();
        m_fixture.reset();
    }

    void storeThenLoadKeepsEveryField()
    {
        TFormMain& w = *m_window;
        ChangeEverything(w);
        const auto changed = Snapshot(w);
        w.StoreControls();
        w.LoadControls();
        const auto reloaded = Snapshot(w);
        QCOMPARE(reloaded.size(), changed.size());
        for (const auto& [name, value] : changed)
            QCOMPARE(name + "=" + reloaded.at(name), name + "=" + value);
    }

    void savedSessionOpensAgainAfterReset()
    {
        TFormMain& w = *m_window;
        const std::string saved = m_fixture->dir.str() + "runio/MYSES.smx";
        ChangeEverything(w);
        const auto changed = Snapshot(w);
        // The queued file answers the next file dialog, so Save as writes there without anyone at
        // the keyboard.
        m_fixture->fileDialogs.QueueFile(saved);
        Child<QAction>(w, "Savesessionas1")->trigger();
        QVERIFY(fs::exists(saved));
        // The title takes the session's name from the file name without its extension.
        QCOMPARE(w.windowTitle(), QString("SEMORA Control Vivura - Session: MYSES"));
        QCOMPARE(m_fixture->fileDialogs.shown.back().options.Title, std::string("Save File as..."));

        // Reset answered No changes nothing; Yes brings the defaults and the working name.
        m_fixture->dialogs.QueueAnswer(false);
        // Answering No to Reset must leave every control as it was.
        Child<QAction>(w, "Reset1")->trigger();
        QCOMPARE(Snapshot(w), changed);
        m_fixture->dialogs.QueueAnswer(true);
        Child<QAction>(w, "Reset1")->trigger();
        QCOMPARE(m_fixture->dialogs.Texts("YesNo").back(), std::string("Reset all data to defaults?"));
        QVERIFY(Snapshot(w) != changed);
        // After Reset, the title shows the working name again.
        QCOMPARE(w.windowTitle(), QString("SEMORA Control Vivura - Session: SMX"));

        // Open, cancelled, changes nothing; then the saved session comes back whole.
        const auto defaults = Snapshot(w);
        m_fixture->fileDialogs.QueueCancel();
        Child<QAction>(w, "Opensession1")->trigger();
        // A cancelled Open must load nothing.
        QCOMPARE(Snapshot(w), defaults);
        m_fixture->fileDialogs.QueueFile(saved);
        Child<QAction>(w, "Opensession1")->trigger();
        QCOMPARE(m_fixture->fileDialogs.shown.back().options.Title, std::string("Open File..."));
        QCOMPARE(Snapshot(w), changed);
        QCOMPARE(w.windowTitle(), QString("SEMORA Control Vivura - Session: MYSES"));

        // Save on a named session asks no name.
        const std::size_t dialogsShown = m_fixture->fileDialogs.shown.size();
        Child<QAction>(w, "Savesession1")->trigger();
        // Once the session has a name, Save writes without showing a file dialog, so the count of
        // dialogs stays the same.
        QCOMPARE(m_fixture->fileDialogs.shown.size(), dialogsShown);
    }

    void aRefusedFieldStopsTheSave()
    {
        TFormMain& w = *m_window;
        w.show();
        // The window is shown and made active so the field can take focus like a typed edit.
        QApplication::setActiveWindow(&w);
        auto* end = Child<TDxIntMemo>(w, "mmFixedEndDate");
        Child<QRadioButton>(w, "RgEndDay_0")->click();
        end->setFocus();
        const QString before = end->text();
        // The value is typed but not committed. Save as must then write no file, put the field
        // back to its earlier text and report exactly one error.
        end->setText("99999");
        m_fixture->fileDialogs.QueueFile(m_fixture->dir.str() + "runio/NEVER.smx");
        Child<QAction>(w, "Savesessionas1")->trigger();
        QVERIFY(!fs::exists(m_fixture->dir.path() / "runio/NEVER.smx"));
        QCOMPARE(end->text(), before);
        QCOMPARE(m_fixture->dialogs.Texts("Error").size(), std::size_t(1));
        // rfind with position 0 checks that the error text starts with the given prefix.
        QVERIFY(m_fixture->dialogs.Texts("Error").front().rfind("Value out of range:99999\r\n", 0) == 0);
    }

    void runOfAStubModelKeepsTheCommandsOffMeanwhile()
    {
        // The stub reports a season, then waits for the test's word before it writes its output.
        m_fixture->dir.Write("program/semora",
                             "#!/bin/sh\necho 'SEMORA crop growth model'\n"
                             "echo 'Run SMX, year 2000, potential production'\n"
                             "while [ ! -f go ]; do sleep 0.05; done\n"
                             "echo output > ../output/SMX.OUT\necho 'Simulation finished'\n");
        // The stub waits for "go" in its own working directory while the test writes program/go,
        // so the run must start in the program directory. Owner rights include execute, so the
        // script can be started.
        fs::permissions(m_fixture->dir.path() / "program/semora", fs::perms::owner_all);
        TFormMain& w = *m_window;
        TShellRunLauncher launcher(false);
        w.SetRunLauncher(&launcher);
        w.show();
        const char* commands[] = {"Run1",  "Opensession1", "Savesession1", "Savesessionas1", "Reset1",
                                  "Exit1", "TbRun",        "TbReset",      "TbExit"};
        QStringList enabledMeanwhile;
        QString progress;
        // Starts true, so if the watch never fires, the !closed check fails.
        bool closed = true;
        QTimer watch;
        // Polls every 20 ms until the run is under way and the progress label reads "run …". Then
        // it stops itself, records which commands are enabled, tries to close the window, and
        // writes "go" to let the stub finish.
        connect(&watch, &QTimer::timeout, [&] {
            auto* text = Child<QLabel>(w, "RunProgressText");
            if (!w.RunUnderWay() || !text->text().startsWith("run ")) return;
            watch.stop();
            progress = text->text();
            for (const char* name : commands)
                if (Child<QAction>(w, name)->isEnabled()) enabledMeanwhile << name;
            closed = w.close();
            m_fixture->dir.Write("program/go", "");
        });
        watch.start(20);
        // The checks below expect this trigger to return only after the run has ended, with the
        // watch having fired meanwhile.
        Child<QAction>(w, "Run1")->trigger();
        // With reruns off, Runs() is 1, so the expected text is "run 1 of 1, year 2000".
        QCOMPARE(progress, QString("run 1 of %1, year 2000").arg(Runs()));
        QCOMPARE(enabledMeanwhile, QStringList{});
        QVERIFY(!closed);
        QVERIFY(!w.RunUnderWay());
        // Every command is enabled again once the run is over.
        for (const char* name : commands)
            QVERIFY2(Child<QAction>(w, name)->isEnabled(), name);
        QVERIFY(!Child<QProgressBar>(w, "RunProgressBar")->isVisible());
        QCOMPARE(m_fixture->dialogs.Texts("Info"), std::vector<std::string>{"Simulation successful"});
    }

    // A rerun value out of range refuses the run; every working file stays as it was, so the
    // reruns are still there at the next start.
    void aRefusedRunKeepsTheWorkingFiles()
    {
        TFormMain& w = *m_window;
        TSmRerun& r = CurrentSession->Rerun;
        QVERIFY(r.AddRerunVar(0, "IDSOW=100"));
        // One rerun carries the variable; 99 more are added and reruns are switched on.
        for (int i = 0; i < 99; ++i) r.AddRerun();
        r.SetUseReRuns(true);
        // Loading and then storing pushes the session through the window and back, before the
        // working files are written and snapshotted.
        w.LoadControls();
        w.StoreControls();
        CurrentSession->WriteInputFiles();
        const fs::path runio = m_fixture->dir.path() / "runio";
        std::map<std::string, std::string> before;
        for (const char* f : {"RUNOPT.DAT", "SMXTI.TIM", "SMXSI.SIT", "SMXRR.RER"})
            before[f] = ReadWholeFile(dx::ResolveCase(runio / f));

        auto* grid = Child<TRerunGrid>(w, "GridReRun");
        // Puts "999" into a rerun cell, which the run must refuse.
        grid->Model()->SetCells(50, 1, {{"999"}});
        // Changing the start day means any rewrite of the working files would show up as a
        // difference in the checks below.
        Child<TDxIntMemo>(w, "mmStartDay")->SetiValue(Child<TDxIntMemo>(w, "mmStartDay")->iMinimum());
        TShellRunLauncher launcher(false);
        w.SetRunLauncher(&launcher);
        Child<QAction>(w, "Run1")->trigger();
        QCOMPARE(m_fixture->dialogs.Texts("Error").size(), std::size_t(1));
        // Exactly one error, and its text must begin with "INVALID INPUT".
        QVERIFY2(m_fixture->dialogs.Texts("Error").front().rfind("INVALID INPUT", 0) == 0,
                 m_fixture->dialogs.Texts("Error").front().c_str());
        // Every snapshotted file must still exist with unchanged contents.
        for (const auto& [name, text] : before) {
            QVERIFY2(dx::FileExists(runio / name), name.c_str());
            QVERIFY2(ReadWholeFile(dx::ResolveCase(runio / name)) == text, name.c_str());
        }
        // The window still shows what was typed.
        QCOMPARE(QString::fromStdString(grid->Model()->Cell(50, 1)), QString("999"));
    }

    // Opened and closed with nothing typed: no question.
    void closingWithoutEditsAsksNothing()
    {
        TFormMain& w = *m_window;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.close());
        // No dialog of any kind may have been shown.
        QVERIFY(m_fixture->dialogs.shown.empty());
    }

    // A value typed but never run or saved: Exit asks; Yes stores it into the working files,
    // No drops it, Cancel keeps the window.
    void exitWithATypedValueAsks_data()
    {
        // The columns are the answer to Exit's question, whether the window closes, and the line
        // the timer file must then hold.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("inFile");
        // "250" is typed over 270. Only Yes writes it, while No and Cancel leave 270 in the file.
        QTest::newRow("yes") << int(TDxAnswer::Yes) << true << "IDAYEN  = 250\r\n";
        QTest::newRow("no") << int(TDxAnswer::No) << true << "IDAYEN  = 270\r\n";
        QTest::newRow("cancel") << int(TDxAnswer::Cancel) << false << "IDAYEN  = 270\r\n";
    }
    void exitWithATypedValueAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, inFile);
        TFormMain& w = *m_window;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Switches to the timer tab so the field is visible and can take the typed keys.
        Child<QTabWidget>(w, "PageControl")->setCurrentWidget(Child<QWidget>(w, "TabTimer"));
        Child<QRadioButton>(w, "RgEndDay_0")->click();
        auto* end = Child<TDxIntMemo>(w, "mmFixedEndDate");
        end->setFocus();
        // Selecting all first makes "250" replace the text instead of being appended to it.
        end->selectAll();
        QTest::keyClicks(end, "250");
        m_fixture->dialogs.QueueAnswer(static_cast<TDxAnswer>(answer));
        Child<QAction>(w, "Exit1")->trigger();
        // Each answer follows exactly one three-way question.
        QCOMPARE(m_fixture->dialogs.Texts("YesNoCancel").size(), std::size_t(1));
        QCOMPARE(w.isVisible(), !closed);
        const std::string timer = ReadWholeFile(dx::ResolveCase(m_fixture->dir.path() / "runio/SMXTI.TIM"));
        QVERIFY2(timer.find(inFile.toStdString()) != std::string::npos, timer.c_str());
        // Only the Cancel row goes on, with the window open.
        if (closed) return;
        QCOMPARE(end->text(), QString("250"));
        // Stored by a Save, nothing is asked any more.
        m_fixture->fileDialogs.QueueFile(m_fixture->dir.str() + "runio/KEPT.smx");
        Child<QAction>(w, "Savesessionas1")->trigger();
        QVERIFY(w.close());
        // Saving stored the value, so closing asks no second question.
        QCOMPARE(m_fixture->dialogs.Texts("YesNoCancel").size(), std::size_t(1));
    }

    // Rain from a separate station for more years than the weather's: the status bar and the
    // run's question say so, and the rainfall dialog opens on the weather's years.
    void rainYearsThatDoNotPairAreToldAndOfferedTheWeathersYears()
    {
        TFormMain& w = *m_window;
        TSmWeather& weather = CurrentSession->Weather;
        weather.SetRainfallDataOptions(2);
        weather.SetRainfallStationFile("HUPSEL.RAI");
        weather.SetRainfallYear(2004);
        weather.SetRainfallConsecutiveYears(10);
        w.LoadControls();
        Child<TDxIntMemo>(w, "mmYear")->SetiValue(2000);
        Child<TDxIntMemo>(w, "mmConsecutiveYears")->SetiValue(6);
        auto* note = Child<QLabel>(w, "RainYearsNote");
        QVERIFY(!note->isHidden());
        // Weather years 2000 for 6 years, 2000 to 2005, against rain years 2004 for 10 years, 2004
        // to 2013.
        QCOMPARE(note->text(), QString("Weather years 2000-2005 (6) and rain years 2004-2013 (10) do not pair one to one"));
        QVERIFY(note->toolTip().contains("season 7 runs weather 2000 with rain 2010"));

        // The run asks first; No writes nothing.
        fs::remove(dx::ResolveCase(m_fixture->dir.path() / "runio/SMXTI.TIM"));
        m_fixture->dialogs.QueueAnswer(false);
        Child<QAction>(w, "Run1")->trigger();
        QCOMPARE(m_fixture->dialogs.Texts("YesNo"),
                 std::vector<std::string>{note->toolTip().toStdString() + "\r\nRun anyway?"});
        QVERIFY(!dx::FileExists(m_fixture->dir.path() / "runio/SMXTI.TIM"));

        int startYear = 0, years = 0;
        // A zero-delay timer fires inside the dialog's modal loop once RainfallOptions opens it.
        // It reads the proposed years and presses OK.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFormRainfall*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            startYear = dialog->mmChooseYear->iValue();
            years = dialog->mmRainfallYears->iValue();
            dialog->OKBtn->click();
        });
        // Calls the slot by name; invokeMethod returns false if no such invokable method exists.
        QVERIFY(QMetaObject::invokeMethod(&w, "RainfallOptions"));
        QCOMPARE(startYear, 2000);
        QCOMPARE(years, 6);
        // OK stores the weather's years as the rain years, and the note hides because the years
        // now pair one to one.
        QCOMPARE(weather.RainfallYear(), 2000);
        QCOMPARE(weather.RainfallConsecutiveYears(), 6);
        QVERIFY(note->isHidden());
    }

    // A crop set for the Netherlands at a Spanish station is named in the status bar; the
    // crop of the region is not.
    void aCropFarFromItsRegionIsNamedInTheStatusBar()
    {
        TFormMain& w = *m_window;
        TSmSession& s = *CurrentSession;
        s.Weather.SetWeatherFormatNo(2);
        s.Weather.SetStationFile("SEVILLA.");
        s.Weather.SetYear(2002);
        s.Crop.SetCropFile("SUGBEET.CRP");
        w.LoadControls();
        auto* note = Child<QLabel>(w, "CropRegionNote");
        QVERIFY(!note->isHidden());
        // The tooltip must give the crop's latitude band and a value starting with "37.".
        QVERIFY2(note->toolTip().contains("50.5 N to 53.5 N") && note->toolTip().contains("37."),
                 qPrintable(note->toolTip()));
        s.Crop.SetCropFile("WWHEATSP.CRP");
        w.LoadControls();
        // With the other crop file, the note is hidden.
        QVERIFY(note->isHidden());
    }

    // "2,5" typed into a real-number field of the window is 2.5 in the session, never 25.
    void aDecimalCommaTypedInTheWindowIsTheDecimalPoint()
    {
        TFormMain& w = *m_window;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Child<QTabWidget>(w, "PageControl")->setCurrentWidget(Child<QWidget>(w, "TabSoil"));
        auto* storage = Child<TDxFloatMemo>(w, "mmInitialSurfaceStorage");
        QVERIFY(storage->isEnabled());
        storage->setFocus();
        storage->selectAll();
        QTest::keyClicks(storage, "2,5");
        // The comma is shown as a point as it is typed.
        QCOMPARE(storage->text(), QString("2.5"));
        // Commits the focused field's text before StoreControls reads the controls into the
        // session.
        w.CommitActiveEdit();
        w.StoreControls();
        QCOMPARE(CurrentSession->Hydrology.InitialSurfaceStorage(), 2.5);
        QVERIFY(m_fixture->dialogs.Texts("Error").empty());
    }

    void summaryWithoutOutputSaysSo()
    {
        // Called by name with no output present; a single info message is expected.
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "SummaryResults"));
        QCOMPARE(m_fixture->dialogs.Texts("Info"), std::vector<std::string>{"No Summary results available."});
    }

private:
    std::unique_ptr<TMainWindowFixture> m_fixture;
    std::unique_ptr<TFormMain> m_window;
};

QTEST_MAIN(FormMainCommandsTest)
#include "FormMainCommandsTest.moc"
