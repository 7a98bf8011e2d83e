/*
 * Tests the one-click model run from end to end. Each RunWorkspace builds a temporary workspace
 * with program, runio and output folders and installs a shell script as the model. Run1Click then
 * runs it with fake dialogs, a recording window and a counting event pump. The tests check which
 * dialogs appeared, the window calls, the log, the marker file and which output files remain.
 * Other tests call RunScriptText, AnalyseLog and StartModelRun directly to check the generated
 * script, how a log is judged and how a launcher that refuses to start is reported.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "core/SmFileManager.h"
#include "core/SmRunLock.h"
#include "core/SmSession.h"
#include "core/SmWindow.h"
#include "run/RunController.h"
#include "run/RunScript.h"
#include "tests/support/FakeDialogs.h"
#include "tests/modelio/InputsWorkspace.h"
#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"

namespace fs = std::filesystem;

namespace {
// Records each window callback by name, in call order, so a test can compare the whole sequence; a
// successful run is expected to produce only CommitActiveEdit followed by StoreControls.
struct TFakeWindow : ISmMainWindow {
    std::vector<std::string> calls;
    void LoadControls() override { calls.push_back("LoadControls"); }
    void StoreControls() override { calls.push_back("StoreControls"); }
    void UpdateControlStates() override { calls.push_back("UpdateControlStates"); }
    void CommitActiveEdit() override { calls.push_back("CommitActiveEdit"); }
    void LbSoilNoClick() override { calls.push_back("LbSoilNoClick"); }
};

// Counts ProcessEvents calls; the test whose script kills its own shell expects at least one,
// showing that the controller pumped events while it waited.
struct TCountingPump : IEventPump {
    int calls = 0;
    void ProcessEvents(int) override { ++calls; }
};

// A workspace whose model is a shell script the test writes.
struct RunWorkspace {
    TTempDir dir;
    TFakeDialogs dialogs;
    fs::path root;
    std::string program;
    TFakeWindow window;
    TCountingPump pump;
    TShellRunLauncher launcher{false};
    std::vector<std::string> logsShown;

    explicit RunWorkspace(const std::string& rootName = "ws")
    {
        root = dir.path() / rootName;
        // The program folder is kept with a trailing slash; the same string is given to TSmSession
        // here and to TSmFileManager in the RunScript tests.
        program = (root / "program").string() + "/";
        fs::create_directories(root / "program");
        fs::create_directories(root / "runio");
        fs::create_directories(root / "output");
        // The model scripts write to ../output and ../runio, so OUTDIR points at the output folder
        // next to program, written with CRLF line ends.
        dir.Write(rootName + "/program/DIRECT.INI", "[Directory settings for SEMORA]\r\nOUTDIR=..\\output\\\r\n");
        // Fills the shared VariableTable, and the destructor frees it, so only one workspace may
        // exist at a time, as in each test here.
        VariableTable.LoadFromText(TestVariableTable);
        session = std::make_unique<TSmSession>(program);
    }
    ~RunWorkspace() { FreeVariableTable(); }
    void Model(const std::string& body)
    {
        // dir.Write takes a path relative to the temporary folder and returns the full name, so
        // the script lands at program/semora with a sh shebang; chmod 0755 makes it executable for
        // the launcher.
        const std::string name = dir.Write(fs::relative(root / "program/semora", dir.path()).string(), "#!/bin/sh\n" + body);
        ::chmod(name.c_str(), 0755);
    }
    bool Run()
    {
        // The log-viewer seam records each log path it is asked to show instead of opening it, so
        // tests can check which log was offered.
        TRunSeams seams{launcher, pump, [&](const std::string& log) { logsShown.push_back(log); },
                        "/usr/bin/semora-control"};
        // Returns true only for a successful run; a missing model or refused input throws ESmError
        // instead, as the tests below expect.
        return Run1Click(*session, window, seams);
    }
    // Declared last, so it is destroyed before the other members, but only after the destructor
    // body has freed the variable table.
    std::unique_ptr<TSmSession> session;
};
}  // namespace

TEST(RunController, SuccessKeepsTheOutput)
{
    RunWorkspace ws;
    ws.Model("echo 'Simulating run 1'\necho out > ../output/SMX.OUT\n");
    const TSmFileManager& fm = ws.session->FileManager;
    EXPECT_TRUE(ws.Run());
    EXPECT_EQ(ws.dialogs.Texts("Info"), std::vector<std::string>{"Simulation successful"});
    EXPECT_TRUE(fm.DetailedOutputAvailable());
    // The run marker SMX$$$.TMP must be gone once the run is over.
    EXPECT_FALSE(fs::exists(ws.root / "runio/SMX$$$.TMP"));
    // The log holds exactly what the script printed, with LF line ends.
    EXPECT_EQ(ReadWholeFile(ws.root / "runio/SMX.LOG"), "Simulating run 1\n");
    EXPECT_EQ(ws.window.calls, (std::vector<std::string>{"CommitActiveEdit", "StoreControls"}));
    // Input files written for the run stay in runio after a success.
    for (const char* f : {"RUNOPT.DAT", "SMXTI.TIM", "SMXSI.SIT", "SMXRR.RER"})
        EXPECT_TRUE(dx::FileExists(ws.root / "runio" / f)) << f;
}

TEST(RunController, ErrorInTheLogShowsItAndRemovesTheOutput)
{
    RunWorkspace ws;
    // The indented ERROR line and the line after it form the detail; reading stops at the Press
    // line, so 'after' is left out. Both SMX.OUT and SMX.PPS must then be removed.
    ws.Model("echo 'Reading crop data'\necho '   ERROR in CROP file: parameter X missing'\n"
             "echo '   check the crop file'\necho 'Press Enter to continue'\necho 'after'\n"
             "echo out > ../output/SMX.OUT\necho pps > ../output/SMX.PPS\n");
    const TSmFileManager& fm = ws.session->FileManager;
    EXPECT_FALSE(ws.Run());
    EXPECT_EQ(ws.dialogs.Texts("Error"), std::vector<std::string>{"Simulation failed."});
    // The detail starts at the word ERROR, so the three leading blanks are dropped, but the next
    // line keeps its indentation; the log's full name is appended.
    EXPECT_EQ(ws.dialogs.Texts("Info"),
              std::vector<std::string>{"ERROR in CROP file: parameter X missing\r\n   check the crop file\r\n(See also " +
                                       fm.LogFullName() + ")"});
    EXPECT_FALSE(fm.DetailedOutputAvailable());
    EXPECT_FALSE(fm.SummaryOutputAvailable());
}

// A model killed while it put its output set in place (its journal is still there) is no
// success, even when the detailed output is already there and the log holds no ERROR.
TEST(RunController, AnOutputSetLeftHalfReplacedIsNoSuccess)
{
    RunWorkspace ws;
    // The script writes SMX.OUT, then a journal naming SMX.PPS for removal, then SMX.PPS, and
    // never removes the journal, as if it had been stopped halfway.
    ws.Model("echo out > ../output/SMX.OUT\n"
             "printf 'SEMORA file set\\nremove\\t%s\\nend\\n' \"$(cd ../output && pwd)/SMX.PPS\" > ../output/SMX.JNL\n"
             "echo pps > ../output/SMX.PPS\n");
    const TSmFileManager& fm = ws.session->FileManager;
    // No is queued for the Show Log-file question, so the log viewer is not called.
    ws.dialogs.QueueAnswer(false);
    EXPECT_FALSE(ws.Run());
    EXPECT_EQ(ws.dialogs.Texts("YesNo"),
              std::vector<std::string>{"Runtime error while running the simulaton.\r\nShow Log-file?"});
    EXPECT_TRUE(ws.dialogs.Texts("Info").empty());
    EXPECT_FALSE(fm.DetailedOutputAvailable());
    EXPECT_FALSE(fm.SummaryOutputAvailable());
    // The leftover journal is removed along with the output it described.
    EXPECT_FALSE(fs::exists(ws.root / "output/SMX.JNL"));
}

TEST(RunController, NoOutputOffersTheLog)
{
    RunWorkspace ws;
    ws.Model("echo 'nothing written'\n");
    const TSmFileManager& fm = ws.session->FileManager;
    // Yes is queued, so the log's full name must reach the log-viewer seam.
    ws.dialogs.QueueAnswer(true);
    EXPECT_FALSE(ws.Run());
    EXPECT_EQ(ws.dialogs.Texts("YesNo"), std::vector<std::string>{"Simulation failed.\r\nShow log-file?"});
    EXPECT_EQ(ws.logsShown, std::vector<std::string>{fm.LogFullName()});
}

TEST(RunController, MissingModelStartsNothing)
{
    RunWorkspace ws;
    const TSmFileManager& fm = ws.session->FileManager;
    try {
        // No Model call, so program/semora does not exist and Run throws before RUN.SH or the
        // marker is written.
        ws.Run();
        FAIL() << "no error";
    } catch (const ESmError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + fm.ModelFullName() + "' not found!");
    }
    EXPECT_FALSE(fs::exists(ws.root / "runio/RUN.SH"));
    EXPECT_FALSE(fs::exists(ws.root / "runio/SMX$$$.TMP"));  // nothing started that would remove it
}

// A script that ends without removing the marker must not leave the control centre waiting.
TEST(RunController, ScriptEndingWithoutItsMarkerStep)
{
    RunWorkspace ws;
    // kill -9 $PPID kills the script's shell, so the steps after the model, including the marker
    // removal, never run; the controller must still see the end, clear the marker and discard the
    // output.
    ws.Model("echo out > ../output/SMX.OUT\nkill -9 $PPID\n");
    const TSmFileManager& fm = ws.session->FileManager;
    ws.dialogs.QueueAnswer(false);
    EXPECT_FALSE(ws.Run());
    EXPECT_EQ(ws.dialogs.Texts("YesNo"), std::vector<std::string>{"Runtime error while running the simulaton.\r\nShow Log-file?"});
    EXPECT_FALSE(fm.DetailedOutputAvailable());
    EXPECT_FALSE(fs::exists(ws.root / "runio/SMX$$$.TMP"));
    EXPECT_GT(ws.pump.calls, 0);
}

// The outcome is judged once the script has ended, not as soon as its marker went (so that
// the caller's time and memory include the model's): here the model removes the marker itself
// and writes its output afterwards.
TEST(RunController, TheScriptsEndIsAwaitedAfterItsMarker)
{
    RunWorkspace ws;
    // The marker goes first and the output comes 0.3 s later, so a controller that judged the run
    // when the marker vanished would find no SMX.OUT.
    ws.Model("rm -f '../runio/SMX$$$.TMP'\nsleep 0.3\necho out > ../output/SMX.OUT\n");
    EXPECT_TRUE(ws.Run());
    EXPECT_TRUE(ws.session->FileManager.DetailedOutputAvailable());
    EXPECT_TRUE(ws.dialogs.Texts("YesNo").empty());
}

// Folder names with blanks, quotes, $, backquotes and ; neither break the script nor run anything.
TEST(RunController, HostileFolderNames)
{
    // The root name mixes blanks, both quote kinds, $(...), backquotes, ; and $HOME; any part run
    // by a shell would create a PWNED file in one of the three folders checked below.
    RunWorkspace ws("a b'c\"d$(touch PWNED)`touch PWNED2`;touch PWNED3 $HOME");
    ws.Model("echo out > ../output/SMX.OUT\n");
    EXPECT_TRUE(ws.Run());
    for (const char* f : {"PWNED", "PWNED2", "PWNED3"}) {
        EXPECT_FALSE(fs::exists(ws.root / "program" / f)) << f;
        EXPECT_FALSE(fs::exists(ws.root / "runio" / f)) << f;
        EXPECT_FALSE(fs::exists(ws.dir.path() / f)) << f;
    }
}

TEST(RunScript, TwentyThreeLinesWithTheBanner)
{
    RunWorkspace ws;
    TSmFileManager fm(ws.program);
    const std::string text = RunScriptText(fm, "/opt/semora/semora-control", "12/12/26 10:00:00");
    std::vector<std::string> lines;
    // Splits the script text into lines at each '\n'; 23 lines are expected.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[1], "echo '" + std::string(72, '*') + "'");
    EXPECT_EQ(lines[2], "echo 'SEMORA Control Vivura, Release: 2.0.2 (May 2012)'");
    EXPECT_EQ(lines[6], "echo 'File        : ../runio/RUN.SH'");
    EXPECT_EQ(lines[7], "echo 'Generated by: /opt/semora/semora-control'");
    EXPECT_EQ(lines[8], "echo 'Date        : 12/12/26 10:00:00'");
    EXPECT_EQ(lines[20], "echo '*** CLOSE THIS WINDOW BEFORE GOING ON WITH THE SEMORA CONTROL CENTER ***'");
    // ShellQuote closes the single-quoted string, adds an escaped quote and reopens it, so it's
    // becomes 'it'\''s'.
    EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
}

TEST(AnalyseLog, TheWordErrorDecides)
{
    TTempDir dir;
    struct Case {
        const char* name;
        const char* log;
        bool failed;
        const char* detail;
    } cases[] = {
        {"lower case", "an error happened\r\n", false, ""},
        {"colon attached", "ERROR: bad\r\n", false, ""},
        {"clean", "run 1\r\nrun 2\r\n", false, ""},
        {"whole word", "x ERROR in SOIL\r\nnext line\r\n", true, "ERROR in SOIL\r\nnext line"},
        {"stops before Press", "ERROR a\r\n b\r\nPress any key\r\nc\r\n", true, "ERROR a\r\n b"},
        {"press in lower case does not stop", "ERROR a\r\npress\r\n", true, "ERROR a\r\npress"},
    };
    for (const auto& c : cases) {
        // A fresh TFakeDialogs for each case, so each case's dialog texts are checked on their
        // own.
        TFakeDialogs dialogs;
        const std::string log = dir.Write(std::string(c.name) + ".log", c.log);
        EXPECT_EQ(AnalyseLog(log), c.failed) << c.name;
        if (c.failed) {
            EXPECT_EQ(dialogs.Texts("Error"), std::vector<std::string>{"Simulation failed."}) << c.name;
            EXPECT_EQ(dialogs.Texts("Info"), std::vector<std::string>{std::string(c.detail) + "\r\n(See also " + log + ")"})
                << c.name;
        } else {
            EXPECT_TRUE(dialogs.shown.empty()) << c.name;
        }
    }
}

// The output of an earlier run must be gone before the model starts: a run that writes
// nothing must not pass for a success with the old results.
TEST(RunController, AnEarlierRunsOutputIsNotTakenForThisRuns)
{
    RunWorkspace ws;
    ws.Model("echo 'stopped before any output'\n");
    // A stale SMX.OUT from an earlier run; it must be removed before the model starts, so the run
    // reports no output and the file is gone afterwards.
    ws.dir.Write("ws/output/SMX.OUT", "results of the run before");
    ws.dialogs.QueueAnswer(false);
    EXPECT_FALSE(ws.Run());
    EXPECT_EQ(ws.dialogs.Texts("YesNo"), std::vector<std::string>{"Simulation failed.\r\nShow log-file?"});
    EXPECT_TRUE(ws.dialogs.Texts("Info").empty());
    EXPECT_FALSE(fs::exists(ws.root / "output/SMX.OUT"));
}

TEST(RunController, AScriptThatCannotBeStartedIsReportedByName)
{
    // A launcher that never starts anything, so StartModelRun has to report the failure.
    struct TRefusingLauncher : IRunLauncher {
        bool Start(const std::string&, const std::string&, pid_t&) override { return false; }
        bool Running(pid_t) override { return false; }
    } launcher;
    RunWorkspace ws;
    ws.Model("echo out > ../output/SMX.OUT\n");
    const TSmFileManager& fm = ws.session->FileManager;
    // The input files are written here because this test calls StartModelRun directly instead of
    // going through Run1Click.
    ws.session->WriteInputFiles();
    try {
        StartModelRun(fm, launcher, "/usr/bin/semora-control");
        FAIL() << "no error";
    } catch (const ESmError& e) {
        // The error names the script file, not the model.
        EXPECT_EQ(std::string(e.what()), "Unable to execute '" + fm.BatFullName() + "'");
    }
}

// The marker goes only after the pause, so the control centre waits until the user has read
// the console; the model runs before both.
TEST(RunScript, TheMarkerIsRemovedOnlyAfterThePause)
{
    RunWorkspace ws;
    TSmFileManager fm(ws.program);
    const std::string text = RunScriptText(fm, "/opt/semora/semora-control", "12/12/26 10:00:00");
    // The model line is found by its SMX.LOG redirection and the pause by its read command; order
    // must be model, then pause, then marker.
    const std::size_t model = text.find("SMX.LOG");
    const std::size_t pause = text.find("read ");
    const std::size_t marker = text.find("SMX$$$.TMP");
    ASSERT_NE(marker, std::string::npos);
    EXPECT_LT(model, pause);
    EXPECT_LT(pause, marker);
    // The last "\nrm " before the marker must begin the very line that holds the marker, so that
    // line itself removes it.
    EXPECT_EQ(text.rfind("\nrm ", marker), text.rfind('\n', marker)) << "the marker's line removes it";
}

TEST(RunController, ABusyRunFolderCancelledWritesNothing)
{
    RunWorkspace ws;
    ws.Model("echo out > ../output/SMX.OUT\n");
    // Another program's lock: flock belongs to the open file.
    const int other = ::open((ws.root / "runio" / TSmRunLock::FileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // Cancel is queued for the busy-folder question; nothing may then be written and the window
    // must not be touched.
    ws.dialogs.QueueAnswer(false);
    EXPECT_FALSE(ws.Run());
    EXPECT_EQ(ws.dialogs.Texts("OkCancel").size(), 1u);
    EXPECT_FALSE(fs::exists(ws.root / "runio/RUNOPT.DAT"));
    EXPECT_FALSE(fs::exists(ws.root / "output/SMX.OUT"));
    EXPECT_TRUE(ws.window.calls.empty());
    ::close(other);
}

// A run refused by its own input (a rerun value out of range) must leave the working files as
// they were: the session's reruns lived only in the rerun file that a refused run used to delete.
TEST(RunController, ARefusedRunKeepsEveryWorkingFile)
{
    RunWorkspace ws;
    ws.Model("echo out > ../output/SMX.OUT\n");
    TSmSession& s = *ws.session;
    // Rerun 0 with IDSOW=100 is accepted and written; a log and an output from the run before are
    // added, and all six files are recorded.
    ASSERT_TRUE(s.Rerun.AddRerunVar(0, "IDSOW=100"));
    s.Rerun.SetUseReRuns(true);
    s.WriteInputFiles();
    ws.dir.Write("ws/runio/SMX.LOG", "log of the run before");
    ws.dir.Write("ws/output/SMX.OUT", "results of the run before");
    const char* files[] = {"runio/RUNOPT.DAT", "runio/SMXTI.TIM", "runio/SMXSI.SIT", "runio/SMXRR.RER",
                           "runio/SMX.LOG", "output/SMX.OUT"};
    std::map<std::string, std::string> before;
    for (const char* f : files) before[f] = ReadWholeFile(ws.root / f);

    // The window holds other values now, and a rerun value the model would refuse.
    s.Crop.SetFixedSowingDate(s.Crop.FixedSowingDate() == 120 ? 121 : 120);
    s.Rerun.AddRerun();
    // Rerun 1 with IDSOW=999 is the value the run must refuse.
    ASSERT_TRUE(s.Rerun.AddRerunVar(1, "IDSOW=999"));
    try {
        ws.Run();
        FAIL() << "no error";
    } catch (const ESmError& e) {
        // rfind from position 0 checks that the message starts with INVALID INPUT.
        EXPECT_EQ(std::string(e.what()).rfind("INVALID INPUT", 0), 0u) << e.what();
    }
    // Every recorded file must still exist with the same contents, and no marker may have been
    // created.
    for (const char* f : files) {
        ASSERT_TRUE(fs::exists(ws.root / f)) << f;
        EXPECT_EQ(ReadWholeFile(ws.root / f), before[f]) << f;
    }
    EXPECT_FALSE(fs::exists(ws.root / "runio/SMX$$$.TMP"));
}
