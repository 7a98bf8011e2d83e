/*
 * The Windows side of the test platform layer. FIFOs, endless devices, the watchdog,
 * case-sensitive names, denied owners and the superuser are all reported as absent. Cores are
 * bound through the process affinity mask, whose full value is saved in g_all for RestoreCores.
 * Programs run through cmd via _popen.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <bit>
#include <cstdint>
#include <cstdio>

#include "tests/support/TestPlatform.h"

bool MakeFifo(const std::filesystem::path&) { return false; }
bool MakeEndlessDevice(const std::filesystem::path&) { return false; }
bool HasSpecialFiles() { return false; }
void Watchdog(unsigned) {}
bool CaseSensitiveNames() { return false; }
bool OwnerCanBeDenied() { return false; }
bool RunningAsRoot() { return false; }

namespace {
DWORD_PTR g_all = 0;
}

bool BindToOneCore(unsigned& all)
{
    DWORD_PTR system = 0;
    // A zero mask is refused, since no core could be chosen from it.
    if (!GetProcessAffinityMask(GetCurrentProcess(), &g_all, &system) || g_all == 0) return false;
    all = static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(g_all)));
    // Adding 1 to the complement keeps only the lowest set bit. For example, 0b1100 gives ~0b1100
    // + 1 = ...0100, and 0b1100 & ...0100 = 0b0100.
    const DWORD_PTR one = g_all & (~g_all + 1);  // the lowest core of the set
    return SetProcessAffinityMask(GetCurrentProcess(), one) != 0;
}

int SetUmask(int) { return -1; }

int RunProgramIn(const std::string& dir, const std::string& program, const std::string& args, std::string& out)
{
    // cmd's own quoting: the whole line in quotes once more, so that quoted names survive /c.
    const std::string cmd = "\"cd /d \"" + dir + "\" && \"" + program + "\" " + args + " 2>NUL\"";
    // Binary mode keeps the program's "\r\n" line ends in out.
    FILE* p = ::_popen(cmd.c_str(), "rb");
    if (!p) return -1;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    // The status from _pclose is returned as the exit code, and -1 is returned when the pipe could
    // not be opened.
    return ::_pclose(p);
}

void RestoreCores() { SetProcessAffinityMask(GetCurrentProcess(), g_all); }
