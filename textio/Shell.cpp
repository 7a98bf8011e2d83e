#include "textio/Shell.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "textio/Dialogs.h"
#include "textio/FileUtils.h"
#include "textio/LockFile.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"

extern char** environ;

namespace {
constexpr std::size_t MaxShellString = 250;

int ShellCode(int err)
{
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case ENOEXEC: return 11;
    default: return 31;
    }
}

std::vector<std::string> SplitParams(const std::string& params)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : params) {
        if (c == ' ') {
            if (!cur.empty()) out.push_back(std::move(cur)), cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

std::vector<pid_t>& Started()
{
    static std::vector<pid_t> pids;
    return pids;
}

// Reaps our own detached children that have ended, so they leave no zombies behind.
void ReapEnded()
{
    auto& pids = Started();
    std::erase_if(pids, [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; });
}

// Our environment without a lock named to us, and with lockFd named when it is handed on.
std::vector<std::string> ChildEnvironment(int lockFd)
{
    const std::string name = std::string(dx::RunLockFdVariable) + "=";
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::string_view(*e).substr(0, name.size()) != name) env.emplace_back(*e);
    if (lockFd >= 0) env.push_back(name + std::to_string(lockFd));
    return env;
}

// Starts argv detached: its own session, input from /dev/null, in dir when not empty.
int SpawnDetached(std::vector<std::string> args, bool searchPath, const std::string& dir, pid_t* pid,
                  bool hidden = false, int lockFd = -1)
{
    ReapEnded();
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = ChildEnvironment(lockFd);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A hidden start has no window to write to: nothing reaches the caller's terminal.
    if (hidden) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    // A descriptor duplicated onto itself loses its close-on-exec flag in the child only.
    if (lockFd >= 0) posix_spawn_file_actions_adddup2(&actions, lockFd, lockFd);
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Signals that the caller ignores or blocks (as a program started in the background does)
    // must still stop the child when they are passed on to it.
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t child = 0;
    const int rc = searchPath ? posix_spawnp(&child, argv[0], &actions, &attr, argv.data(), envp.data())
                              : posix_spawn(&child, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return ShellCode(rc);
    Started().push_back(child);
    if (pid) *pid = child;
    return 42;
}
}  // namespace

int ExecuteShell(const std::string& fileName, const std::string& params, const std::string& defaultDir,
                 int showCmd, pid_t* pid, int lockFd)
{
    if (fileName.size() > MaxShellString)
        throw std::runtime_error(Format("FileName too long (max. %d chars): %s", 250, fileName.c_str()));
    if (params.size() > MaxShellString)
        throw std::runtime_error(Format("Params too long (max. %d chars): %s", 250, params.c_str()));
    if (defaultDir.size() > MaxShellString)
        throw std::runtime_error(Format("DefaultDir too long (max. %d chars): %s", 250, defaultDir.c_str()));
    // A name with a directory is taken from the caller's directory, as a shell would.
    std::string program = fileName;
    const bool hasDir = fileName.find('/') != std::string::npos;
    if (hasDir) {
        program = dx::ResolveCase(fileName).string();
        std::error_code ec;
        const auto abs = std::filesystem::absolute(program, ec);
        if (!ec) program = abs.string();
    }
    std::vector<std::string> args;
    struct stat st {};
    if (hasDir) {
        if (::stat(program.c_str(), &st) != 0) return ShellCode(errno);
        if (S_ISDIR(st.st_mode)) return ShellCode(EACCES);
        if (::access(program.c_str(), X_OK) != 0) args.push_back("/bin/sh");
    }
    args.push_back(program);
    for (auto& p : SplitParams(params)) args.push_back(std::move(p));
    return SpawnDetached(std::move(args), !hasDir, defaultDir, pid, showCmd == SW_HIDE, lockFd);
}

bool ExecuteFile(const std::string& fileName, const std::string& params, const std::string& defaultDir, pid_t* pid,
                 int showCmd, int lockFd)
{
    std::string dir = defaultDir.empty() ? dx::ExtractFilePath(fileName) : defaultDir;
    RemoveTrailingBackslash(dir);
    return ExecuteShell(fileName, params, dir, showCmd, pid, lockFd) > 32;
}

void OpenDocument(const std::string& fileName)
{
    int result = 2;
    const bool isUrl = fileName.find("://") != std::string::npos;
    if (isUrl || dx::FileExists(fileName)) {
        const std::string target = isUrl ? fileName : dx::ResolveCase(fileName).string();
        // xdg-open takes the name as one argument, blanks included.
        result = SpawnDetached({"xdg-open", target}, true, "", nullptr);
    }
    if (result <= 32) ShowError(Format("Error executing %s (errorcode %d)", fileName.c_str(), result));
}

bool ProcessRunning(pid_t pid)
{
    if (pid <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid) {
        std::erase(Started(), pid);
        return false;
    }
    // Not our child (or already reaped): ask the system whether it exists.
    return ::kill(pid, 0) == 0;
}
