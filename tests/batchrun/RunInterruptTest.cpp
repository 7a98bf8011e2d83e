// Ctrl+C or timeout while semora-batch run waits: the script and the model go with it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/batchrun/BatchRunWorkspace.h"
#include "textio/StrUtils.h"

namespace {
struct TSignalCase {
    const char* what;
    int sig;
    bool modelIgnoresIt;
};

// A model that tells its process id and then waits for ever, in its own process (exec).
std::string SlowModel(bool ignoreSignals)
{
    return std::string("#!/bin/sh\n") + (ignoreSignals ? "trap '' INT TERM HUP\n" : "") +
           "echo $$ > ../model.pid.tmp && mv ../model.pid.tmp ../model.pid\nexec sleep 600\n";
}

// Whatever a failed test leaves running is killed at its end.
struct TReaper {
    pid_t batch = 0;
    pid_t group = 0;
    ~TReaper()
    {
        if (batch > 0 && ::waitpid(batch, nullptr, WNOHANG) == 0) {
            ::kill(batch, SIGKILL);
            ::waitpid(batch, nullptr, 0);
        }
        if (group > 0)
            for (pid_t p : LiveMembers(group)) ::kill(p, SIGKILL);
    }
};

template <class TPred>
bool WaitFor(TPred done, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}
}  // namespace

class BatchRunInterrupt : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(BatchRunInterrupt, NoProcessOfTheRunSurvivesAndTheMarkerGoes)
{
    const TSignalCase& c = GetParam();
    TBatchRunWorkspace ws(SlowModel(c.modelIgnoresIt));
    const pid_t batch = ws.Start({"run"});
    ASSERT_GT(batch, 0);
    TReaper reaper{batch, 0};
    ASSERT_TRUE(WaitFor([&] { return ws.Exists("model.pid"); }, 120)) << ws.Stderr();
    const pid_t model = static_cast<pid_t>(StrToIntOrZero(TrimBlanks(ws.dir.Read("model.pid"))));
    ASSERT_GT(model, 0);
    const pid_t group = ::getpgid(model);
    ASSERT_GT(group, 0);
    reaper.group = group;
    ASSERT_NE(group, ::getpgrp());
    ASSERT_TRUE(ws.Exists("runio/SMX$$$.TMP"));

    ASSERT_EQ(::kill(batch, c.sig), 0);
    const int status = ws.Wait(batch, 120);
    ASSERT_NE(status, -1) << "semora-batch did not end\n" << ws.Stderr();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
    EXPECT_NE(ws.Stderr().find("the run was stopped by signal " + std::to_string(c.sig)), std::string::npos)
        << ws.Stderr();

    // Killed processes take a moment to go; none may be left in the end.
    EXPECT_TRUE(WaitFor([&] { return LiveMembers(group).empty(); }, 60)) << "left: " << LiveMembers(group).size();
    EXPECT_FALSE(ws.Exists("runio/SMX$$$.TMP"));
    for (pid_t p : LiveMembers(group))
        ::kill(p, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Signals, BatchRunInterrupt,
                         ::testing::Values(TSignalCase{"Term", SIGTERM, false}, TSignalCase{"Int", SIGINT, false},
                                           TSignalCase{"TermIgnoredByTheModel", SIGTERM, true},
                                           TSignalCase{"IntIgnoredByTheModel", SIGINT, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// Ctrl+C while the command still waits for another run's lock ends the wait, and the other
// run's lock and files stay as they were.
TEST(BatchRunInterrupt, ASignalEndsTheWaitForTheRunFolder)
{
    TBatchRunWorkspace ws(SlowModel(false));
    const std::string lockFile = ws.Find("runio/SMX$$$.LCK");
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const pid_t batch = ws.Start({"run"});
    TReaper reaper{batch, 0};
    ASSERT_TRUE(WaitFor([&] { return ws.Stderr().find("waiting...") != std::string::npos; }, 60)) << ws.Stderr();
    ASSERT_EQ(::kill(batch, SIGINT), 0);
    const int status = ws.Wait(batch, 20);
    ASSERT_NE(status, -1) << "semora-batch went on waiting\n" << ws.Stderr();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    EXPECT_FALSE(ws.Exists("model.pid"));
    ::close(fd);
}
