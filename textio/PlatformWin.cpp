// The platform layer on Windows (built with mingw-w64).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <locale.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "textio/LockFile.h"
#include "textio/Platform.h"

namespace plat {

namespace {
// The program's UTF-8 text as the system's wide text. Text that is not UTF-8 (a file written in
// the system's code page) is read as the system did before.
std::wstring Wide(std::string_view s)
{
    if (s.empty()) return {};
    const int size = static_cast<int>(s.size());
    // A strict UTF-8 sizing pass: MB_ERR_INVALID_CHARS makes any malformed byte yield 0, which
    // selects the ANSI code page below; for valid UTF-8 this count already sizes the buffer.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), size, nullptr, 0);
    const UINT page = n > 0 ? CP_UTF8 : CP_ACP;
    if (n <= 0) n = MultiByteToWideChar(page, 0, s.data(), size, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    // Both calls use the same page and flags 0, so this writes exactly n wide characters; the
    // explicit length means no terminator is counted.
    MultiByteToWideChar(page, 0, s.data(), size, w.data(), n);
    return w;
}

std::string Utf8(const wchar_t* w, std::size_t len)
{
    if (len == 0) return {};
    // A sizing pass and then a filling pass; because the length is explicit, the result carries no
    // trailing NUL.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, static_cast<int>(len), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, static_cast<int>(len), s.data(), n, nullptr, nullptr);
    return s;
}

// Maps the Win32 codes this file meets to errno values for callers that test errno; a sharing
// violation counts as denied access, and every other code becomes EINVAL.
int ErrnoOf(DWORD err)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT: return ENOEXEC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EINVAL;
    }
}

// _get_osfhandle yields INVALID_HANDLE_VALUE for a descriptor that is not open, which is what the
// callers compare against.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }
}  // namespace

int Open(const std::filesystem::path& path, int how, int mode)
{
    // _O_NOINHERIT keeps the descriptor out of processes started by Spawn, which asks
    // CreateProcessW to inherit every inheritable handle.
    int flags = _O_BINARY | _O_NOINHERIT;
    // Only the bits under OpenReadWrite choose the access: OpenWrite gives write-only,
    // OpenReadWrite gives read-write, and anything else is read-only.
    switch (how & OpenReadWrite) {
    case OpenWrite: flags |= _O_WRONLY; break;
    case OpenReadWrite: flags |= _O_RDWR; break;
    default: flags |= _O_RDONLY; break;
    }
    if (how & OpenCreate) flags |= _O_CREAT;
    if (how & OpenExclusive) flags |= _O_EXCL;
    // No FIFOs to wait for and no symbolic links to follow by accident here.
    const int pmode = (mode & 0200) ? (_S_IREAD | _S_IWRITE) : _S_IREAD;
    if (path == NullDevice()) return ::_wopen(L"NUL", flags, pmode);
    return ::_wopen(path.c_str(), flags, pmode);
}

long long Read(int fd, void* buf, std::size_t size)
{
    // _read takes an unsigned count, so at most 1 GiB is asked for per call; a 3 GiB request reads
    // 1 GiB, and callers loop on the count returned.
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
    return ::_read(fd, buf, chunk);
}

long long Write(int fd, const void* buf, std::size_t size)
{
    // Capped like Read; a short count tells the caller to write the rest.
    const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
    return ::_write(fd, buf, chunk);
}

int Close(int fd) { return ::_close(fd); }
// _commit flushes the file's buffers to disk and returns 0, or -1 with errno.
int Sync(int fd) { return ::_commit(fd); }
// These are no-ops here: descriptors from Open are never non-blocking, and there is no group
// permission to grant.
void SetBlocking(int) {}
void AllowGroup(int, int) {}
const char* NullDevice() { return "NUL"; }
int Dup(int fd) { return ::_dup(fd); }
int Dup2(int from, int to) { return ::_dup2(from, to); }

namespace {
void Fill(const struct _stat64& s, TFileStat& st)
{
    // Reduces the CRT stat to the four fields callers use; OwnerWritable follows the CRT's
    // _S_IWRITE bit.
    st.Regular = (s.st_mode & _S_IFMT) == _S_IFREG;
    st.Directory = (s.st_mode & _S_IFMT) == _S_IFDIR;
    st.OwnerWritable = (s.st_mode & _S_IWRITE) != 0;
    st.Size = static_cast<std::uint64_t>(s.st_size);
}
}  // namespace

// Returns 0, or the errno value itself rather than -1.
int Stat(const std::filesystem::path& path, TFileStat& st)
{
    struct _stat64 s {};
    // _wstat64 refuses a folder name with a trailing separator; the folder is meant.
    std::wstring name = path.native();
    // Strips trailing separators unless one follows a drive colon: "C:\data\" becomes "C:\data",
    // while "C:\" stays, since "C:" alone means that drive's current directory.
    while (name.size() > 1 && (name.back() == L'/' || name.back() == L'\\') && name[name.size() - 2] != L':')
        name.pop_back();
    if (::_wstat64(name.c_str(), &s) != 0) return errno;
    Fill(s, st);
    return 0;
}

int StatFd(int fd, TFileStat& st)
{
    struct _stat64 s {};
    if (::_fstat64(fd, &s) != 0) return errno;
    Fill(s, st);
    return 0;
}

// Windows decides by the name's extension what starts a file; there is no execute bit.
bool Executable(const std::filesystem::path& path)
{
    TFileStat st;
    // Any existing regular file counts; a folder or a path that cannot be examined gives false.
    return Stat(path, st) == 0 && st.Regular;
}

// The offset is absolute from the start and passed in 64 bits, so offsets past 2 GiB work.
int SeekFile(std::FILE* f, std::uint64_t offset) { return ::_fseeki64(f, static_cast<__int64>(offset), SEEK_SET); }
// "rb" keeps the CRT from translating line endings in the stream.
std::FILE* OpenStream(int fd) { return ::_fdopen(fd, "rb"); }
int StreamFd(std::FILE* f) { return ::_fileno(f); }

namespace {
// Builds a volume and file-index pair from an open handle, or a default TFileId on failure. For
// example, serial 0x1234 with index high 2 and low 5 gives {0x2469, 0x200000005}.
TFileId IdOfHandle(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) return {};
    // The serial number alone may be 0; the 1 keeps a real id from looking unknown.
    return {(static_cast<std::uint64_t>(info.dwVolumeSerialNumber) << 1) | 1,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}
}  // namespace

TFileId FileIdOf(int fd) { return IdOfHandle(HandleOf(fd)); }

TFileId FileIdOf(const std::filesystem::path& path)
{
    // Backup semantics open folders too; nothing is read or locked.
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A path that cannot be opened has no id; the handle is closed as soon as its id is read.
    if (h == INVALID_HANDLE_VALUE) return {};
    const TFileId id = IdOfHandle(h);
    CloseHandle(h);
    return id;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const TFileId ia = FileIdOf(a);
    // Two paths that both fail to open would both give the default id, so the first id must be
    // known before equality counts.
    return ia.Known() && ia == FileIdOf(b);
}

// Returns 1 when the lock is taken, 0 when another holder has it, and -1 with errno otherwise. The
// lock covers one byte at offset 0, since the OVERLAPPED offsets are zero, and lasts until the
// handle closes.
int TryLock(int fd)
{
    HANDLE h = HandleOf(fd);
    if (h == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    OVERLAPPED ov{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) return 1;
    const DWORD err = GetLastError();
    // A pending result is treated the same as a lock held elsewhere.
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING) return 0;
    errno = ErrnoOf(err);
    return -1;
}

// The handle's value: a started process inherits it under the same value.
std::string HandOnText(int fd)
{
    // Printed as an unsigned decimal number, the only form HandedOnFd accepts back.
    return std::to_string(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(HandleOf(fd))));
}

int HandedOnFd(const std::string& text)
{
    // At most 19 digits are accepted, so std::stoull cannot overflow: any 19-digit number is below
    // 2^64.
    if (text.empty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    static std::mutex mutex;
    static std::map<std::string, int> taken;  // one descriptor per handle, however often asked
    std::lock_guard lock(mutex);
    // Returning the cached descriptor stops one handle from being wrapped by two descriptors,
    // where closing either would close the handle under the other.
    if (auto it = taken.find(text); it != taken.end()) return it->second;
    HANDLE h = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(text)));
    // Only a disk file handle is wrapped, which turns away pipes, consoles and numbers that are
    // not handles.
    if (GetFileType(h) != FILE_TYPE_DISK) return -1;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    // Only successes are cached, so a failed attempt is tried again on the next call.
    if (fd >= 0) taken[text] = fd;
    return fd;
}

// A lock of another process cannot be taken again here; the process that started this one
// keeps it, and its job ends this process should it end first.
bool HoldsHandedOnLock(int fd) { return fd >= 0 && HandleOf(fd) != INVALID_HANDLE_VALUE; }

int CurrentPid() { return static_cast<int>(GetCurrentProcessId()); }

bool ProcessAlive(int pid)
{
    // Zero and negative ids never count as alive.
    if (pid <= 0) return false;
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // Access denied means a process with that id exists but cannot be opened by this one, so it
    // counts as alive; any other failure means there is no such process.
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    // A zero timeout only polls: WAIT_TIMEOUT means the handle is not yet signalled, so the
    // process has not exited.
    const bool alive = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return alive;
}

namespace {
// A started process: its handle and the job that holds it and everything it starts.
struct TChild {
    HANDLE Process = nullptr;
    // Null when the process could not be placed in a job; the functions below then act on Process
    // alone.
    HANDLE Job = nullptr;
};
// Guards g_children; every lookup, insert and erase takes it.
std::mutex g_childMutex;
std::map<int, TChild> g_children;

// Copies the entry out, so callers use the handles after the lock is released.
bool FindChild(int pid, TChild& child)
{
    std::lock_guard lock(g_childMutex);
    const auto it = g_children.find(pid);
    if (it == g_children.end()) return false;
    child = it->second;
    return true;
}

// Closes both handles and drops the entry; an unknown pid is ignored.
void ForgetChild(int pid)
{
    std::lock_guard lock(g_childMutex);
    const auto it = g_children.find(pid);
    if (it == g_children.end()) return;
    CloseHandle(it->second.Process);
    // Closing the job's last handle ends whatever still runs in it.
    if (it->second.Job) CloseHandle(it->second.Job);
    g_children.erase(it);
}

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring QuoteArgument(const std::wstring& a)
{
    // Text that is not empty and has no blank, tab or quote passes unchanged; an empty argument
    // becomes "" so it is not lost.
    if (!a.empty() && a.find_first_of(L" \t\"") == std::wstring::npos) return a;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : a) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote. There they are doubled and one more escapes the
        // quote, so say "hi" becomes "say \"hi\"". Elsewhere they are copied once, so c:\x y
        // becomes "c:\x y".
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

bool IsBatchFile(const std::string& name)
{
    // Lowercases ASCII only, so RUN.BAT and x.Cmd both count as batch files.
    const std::string ext = PathText(PathOf(name).extension());
    std::string lower = ext;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower == ".bat" || lower == ".cmd";
}

// The environment block: ours, without a lock named to us, and with the handed-on one.
std::wstring ChildEnvironment(int lockFd)
{
    // The name is matched together with its '=', so a longer name that merely begins with it is
    // kept.
    const std::wstring name = Wide(std::string(dx::RunLockFdVariable) + "=");
    std::wstring block;
    if (wchar_t* env = GetEnvironmentStringsW()) {
        for (const wchar_t* e = env; *e; e += wcslen(e) + 1) {
            const std::wstring entry(e);
            // Names are compared without regard to case, as Windows treats environment names.
            if (_wcsnicmp(entry.c_str(), name.c_str(), name.size()) == 0) continue;
            block += entry;
            block += L'\0';
        }
        FreeEnvironmentStringsW(env);
    }
    if (lockFd >= 0) {
        block += name + Wide(HandOnText(lockFd));
        block += L'\0';
    }
    // Each entry ends in its own NUL; this extra one ends the whole block.
    block += L'\0';
    return block;
}

// Returns an inheritable duplicate that the caller must close, or null for a null or invalid
// source or a failed duplication; the original keeps its own inheritance.
HANDLE Inheritable(HANDLE h)
{
    HANDLE copy = nullptr;
    if (h && h != INVALID_HANDLE_VALUE &&
        DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return copy;
    return nullptr;
}

// Made inheritable through the security attributes; returns null on failure rather than
// INVALID_HANDLE_VALUE.
HANDLE OpenNul(bool write)
{
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE h = CreateFileW(L"NUL", write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                           OPEN_EXISTING, 0, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}
}  // namespace

// Starts what.Args and returns 0 with pid set, or an errno value. The process is created
// suspended, put in a kill-on-close job, then resumed, so nothing it starts can run outside the
// job. Its process handle and job are kept in g_children for the functions below.
int Spawn(const TSpawn& what, int& pid)
{
    if (what.Args.empty()) return ENOENT;
    std::wstring commandLine;
    std::wstring application;
    if (IsBatchFile(what.Args[0])) {
        // A batch file runs in cmd; /s keeps the quotes around the whole command as they are.
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        application = std::wstring(system) + L"\\cmd.exe";
        std::wstring inner;
        for (const std::string& a : what.Args)
            inner += (inner.empty() ? L"" : L" ") + QuoteArgument(Wide(a));
        // /d skips AutoRun commands; with /s, cmd strips only the outer pair of quotes and runs
        // the rest as written.
        commandLine = L"cmd.exe /d /s /c \"" + inner + L"\"";
    } else {
        for (const std::string& a : what.Args)
            commandLine += (commandLine.empty() ? L"" : L" ") + QuoteArgument(Wide(a));
        // With SearchPath unset, the program is named explicitly so CreateProcessW does not search
        // for it. With it set, the application stays empty and the first word of the command line
        // is searched for.
        if (!what.SearchPath) application = PathOf(what.Args[0]).make_preferred().native();
    }

    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job) return ErrnoOf(GetLastError());
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Should this process end without stopping the run, the run ends with it (the lock goes too).
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    // Input comes from NUL. A hidden run writes its output to NUL, with standard error as a second
    // handle to it; otherwise the child gets duplicates of this process's own handles.
    HANDLE in = OpenNul(false);
    HANDLE out = what.Hidden ? OpenNul(true) : Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    HANDLE err = what.Hidden ? Inheritable(out) : Inheritable(GetStdHandle(STD_ERROR_HANDLE));
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    HANDLE lock = what.LockFd >= 0 ? HandleOf(what.LockFd) : nullptr;
    // The lock handle is inheritable only for the CreateProcessW call and is reset right after it,
    // so later children do not receive it.
    if (lock) SetHandleInformation(lock, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    std::wstring env = ChildEnvironment(what.LockFd);
    std::wstring dir = what.Dir.empty() ? std::wstring() : PathOf(what.Dir).make_preferred().native();
    // A new process group: the console's Ctrl+C reaches this program, which ends the job.
    DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP;
    if (what.NewConsole) flags |= CREATE_NEW_CONSOLE;
    PROCESS_INFORMATION pi{};
    const BOOL ok = CreateProcessW(application.empty() ? nullptr : application.c_str(), commandLine.data(), nullptr,
                                   nullptr, TRUE, flags, env.data(), dir.empty() ? nullptr : dir.c_str(), &si, &pi);
    // Read at once, before SetHandleInformation and CloseHandle can replace the last error.
    const DWORD startError = GetLastError();
    if (lock) SetHandleInformation(lock, HANDLE_FLAG_INHERIT, 0);
    // The child holds its own copies, so these are closed whether or not the start succeeded.
    for (HANDLE h : {in, out, err})
        if (h) CloseHandle(h);
    if (!ok) {
        CloseHandle(job);
        return ErrnoOf(startError);
    }
    if (!AssignProcessToJobObject(job, pi.hProcess)) {
        // Where jobs cannot nest the process still runs, followed by its handle alone.
        CloseHandle(job);
        job = nullptr;
    }
    // Resumed only now, once the job is settled.
    ResumeThread(pi.hThread);
    CloseHandle(pi.hThread);
    pid = static_cast<int>(pi.dwProcessId);
    std::lock_guard guard(g_childMutex);
    g_children[pid] = {pi.hProcess, job};
    return 0;
}

bool ChildRunning(int pid)
{
    if (pid <= 0) return false;
    TChild child;
    // A pid not started here is asked of the system; a known child that has exited is forgotten,
    // which releases its handles and its job.
    if (!FindChild(pid, child)) return ProcessAlive(pid);
    if (WaitForSingleObject(child.Process, 0) == WAIT_TIMEOUT) return true;
    ForgetChild(pid);
    return false;
}

bool ChildEnded(int pid)
{
    TChild child;
    // Does not forget the child, so a later ChildRunning or KillChildGroup still finds it.
    if (!FindChild(pid, child)) return !ProcessAlive(pid);
    return WaitForSingleObject(child.Process, 0) != WAIT_TIMEOUT;
}

// Windows has no signals to pass on: the job ends, the script and the model with it.
void InterruptChildGroup(int pid, int sig)
{
    TChild child;
    if (!FindChild(pid, child)) return;
    // The exit code follows the shell convention of 128 plus the signal, so signal 2 gives 130.
    if (child.Job)
        TerminateJobObject(child.Job, static_cast<UINT>(128 + sig));
    else
        TerminateProcess(child.Process, static_cast<UINT>(128 + sig));
}

void KillChildGroup(int pid)
{
    TChild child;
    if (!FindChild(pid, child)) return;
    // 137 is 128 plus 9. The call waits without limit for the exit before forgetting the child.
    if (child.Job)
        TerminateJobObject(child.Job, 137);
    else
        TerminateProcess(child.Process, 137);
    WaitForSingleObject(child.Process, INFINITE);
    ForgetChild(pid);
}

int OpenWithDesktop(const std::string& target)
{
    // ShellExecuteW returns a value above 32 on success and an error code of 32 or less otherwise;
    // the value is passed on as an int.
    const auto r = reinterpret_cast<std::intptr_t>(
        ShellExecuteW(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return static_cast<int>(r);
}

bool HasProcessGroups() { return false; }

namespace {
void (*g_handler)(int) = nullptr;

// Runs on a thread the system starts for the event. g_handler is read once, so a concurrent
// RestoreInterrupts cannot null it between the test and the call. TRUE marks the event handled so
// the default handler does not end the process, and FALSE passes it on.
BOOL WINAPI OnConsoleEvent(DWORD type)
{
    void (*handler)(int) = g_handler;
    if (!handler) return FALSE;
    // SIGINT for Ctrl+C and Ctrl+Break; the console's closing and the system's end as SIGTERM.
    handler(type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT ? 2 : 15);
    return TRUE;
}
}  // namespace

void CatchInterrupts(void (*handler)(int))
{
    // Set before registering, so the first event already finds it.
    g_handler = handler;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void RestoreInterrupts()
{
    // Unregistered before clearing, for the same reason in reverse.
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    g_handler = nullptr;
}

int TerminateSignal() { return 15; }

bool NamesIgnoreCase() { return true; }
std::string ProgramFileName(const std::string& name) { return name + ".exe"; }
const char* RunScriptFileName() { return "run.bat"; }
bool BatchFileScripts() { return true; }

bool RunForOutput(const std::vector<std::string>& args, std::string&, std::string& error)
{
    // Always fails; the output string is left as it was.
    error = (args.empty() ? std::string("the program") : args[0]) + " is not available on Windows";
    return false;
}

std::string ExecutablePath()
{
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        // GetModuleFileNameW returns the full buffer size when it cuts the name short, so the
        // buffer doubles until the count is smaller: a 300-character path overflows 260, fits in
        // 520, and is resized to 300.
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            buf.resize(n);
            break;
        }
        buf.resize(buf.size() * 2);
    }
    return PathText(std::filesystem::path(buf));
}

unsigned UsableCores()
{
    DWORD_PTR process = 0, system = 0;
    // Counts the set bits of the affinity mask, so 0b1011 gives 3.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::tm LocalTime(std::time_t t)
{
    // Zero-initialised, so a failing localtime_s leaves a zeroed tm.
    std::tm tm{};
    ::localtime_s(&tm, &t);
    return tm;
}

// memchr finds each candidate first byte and memcmp checks the rest; the range ends at last
// inclusive, so a match at hay's very end is found. For "ab" in "aab", last is hay+1: the 'a' at 0
// fails, and the one at 1 matches. An empty needle matches at hay.
const char* MemMem(const char* hay, std::size_t hayLen, const char* needle, std::size_t needleLen)
{
    if (needleLen == 0) return hay;
    if (hayLen < needleLen) return nullptr;
    const char* last = hay + (hayLen - needleLen);
    for (const char* p = hay; p <= last;) {
        p = static_cast<const char*>(std::memchr(p, needle[0], static_cast<std::size_t>(last - p) + 1));
        if (!p) return nullptr;
        if (std::memcmp(p, needle, needleLen) == 0) return p;
        ++p;
    }
    return nullptr;
}

const char* MemRChr(const char* s, char c, std::size_t len)
{
    // Scans backward from the end; a length of 0 returns null.
    while (len > 0)
        if (s[--len] == c) return s + len;
    return nullptr;
}

TCNumbers::TCNumbers()
{
    // Switches this thread to its own locale before LC_NUMERIC is set to "C", so other threads
    // keep theirs. The returned name is copied because a later setlocale call can overwrite it.
    m_mode = ::_configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char* current = ::setlocale(LC_NUMERIC, nullptr);
    m_saved = current ? current : "C";
    ::setlocale(LC_NUMERIC, "C");
}

// Restores the locale while it is still per-thread, then the earlier mode; the reverse order would
// apply the saved locale to the whole process when the mode was global.
TCNumbers::~TCNumbers()
{
    ::setlocale(LC_NUMERIC, m_saved.c_str());
    ::_configthreadlocale(m_mode);
}

// Goes through Wide, so text that is not UTF-8 is read in the ANSI code page.
std::filesystem::path PathOf(std::string_view text) { return std::filesystem::path(Wide(text)); }

std::string PathText(const std::filesystem::path& path)
{
    // The generic form uses '/' separators, so C:\a\b comes back as C:/a/b.
    const std::wstring wide = path.generic_wstring();
    return Utf8(wide.data(), wide.size());
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    int n = 0;
    // argv holds ANSI text, so the wide command line is parsed again to get UTF-8. If parsing
    // fails, argv is used as given. The array must be freed with LocalFree.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!wide) return {argv, argv + argc};
    std::vector<std::string> args;
    for (int i = 0; i < n; ++i)
        args.push_back(Utf8(wide[i], wcslen(wide[i])));
    LocalFree(wide);
    return args;
}

void BinaryStandardOutput()
{
    // Flushes first so text already buffered goes out under the old text-mode translation; binary
    // mode stops "\n" from becoming "\r\n".
    std::fflush(stdout);
    ::_setmode(_fileno(stdout), _O_BINARY);
    ::_setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace plat
