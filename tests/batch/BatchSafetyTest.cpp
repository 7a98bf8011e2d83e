// semora-batch never loses a session: reads that fail stop write and run before anything is
// written, names are checked, saved sessions are replaced only when asked to, and two commands
// in one workspace take turns.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "BatchCommand.h"
#include "SessionCommands.h"
#include "core/SmRunLock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/Paths.h"

namespace fs = std::filesystem;

namespace {
// A copy of the sample workspace with the real model and this build's semora-batch.
class BatchWorkspace : public ::testing::Test {
public:
    // Builds the workspace from scratch. The first test calls it again after removing the folder,
    // so that every case starts undamaged.
    void SetUp() override
    {
        fs::copy(SEMORA_DATA_DIR, dir.path(), fs::copy_options::recursive);
        for (const char* d : {"output", "meteo/dbmrep"})
            fs::create_directories(dir.path() / d);
        // The model and semora-batch go into program/, which options.ProgramDir points at.
        fs::copy_file(SEMORA_MODEL_PATH, dir.path() / "program/semora");
        fs::copy_file(SEMORA_BATCH, dir.path() / "program/semora-batch");
        options.ProgramDir = dir.str() + "program";
    }
    std::string Read(const std::string& rel) const { return ReadWholeFile(dx::ResolveCase(dir.path() / rel)); }
    bool Exists(const std::string& rel) const { return dx::FileExists(dir.path() / rel); }
    // Every file of the run and output folders with its content, the run folder's lock aside.
    std::map<std::string, std::string> Files() const
    {
        // Keys are "runio/NAME" or "output/NAME", and only regular files directly in those folders
        // are listed. Comparing a snapshot from before with one from after shows any file that was
        // written, changed or removed there.
        std::map<std::string, std::string> files;
        for (const char* d : {"runio", "output"})
            for (const auto& e : fs::directory_iterator(dir.path() / d))
                if (e.is_regular_file() && e.path().filename() != TSmRunLock::FileName)
                    files[std::string(d) + "/" + e.path().filename().string()] = ReadWholeFile(e.path());
        return files;
    }

    TTempDir dir;
    TFakeDialogs dialogs;
    TSessionOptions options;
};

// One semora-batch process of the workspace, its output in files.
struct TBatchProcess {
    // Stays -1 when there is no child to kill, either because fork failed or because Wait has
    // reaped it.
    pid_t pid = -1;
    std::string out, err;

    TBatchProcess(const fs::path& program, const std::vector<std::string>& args, const std::string& name)
    {
        out = (program.parent_path() / (name + ".stdout")).string();
        err = (program.parent_path() / (name + ".stderr")).string();
        // In the child, stdout and stderr go to NAME.stdout and NAME.stderr beside the program,
        // and stdin reads /dev/null, so the command gets no input. _exit(127) runs only when execv
        // fails.
        pid = ::fork();
        if (pid == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int in = ::open("/dev/null", O_RDONLY);
            ::dup2(o, 1);
            ::dup2(e, 2);
            ::dup2(in, 0);
            std::vector<std::string> all{(program / "semora-batch").string()};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            // The pointers point into the strings of all, which stay alive until execv replaces
            // the process.
            for (auto& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    int Wait()
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        // The exit code, or -1 when the child ended by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Running()
    {
        int status = 0;
        // waitpid with WNOHANG returns 0 only while the child has not exited.
        return ::waitpid(pid, &status, WNOHANG) == 0;
    }
    std::string Err() const { return ReadWholeFile(err); }
    std::string Out() const { return ReadWholeFile(out); }
    ~TBatchProcess()
    {
        // A child still tracked at the end, for example after a failed assertion, is killed and
        // reaped, so the test leaves no process behind.
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Waits (at most a minute, so a fault cannot hang the suite) until the condition holds.
bool Eventually(const std::function<bool()>& condition)
{
    // Polls every 20 ms against the steady clock and gives false when the minute runs out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
}  // namespace

// Each damage is tried with both write and run, each time on a freshly rebuilt workspace. The
// command must fail with a "semora-batch: " message and leave the run and output folders as they
// were.
TEST_F(BatchWorkspace, AFailedReadStopsWriteAndRunBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        std::function<void(BatchWorkspace&)> damage;
        std::string session;  // relative to the workspace; empty: the working session
    } cases[] = {
        {"working timer file missing", [](BatchWorkspace& w) { fs::remove(w.dir.path() / "runio/SMXTI.TIM"); }, ""},
        {"working timer file with one more comment line",
         [](BatchWorkspace& w) {
             std::string t = w.Read("runio/SMXTI.TIM");
             // The extra comment line before IWEATH moves every following line down by one.
             t.insert(t.find("IWEATH"), "** note\r\n");
             w.dir.Write("runio/SMXTI.TIM", t);
         },
         ""},
        {"working run options without their first key",
         [](BatchWorkspace& w) { w.dir.Write("runio/runopt.dat", "** nothing here\r\n"); }, ""},
        {"a session outside the run folder",
         [](BatchWorkspace& w) {
             // The four files of DBGW are copied to elsewhere/ under the name DBCROP, and that
             // copy is the session that is run.
             fs::create_directories(w.dir.path() / "elsewhere");
             for (const char* ext : {".smx", "ti.tim", "si.sit", "rr.rer"})
                 fs::copy_file(w.dir.path() / (std::string("runio/DBGW") + ext),
                               w.dir.path() / (std::string("elsewhere/DBCROP") + ext));
         },
         "elsewhere/DBCROP.smx"},
    };
    for (const Case& c : cases) {
        for (auto command : {RunWrite, RunRun}) {
            SCOPED_TRACE(c.name);
            fs::remove_all(dir.path());
            SetUp();
            c.damage(*this);
            auto before = Files();
            // An empty case session leaves options.Session empty, so the command uses the working
            // session.
            options.Session = c.session.empty() ? "" : dir.str() + c.session;
            testing::internal::CaptureStderr();
            EXPECT_EQ(command(options), ExitFailure);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find("semora-batch: "), std::string::npos) << err;
            // Start-up's copy of the working run options (SMX.smx) aside, nothing was written.
            auto after = Files();
            before.erase("runio/SMX.smx");
            after.erase("runio/SMX.smx");
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(BatchWorkspace, SaveRefusesNamesThatAreNoSoundFileNames)
{
    const auto before = Files();
    // The names are a newline, "." and "..", a leading dot, two dots, a backslash, a space and the
    // empty name. Each must be refused with usage status and exactly one error dialog.
    for (const char* name : {"A\nB", ".", "..", ".hid", "A.B.C", "A\\B", "a b", ""}) {
        options.Name = name;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunSave(options), ExitUsage) << name;
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(dialogs.Texts("Error").size(), 1u) << name;
        EXPECT_NE(dialogs.Texts("Error")[0].find("is not a valid session name"), std::string::npos) << name;
        // Cleared so that the next name is checked for exactly one dialog of its own.
        dialogs.shown.clear();
    }
    for (auto& [name, text] : Files()) {
        // Files with SMX in their names are skipped, and every other file must be unchanged.
        if (name.find("SMX") != std::string::npos) continue;
        EXPECT_EQ(text, before.at(name)) << name;
    }
    EXPECT_EQ(Files().size(), before.size() + 1) << "only SMX.smx, which start-up copies";
}

TEST_F(BatchWorkspace, SaveReplacesAnExistingSessionOnlyWithForce)
{
    const std::string earlier = Read("runio/DBCROPti.tim");
    options.Name = "dbcrop";
    // The queued "no" answers the replace question. Save then ends with usage status, and the
    // saved timer stays as it was.
    dialogs.QueueAnswer(false);  // as the command line answers
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunSave(options), ExitUsage);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(dialogs.Texts("YesNo"), std::vector<std::string>{"Session DBCROP already exists.\r\nReplace it?"});
    EXPECT_EQ(Read("runio/DBCROPti.tim"), earlier);
    dialogs.shown.clear();

    // With Force, the question is never asked and the saved timer is written anew for DBCROP.
    options.Force = true;
    EXPECT_EQ(RunSave(options), ExitOk);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_NE(Read("runio/DBCROPti.tim"), earlier);
    EXPECT_NE(Read("runio/DBCROPti.tim").find("RUNNAM  = 'DBCROP'"), std::string::npos);
}

// A run holds the workspace until it has been judged: a second command fails at once with
// --no-wait, or says that it waits and runs afterwards; neither run sees the other's files.
TEST_F(BatchWorkspace, ASecondCommandWaitsForTheRunBeforeIt)
{
    // A model that records the session it runs at its start and end, and holds the first run
    // until the test lets it go.
    const std::string model =
        "#!/bin/sh\n"
        "name=$(grep RUNNAM ../runio/SMXTI.TIM | tr -d \"\\r' \" | cut -d= -f2)\n"
        "echo \"start $name\" >> ../runio/HISTORY\n"
        "if [ \"$name\" = DBCROP ]; then touch ../runio/STARTED; while [ ! -e ../runio/GATE ]; do sleep 0.02; done; "
        "fi\n"
        "cp ../runio/SMXTI.TIM ../output/SMX.OUT\n"
        "echo \"end $(grep RUNNAM ../runio/SMXTI.TIM | tr -d \"\\r' \" | cut -d= -f2)\" >> ../runio/HISTORY\n";
    // The fake model reads RUNNAM from the working timer at its start and again at its end, so
    // HISTORY shows whether the working timer changed during a run. Only DBCROP creates STARTED
    // and then waits for GATE.
    dir.Write("program/semora", model);
    // The execute permission lets semora-batch start the script.
    fs::permissions(dir.path() / "program/semora", fs::perms::owner_all, fs::perm_options::add);
    const fs::path program = dir.path() / "program";
    const std::string runio = dir.str() + "runio";
    // SJBEET's saved timer, kept to check that the waiting run does not alter it.
    const std::string savedB = Read("runio/SJBEETti.tim");

    TBatchProcess a(program, {"run", runio + "/DBCROP.smx"}, "a");
    // The wait also ends if a exits early, so its stderr explains the failure instead of a
    // timeout.
    ASSERT_TRUE(Eventually([&] { return Exists("runio/STARTED") || !a.Running(); })) << a.Err();
    ASSERT_TRUE(Exists("runio/STARTED")) << a.Err();

    TBatchProcess refused(program, {"run", "--no-wait", runio + "/SJBEET.smx"}, "refused");
    EXPECT_EQ(refused.Wait(), ExitFailure);
    // The message names the run folder that is in use.
    EXPECT_EQ(refused.Err(), "semora-batch: Another run is using " + runio + ".\n");

    TBatchProcess b(program, {"run", runio + "/SJBEET.smx"}, "b");
    ASSERT_TRUE(Eventually([&] { return b.Err().find("waiting") != std::string::npos || !b.Running(); }));
    EXPECT_EQ(b.Err(), "Another run is using " + runio + "; waiting...\n");
    // While a is held, b still waits and the working timer is still DBCROP's, so b has written
    // nothing yet.
    EXPECT_TRUE(b.Running());
    EXPECT_NE(Read("runio/SMXTI.TIM").find("RUNNAM  = 'DBCROP'"), std::string::npos);

    // Creating GATE lets a's fake model finish, and b runs after it. HISTORY must then show the
    // two runs one after the other, each ending with the name it started with.
    dir.Write("runio/GATE", "");
    EXPECT_EQ(a.Wait(), ExitOk) << a.Err();
    EXPECT_EQ(b.Wait(), ExitOk) << b.Err();
    EXPECT_EQ(Read("runio/HISTORY"), "start DBCROP\nend DBCROP\nstart SJBEET\nend SJBEET\n");
    // b ran last, so the output is its copy of the SJBEET timer.
    EXPECT_NE(Read("output/SMX.OUT").find("RUNNAM  = 'SJBEET'"), std::string::npos);
    EXPECT_EQ(Read("runio/SJBEETti.tim"), savedB);
}

// Two real runs of different sessions started together, a few times over: both succeed and the
// working session is whole, one of the two.
TEST_F(BatchWorkspace, TwoRunsAtOnceLoseNothing)
{
    const fs::path program = dir.path() / "program";
    const std::string runio = dir.str() + "runio";
    // Timers are compared from RUNNAM on, leaving out whatever comes before that key.
    auto body = [](const std::string& timer) { return timer.substr(timer.find("RUNNAM")); };
    const std::string timerA = body(Read("runio/DBCROPti.tim"));
    const std::string timerB = body(Read("runio/SJBEETti.tim"));
    // Three rounds, because the order in which the two runs take the workspace can differ each
    // time.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TBatchProcess a(program, {"run", runio + "/DBCROP.smx"}, "a");
        TBatchProcess b(program, {"run", runio + "/SJBEET.smx"}, "b");
        EXPECT_EQ(a.Wait(), ExitOk) << a.Err();
        EXPECT_EQ(b.Wait(), ExitOk) << b.Err();
        EXPECT_NE(a.Out().find("Results: "), std::string::npos);
        EXPECT_NE(b.Out().find("Results: "), std::string::npos);
        const std::string working = body(Read("runio/SMXTI.TIM"));
        // The working timer must be one session's timer in whole, never a mix of both.
        EXPECT_TRUE(working == timerA || working == timerB) << working;
        // Neither run may change the saved timers.
        EXPECT_EQ(body(Read("runio/DBCROPti.tim")), timerA);
        EXPECT_EQ(body(Read("runio/SJBEETti.tim")), timerB);
    }
}
