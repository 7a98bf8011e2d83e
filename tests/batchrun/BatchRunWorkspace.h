#pragma once
// A copy of the sample workspace with semora-batch in its program folder, and the program
// started there as a user starts it.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

class TBatchRunWorkspace {
public:
    // With the real model, or with a shell script in its place when stubModel is given; in the
    // temporary folder itself, or in its subfolder folder (UTF-8) when one is named.
    explicit TBatchRunWorkspace(const std::string& stubModel = "", const std::string& folder = "");

    std::string Program() const;
    // The file whatever its case, or the name as given when there is none.
    std::string Find(const std::string& relName) const;
    bool Exists(const std::string& relName) const;

    // Starts "semora-batch args..." in the program folder, input from /dev/null, output and
    // errors into files. Returns the process id.
    pid_t Start(const std::vector<std::string>& args);
    // Waits at most timeoutSeconds for it (then kills it); the raw wait status, -1 on timeout.
    int Wait(pid_t pid, int timeoutSeconds = 300);
    int Run(const std::vector<std::string>& args);  // Start and Wait; the exit code, -1 when it did not exit
    std::string Stdout() const;
    std::string Stderr() const;

    TTempDir dir;
    std::filesystem::path root;  // the workspace's folder: dir, or the subfolder named
};

// The processes of a process group that have not ended (zombies do not count).
std::vector<pid_t> LiveMembers(pid_t group);
