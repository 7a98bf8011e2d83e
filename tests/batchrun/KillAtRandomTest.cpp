// kill -9 of the model or of merge at random moments: afterwards either the whole earlier
// output set or the whole new one is there, or every reader says that the set is incomplete.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "tests/batchrun/BatchRunWorkspace.h"

namespace fs = std::filesystem;
extern char** environ;

namespace {
using TSet = std::map<std::string, std::string>;  // file (relative to the workspace) -> content
const char* const OutputFiles[] = {"output/SMX.OUT", "output/SMX.PPS", "output/SMX.WPS", "output/SMX.SUM"};
constexpr int Kills = 30;

TSet ReadSet(const TBatchRunWorkspace& ws, bool withLog)
{
    TSet set;
    for (const char* f : OutputFiles)
        if (ws.Exists(f)) set[f] = ReadWholeFile(ws.Find(f));
    if (withLog && ws.Exists("runio/SMX.LOG")) set["runio/SMX.LOG"] = ReadWholeFile(ws.Find("runio/SMX.LOG"));
    return set;
}

// The earlier set back in place, and nothing that a killed writer left.
void PutSet(TBatchRunWorkspace& ws, const TSet& set)
{
    for (const char* folder : {"output", "runio"})
        for (const auto& e : fs::directory_iterator(ws.dir.path() / folder)) {
            const std::string name = e.path().filename().string();
            if (name[0] == '.' || name == "SMX.JNL" || name.rfind("SMX.", 0) == 0) fs::remove(e.path());
        }
    for (const auto& [file, text] : set)
        ws.dir.Write(file, text);
}

pid_t Start(const TBatchRunWorkspace& ws, std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, ws.Program().c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::chrono::microseconds RunOnce(const TBatchRunWorkspace& ws, const std::vector<std::string>& args)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Start(ws, args);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[0];
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

// True once the writer has begun the summary files (their temporary file is there), or has
// ended: the moments from then on are the ones in which a set is replaced.
bool WaitForSummaryWriting(const TBatchRunWorkspace& ws, pid_t pid)
{
    for (;;) {
        for (const auto& e : fs::directory_iterator(ws.dir.path() / "output"))
            if (e.path().filename().string().rfind(".SMX.PPS", 0) == 0) return true;
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid)
            return false;
    }
}

// Kills the program at Kills moments, half spread over a little more than its run time, half
// within a few milliseconds after it began to write the summary files, and checks what every
// kill left. Returns how many kills left a journal, the earlier and the new set.
std::string KillAtRandom(TBatchRunWorkspace& ws, const std::vector<std::string>& args, const TSet& earlier,
                         const TSet& newer, std::chrono::microseconds runTime, bool withLog)
{
    std::mt19937 random(20261213);
    std::uniform_int_distribution<long> anyMoment(0, runTime.count() * 13 / 10);
    std::uniform_int_distribution<long> commitMoment(0, 3000);
    int journals = 0, earlierSets = 0, newSets = 0;
    for (int k = 0; k < Kills; ++k) {
        PutSet(ws, earlier);
        const bool inCommit = k % 2 == 1;
        const long at = inCommit ? commitMoment(random) : anyMoment(random);
        SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(at) + " us" +
                     (inCommit ? " from the summaries' start" : ""));
        const pid_t pid = Start(ws, args);
        EXPECT_GT(pid, 0);
        if (inCommit) WaitForSummaryWriting(ws, pid);
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        if (ws.Exists("output/SMX.JNL")) {
            ++journals;
            EXPECT_EQ(ws.Run({"results", "--check"}), 1);
            EXPECT_NE(ws.Stderr().find("The output is incomplete"), std::string::npos) << ws.Stderr();
            EXPECT_NE(ws.Stderr().find(ws.dir.str() + "output/SMX.OUT"), std::string::npos) << ws.Stderr();
            continue;
        }
        const TSet now = ReadSet(ws, withLog);
        EXPECT_TRUE(now == earlier || now == newer) << "a mixed output set";
        // The working run options are the new session's: its set must check whole.
        if (now == newer) {
            EXPECT_EQ(ws.Run({"results", "--check"}), 0) << ws.Stderr();
        }
        earlierSets += now == earlier;
        newSets += now == newer;
    }
    return std::to_string(journals) + " journal(s), " + std::to_string(earlierSets) + " earlier set(s), " +
           std::to_string(newSets) + " new set(s)";
}
}  // namespace

TEST(KillAtRandom, TheModelKilledAtAnyMomentLeavesOneWholeOutputSet)
{
    TBatchRunWorkspace ws;
    ASSERT_EQ(ws.Run({"run"}), 0) << ws.Stderr();
    const TSet earlier = ReadSet(ws, false);
    ASSERT_EQ(ws.Run({"write", "../runio/SJBEET.smx"}), 0) << ws.Stderr();
    const std::vector<std::string> model{ws.Program() + "semora"};
    const auto runTime = RunOnce(ws, model);
    const TSet newer = ReadSet(ws, false);
    ASSERT_NE(earlier, newer);
    std::cout << "the kills left " << KillAtRandom(ws, model, earlier, newer, runTime, false) << '\n';
}

TEST(KillAtRandom, MergeKilledAtAnyMomentLeavesOneWholeOutputSet)
{
    TBatchRunWorkspace ws;
    ASSERT_EQ(ws.Run({"run"}), 0) << ws.Stderr();
    const TSet earlier = ReadSet(ws, true);
    const std::string parts = ws.dir.str() + "parts/";
    ASSERT_EQ(ws.Run({"split", "../runio/SJBEET.smx", "--parts", "2", "--dir", parts}), 0) << ws.Stderr();
    for (int p = 0; p < 2; ++p)
        ASSERT_EQ(std::system(("'" + parts + "run-part.sh' " + std::to_string(p) + " >/dev/null").c_str()), 0);
    const std::vector<std::string> merge{ws.Program() + "semora-batch", "merge", parts};
    const auto runTime = RunOnce(ws, merge);
    const TSet newer = ReadSet(ws, true);
    ASSERT_NE(earlier, newer);
    std::cout << "the kills left " << KillAtRandom(ws, merge, earlier, newer, runTime, true) << '\n';
}
