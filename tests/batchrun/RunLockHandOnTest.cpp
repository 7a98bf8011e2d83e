// The run folder stays locked for as long as anything of a run lives: the script and the model
// hold the lock with semora-batch, and the model started by hand takes it too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/batchrun/BatchRunWorkspace.h"
#include "textio/StrUtils.h"

extern char** environ;

namespace {
// A model that tells its process id and then waits until the test lets it go.
const char* HeldModel = "#!/bin/sh\necho $$ > ../model.pid.tmp && mv ../model.pid.tmp ../model.pid\n"
                        "while [ ! -f ../go ]; do sleep 0.05; done\n";

template <class TPred>
bool WaitFor(TPred done, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

bool LockFree(const std::string& lockFile)
{
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return free;
}

struct TGroupReaper {
    pid_t group = 0;
    ~TGroupReaper()
    {
        if (group > 0)
            for (pid_t p : LiveMembers(group)) ::kill(p, SIGKILL);
    }
};

// Runs the model program in the program folder with its output into a file; the exit code.
int RunModelByHand(TBatchRunWorkspace& ws, const std::string& logName, int flags = O_WRONLY | O_CREAT | O_TRUNC)
{
    std::string program = ws.Program() + "semora";
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logName.c_str(), flags, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, ws.Program().c_str());
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

// kill -9 of semora-batch run (or the out-of-memory killer) while the model runs: the folder
// stays locked until the script and the model have ended, so no second run can start meanwhile.
TEST(RunLockHandOn, AKilledRunKeepsItsFolderLockedUntilTheModelHasEnded)
{
    TBatchRunWorkspace ws(HeldModel);
    const pid_t batch = ws.Start({"run"});
    ASSERT_GT(batch, 0);
    TGroupReaper reaper;
    ASSERT_TRUE(WaitFor([&] { return ws.Exists("model.pid"); }, 120)) << ws.Stderr();
    const pid_t model = static_cast<pid_t>(StrToIntOrZero(TrimBlanks(ws.dir.Read("model.pid"))));
    reaper.group = ::getpgid(model);
    const std::string lockFile = ws.Find("runio/SMX$$$.LCK");

    ASSERT_EQ(::kill(batch, SIGKILL), 0);
    ASSERT_NE(ws.Wait(batch, 60), -1);
    EXPECT_FALSE(LockFree(lockFile)) << "the killed run's model runs on without the lock";
    EXPECT_EQ(ws.Run({"write", "--no-wait"}), 1);
    EXPECT_NE(ws.Stderr().find("Another run is using " + ws.dir.str() + "runio."), std::string::npos)
        << ws.Stderr();

    // Once the model and the script have ended, the folder is free again.
    ws.dir.Write("go", "");
    EXPECT_TRUE(WaitFor([&] { return LiveMembers(reaper.group).empty(); }, 60));
    EXPECT_TRUE(WaitFor([&] { return LockFree(lockFile); }, 10));
    EXPECT_EQ(ws.Run({"write", "--no-wait"}), 0) << ws.Stderr();
}

// The model started by hand while a run uses the folder refuses with an ERROR line (which the
// control centre shows as the model's error); with the folder free it runs as always.
TEST(RunLockHandOn, TheModelStartedByHandTakesTheSameLock)
{
    TBatchRunWorkspace ws;
    ASSERT_EQ(ws.Run({"write"}), 0) << ws.Stderr();
    const std::string lockFile = ws.dir.str() + "runio/SMX$$$.LCK";
    const std::string log = ws.dir.str() + "hand.log";
    {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(RunModelByHand(ws, log), 1);
        EXPECT_NE(ReadWholeFile(log).find("ERROR Another run is using " + ws.dir.str() + "runio."),
                  std::string::npos)
            << ReadWholeFile(log);
        EXPECT_FALSE(ws.Exists("output/SMX.OUT"));
        ::close(fd);
    }
    EXPECT_EQ(RunModelByHand(ws, log), 0) << ReadWholeFile(log);
    EXPECT_TRUE(ws.Exists("output/SMX.OUT"));
}

// A log that cannot be written (a full disk) is a failed run: no output is put in place, the
// exit status says so, and an earlier output stays as it was.
TEST(ModelLog, ALogThatCannotBeWrittenFailsTheRun)
{
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    TBatchRunWorkspace ws;
    ASSERT_EQ(ws.Run({"write"}), 0) << ws.Stderr();
    ws.dir.Write("output/SMX.OUT", "earlier");
    EXPECT_EQ(RunModelByHand(ws, "/dev/full", O_WRONLY), 1);
    EXPECT_EQ(ws.dir.Read("output/SMX.OUT"), "earlier");
    EXPECT_FALSE(ws.Exists("output/SMX.PPS"));
}

// A command whose output cannot be written (a full disk) does not report success.
TEST(CommandOutput, OutputThatCannotBeWrittenFailsTheCommand)
{
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    TBatchRunWorkspace ws;
    const std::string err = ws.dir.str() + "err.txt";
    const int rc = std::system(("cd '" + ws.Program() + "' && ./semora-batch write >/dev/full 2>'" + err + "'").c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    EXPECT_NE(ReadWholeFile(err).find("cannot write to standard output"), std::string::npos) << ReadWholeFile(err);
}
