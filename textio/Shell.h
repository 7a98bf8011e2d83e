#pragma once
// Starting programs and documents.
#include <sys/types.h>

#include <string>

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_HIDE = 0;
// In a console window of its own where the system gives one (Windows); else as SW_SHOWNORMAL.
constexpr int SW_SHOW = 5;

// Starts fileName detached (its own session, input from /dev/null) in defaultDir (the current
// directory when empty), with params split at blanks. A script that is not executable is run
// by /bin/sh. Returns a value above 32 on success and 32 or less on failure (2: not found,
// 5: access denied, 11: bad format, 31: other). Throws std::runtime_error when a string is
// longer than 250 characters. The started process is stored in *pid when pid is given.
// SW_HIDE sends its output to /dev/null; otherwise it writes where the caller does.
// lockFd, when not -1, is a run folder lock that the started process and its children inherit
// (named to them by dx::RunLockFdVariable); no other descriptor of ours reaches them.
int ExecuteShell(const std::string& fileName, const std::string& params, const std::string& defaultDir,
                 int showCmd, pid_t* pid = nullptr, int lockFd = -1);
// Uses the directory of fileName when defaultDir is empty; true when the start succeeded.
bool ExecuteFile(const std::string& fileName, const std::string& params, const std::string& defaultDir,
                 pid_t* pid = nullptr, int showCmd = SW_SHOWNORMAL, int lockFd = -1);
// Opens a document with the desktop's opener (xdg-open); an error box when that fails.
void OpenDocument(const std::string& fileName);
// True while a process started here is still running (it is reaped once it has ended).
bool ProcessRunning(pid_t pid);
