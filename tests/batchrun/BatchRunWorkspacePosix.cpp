// Starting semora-batch as a user would, on POSIX systems.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/batchrun/BatchRunWorkspace.h"

namespace fs = std::filesystem;
// Handed to posix_spawn so the child gets the test's own environment.
extern char** environ;

pid_t TBatchRunWorkspace::Start(const std::vector<std::string>& args)
{
    // argv[0] is a full path because posix_spawn, unlike posix_spawnp, does not search PATH.
    std::vector<std::string> all{Program() + "semora-batch"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Output and errors are truncated at each start, so Stdout and Stderr show only this run.
    posix_spawn_file_actions_addopen(&actions, 1, (dir.str() + "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir.str() + "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The child changes into the program folder before exec, so relative arguments such as
    // "../runio/DBCROP.smx" resolve from there; the absolute argv[0] is unaffected.
    posix_spawn_file_actions_addchdir_np(&actions, Program().c_str());
    pid_t pid = -1;
    // On failure pid is set to -1, whatever posix_spawn left in it.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int TBatchRunWorkspace::Wait(pid_t pid, int timeoutSeconds)
{
    int status = 0;
    // Polls every 50 ms, timeoutSeconds * 20 times: 300 s gives 6000 polls.
    for (int i = 0; i < timeoutSeconds * 20; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // The process is reaped after the kill, so no zombie is left, and the timeout still reports
    // -1.
    return -1;
}

int TBatchRunWorkspace::Run(const std::vector<std::string>& args)
{
    const pid_t pid = Start(args);
    if (pid <= 0) return -1;
    const int status = Wait(pid);
    // Only a normal exit gives a code; death by signal or a timeout gives -1.
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


std::vector<pid_t> LiveMembers(pid_t group)
{
    std::vector<pid_t> live;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        // Only numeric entries of /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(e.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // pid (comm) state ppid pgrp ...: the command may hold blanks and parentheses.
        const auto close = stat.rfind(')');
        // A process that ended between listing and reading leaves no usable line and is skipped.
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0, pgrp = 0;
        // Reads the three fields after the last parenthesis: "...) S 1 42" gives state 'S', ppid 1
        // and group 42.
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld", &state, &ppid, &pgrp) != 3) continue;
        // Z (zombie) and X (dead) are not counted as live.
        if (pgrp == group && state != 'Z' && state != 'X') live.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return live;
}
