// Starting semora-batch as a user would, on Windows: input from NUL, output and errors into files.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <map>
#include <mutex>

#include "tests/batchrun/BatchRunWorkspace.h"

namespace {
// Maps each process id returned by Start to its process handle until Wait takes it; the mutex
// guards the map.
std::mutex g_mutex;
std::map<pid_t, HANDLE> g_started;

std::wstring Wide(const std::string& s)
{
    // The first call only measures the wide length n; the second converts into a buffer of that
    // size.
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

HANDLE Inheritable(const std::wstring& name, bool write)
{
    // The handle is made inheritable so the child, started with inheritance on, receives it;
    // writes create or truncate the file, reads need it to exist.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileW(name.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

pid_t TBatchRunWorkspace::Start(const std::vector<std::string>& args)
{
    // Plain arguments only (the tests' own): each in quotes, none holds a quote.
    std::wstring line = L"\"" + Wide(Program() + "semora-batch.exe") + L"\"";
    for (const std::string& a : args)
        line += L" \"" + Wide(a) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // Makes the child use the three handles set below as its standard streams.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = Inheritable(L"NUL", false);
    si.hStdOutput = Inheritable(Wide(dir.str() + "stdout.txt"), true);
    si.hStdError = Inheritable(Wide(dir.str() + "stderr.txt"), true);
    PROCESS_INFORMATION pi{};
    const std::wstring cwd = Wide(Program());
    // With no application name, the program is the quoted first token of line; line.data() is
    // passed writable because CreateProcessW may change the buffer.
    const BOOL ok = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, cwd.c_str(), &si, &pi);
    // The parent's copies are closed whether or not the start worked; a started child holds its
    // own.
    for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!ok) return -1;
    // Only the process handle is kept, for Wait.
    CloseHandle(pi.hThread);
    std::lock_guard lock(g_mutex);
    g_started[static_cast<pid_t>(pi.dwProcessId)] = pi.hProcess;
    return static_cast<pid_t>(pi.dwProcessId);
}

// The exit code as the status.
int TBatchRunWorkspace::Wait(pid_t pid, int timeoutSeconds)
{
    HANDLE h = nullptr;
    {
        std::lock_guard lock(g_mutex);
        const auto it = g_started.find(pid);
        // An id that Start did not return, or one already waited for, gives -1; erasing it means
        // each handle is waited on and closed once.
        if (it == g_started.end()) return -1;
        h = it->second;
        g_started.erase(it);
    }
    int status = -1;
    // The timeout is in milliseconds: 300 s gives 300000.
    if (WaitForSingleObject(h, static_cast<DWORD>(timeoutSeconds) * 1000) == WAIT_OBJECT_0) {
        DWORD code = 0;
        if (GetExitCodeProcess(h, &code)) status = static_cast<int>(code);
    } else {
        // The code 137 goes to the process only; a timeout still returns -1.
        TerminateProcess(h, 137);
        WaitForSingleObject(h, INFINITE);
    }
    CloseHandle(h);
    return status;
}

int TBatchRunWorkspace::Run(const std::vector<std::string>& args)
{
    const pid_t pid = Start(args);
    // Wait here already returns the exit code, so Run passes it on unchanged.
    return pid <= 0 ? -1 : Wait(pid);
}
