/*
 * Starts programs and documents and reports each outcome as a small integer code, where a value
 * above 32 means success. ExecuteShell checks the lengths of its inputs and makes a name with a
 * directory absolute. It then builds an argument list from the blank-separated parameters and
 * hands it to SpawnDetached, which fills a plat::TSpawn and maps any errno from plat::Spawn
 * through ShellCode. ExecuteFile and OpenDocument are built on these calls, and ProcessRunning
 * asks the platform layer about a started pid.
 */
#include "textio/Shell.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "textio/Dialogs.h"
#include "textio/FileUtils.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/StrUtils.h"

namespace {
constexpr std::size_t MaxShellString = 250;

// Every errno maps to a code of 32 or less, so callers testing for a value above 32 see failure:
// ENOENT gives 2, and unlisted values give 31.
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

// Splits on single blanks, so runs of blanks give no empty arguments. Quotes are not honoured: -a
// "x y" gives -a, "x and y".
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

// Starts args detached: its own session or job, input from the null device, in dir when not empty.
int SpawnDetached(std::vector<std::string> args, bool searchPath, const std::string& dir, pid_t* pid,
                  bool hidden = false, int lockFd = -1, bool newConsole = false)
{
    plat::TSpawn what;
    what.Args = std::move(args);
    what.SearchPath = searchPath;
    what.Dir = dir;
    what.Hidden = hidden;
    what.LockFd = lockFd;
    what.NewConsole = newConsole;
    int child = 0;
    if (const int rc = plat::Spawn(what, child); rc != 0) return ShellCode(rc);
    if (pid) *pid = static_cast<pid_t>(child);
    // 42 is above 32, so it reads as success.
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
    // Only '/' marks a name as having a directory; a bare name is searched for by the platform.
    const bool hasDir = fileName.find('/') != std::string::npos;
    if (hasDir) {
        program = plat::PathText(dx::ResolveCase(fileName));
        std::error_code ec;
        const auto abs = std::filesystem::absolute(plat::PathOf(program), ec);
        if (!ec) program = plat::PathText(abs);
    }
    std::vector<std::string> args;
    plat::TFileStat st;
    if (hasDir) {
        // A missing program gives 2 and a directory gives 5, both before anything starts.
        if (const int err = plat::Stat(plat::PathOf(program), st); err != 0) return ShellCode(err);
        if (st.Directory) return ShellCode(EACCES);
        if (!plat::Executable(plat::PathOf(program))) args.push_back("/bin/sh");
    }
    args.push_back(program);
    for (auto& p : SplitParams(params)) args.push_back(std::move(p));
    // SW_HIDE sends the output to the null device and SW_SHOW asks for a new console.
    return SpawnDetached(std::move(args), !hasDir, defaultDir, pid, showCmd == SW_HIDE, lockFd, showCmd == SW_SHOW);
}

bool ExecuteFile(const std::string& fileName, const std::string& params, const std::string& defaultDir, pid_t* pid,
                 int showCmd, int lockFd)
{
    // Without a default directory, the program's own directory is used.
    std::string dir = defaultDir.empty() ? dx::ExtractFilePath(fileName) : defaultDir;
    RemoveTrailingBackslash(dir);
    return ExecuteShell(fileName, params, dir, showCmd, pid, lockFd) > 32;
}

void OpenDocument(const std::string& fileName)
{
    // Starts at 2, so a local file that does not exist is reported as code 2.
    int result = 2;
    const bool isUrl = fileName.find("://") != std::string::npos;
    if (isUrl || dx::FileExists(fileName)) {
        const std::string target = isUrl ? fileName : plat::PathText(dx::ResolveCase(fileName));
        result = plat::OpenWithDesktop(target);
        if (result < 0) {
            // xdg-open takes the name as one argument, blanks included.
            result = SpawnDetached({"xdg-open", target}, true, "", nullptr);
        }
    }
    // ShowError is shown for any result of 32 or less.
    if (result <= 32) ShowError(Format("Error executing %s (errorcode %d)", fileName.c_str(), result));
}

bool ProcessRunning(pid_t pid) { return plat::ChildRunning(static_cast<int>(pid)); }
