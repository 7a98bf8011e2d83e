/*
 * The POSIX side of the test platform layer. The FIFO and device helpers use mkfifo and a symlink
 * to /dev/zero. The watchdog is alarm, whose signal ends the process by default. BindToOneCore
 * saves the full CPU affinity set in g_all for RestoreCores to reinstate, so the calls must come
 * in that order. RunProgramIn runs a shell command through popen and collects its output.
 */
#include <sched.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/TestPlatform.h"

bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

bool MakeEndlessDevice(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::create_symlink("/dev/zero", path, ec);
    return !ec;
}

bool HasSpecialFiles() { return true; }
void Watchdog(unsigned seconds) { ::alarm(seconds); }
bool CaseSensitiveNames() { return true; }
bool OwnerCanBeDenied() { return true; }
bool RunningAsRoot() { return ::geteuid() == 0; }

namespace {
// The process's affinity set before binding, which BindToOneCore fills and RestoreCores reads.
cpu_set_t g_all;
}

bool BindToOneCore(unsigned& all)
{
    if (::sched_getaffinity(0, sizeof g_all, &g_all) != 0) return false;
    // A successful sched_getaffinity gives at least one CPU, so the search for the lowest one
    // stops.
    int first = 0;
    while (!CPU_ISSET(first, &g_all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    all = static_cast<unsigned>(CPU_COUNT(&g_all));
    return ::sched_setaffinity(0, sizeof one, &one) == 0;
}

int SetUmask(int mask) { return static_cast<int>(::umask(static_cast<mode_t>(mask))); }

int RunProgramIn(const std::string& dir, const std::string& program, const std::string& args, std::string& out)
{
    // dir is put in single quotes so blanks in it survive the shell. Standard error goes to
    // /dev/null so that only standard output reaches out.
    const std::string cmd = "cd '" + dir + "' && " + program + " " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    // Output is appended to out in chunks until end of file, and out is not cleared first.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    const int status = ::pclose(p);
    // A program killed by a signal has no exit code and counts as -1, like one that could not be
    // run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RestoreCores() { ::sched_setaffinity(0, sizeof g_all, &g_all); }
