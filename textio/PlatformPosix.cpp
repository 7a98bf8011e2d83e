// The platform layer on Linux and other POSIX systems.
#include <fcntl.h>
#include <locale.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>

#include "textio/LockFile.h"
#include "textio/Platform.h"

// The process environment, filtered by ChildEnvironment and passed whole to RunForOutput's child.
extern char** environ;

namespace plat {

int Open(const std::filesystem::path& path, int how, int mode)
{
    // Every descriptor is close-on-exec, so started programs inherit only what Spawn hands on, and
    // opening a terminal never makes it the controlling one.
    int flags = O_CLOEXEC | O_NOCTTY;
    // The low two bits choose the access mode; OpenRead and a value without access bits both give
    // read-only.
    switch (how & OpenReadWrite) {
    case OpenWrite: flags |= O_WRONLY; break;
    case OpenReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (how & OpenCreate) flags |= O_CREAT;
    if (how & OpenExclusive) flags |= O_EXCL;
    if (how & OpenNoFollow) flags |= O_NOFOLLOW;
    if (how & OpenNonBlock) flags |= O_NONBLOCK;
    return ::open(path.c_str(), flags, static_cast<mode_t>(mode));
}

long long Read(int fd, void* buf, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buf, size);
        // Interrupted calls are retried, which matters because CatchInterrupts installs handlers
        // without SA_RESTART; a short count goes back to the caller unchanged.
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

long long Write(int fd, const void* buf, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::write(fd, buf, size);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

int Close(int fd) { return ::close(fd); }
int Sync(int fd) { return ::fsync(fd); }

void SetBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    // A failed query leaves the flags as they were.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// The mode replaces all permission bits, so 0664 also sets the owner's and others' rights; a
// failure is ignored.
void AllowGroup(int fd, int mode) { (void)::fchmod(fd, static_cast<mode_t>(mode)); }
const char* NullDevice() { return "/dev/null"; }
int Dup(int fd) { return ::dup(fd); }
int Dup2(int from, int to) { return ::dup2(from, to); }

namespace {
void Fill(const struct stat& s, TFileStat& st)
{
    st.Regular = S_ISREG(s.st_mode);
    st.Directory = S_ISDIR(s.st_mode);
    st.OwnerWritable = (s.st_mode & S_IWUSR) != 0;
    st.Size = static_cast<std::uint64_t>(s.st_size);
}
}  // namespace

int Stat(const std::filesystem::path& path, TFileStat& st)
{
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0) return errno;
    Fill(s, st);
    return 0;
}

int StatFd(int fd, TFileStat& st)
{
    struct stat s {};
    if (::fstat(fd, &s) != 0) return errno;
    Fill(s, st);
    return 0;
}

bool Executable(const std::filesystem::path& path) { return ::access(path.c_str(), X_OK) == 0; }

int SeekFile(std::FILE* f, std::uint64_t offset) { return ::fseeko(f, static_cast<off_t>(offset), SEEK_SET); }
std::FILE* OpenStream(int fd) { return ::fdopen(fd, "rb"); }
int StreamFd(std::FILE* f) { return ::fileno(f); }

// An unknown id with both fields 0 on failure, which Known() reports as false.
TFileId FileIdOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

TFileId FileIdOf(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

int TryLock(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 1;
        if (errno == EINTR) continue;
        // EWOULDBLOCK means another open file holds the lock; EINTR is retried so an interruption
        // does not look like a failure.
        return errno == EWOULDBLOCK ? 0 : -1;
    }
}

std::string HandOnText(int fd) { return std::to_string(fd); }

int HandedOnFd(const std::string& text)
{
    // At most nine digits keeps std::stoi within int range, so it cannot throw; signs, blanks and
    // empty text give -1.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int fd = std::stoi(text);
    TFileStat st;
    // Descriptors 0 to 2 are never taken, nor anything but an open regular file.
    return fd > 2 && StatFd(fd, st) == 0 && st.Regular ? fd : -1;
}

// Taking it again through the same open file succeeds at once; a descriptor of the same file
// that another process's lock excludes does not.
bool HoldsHandedOnLock(int fd) { return TryLock(fd) == 1; }

int CurrentPid() { return static_cast<int>(::getpid()); }

bool ProcessAlive(int pid)
{
    if (pid <= 0) return false;
    // Signal 0 only checks existence; EPERM means the process exists but belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {
std::vector<pid_t>& Started()
{
    static std::vector<pid_t> pids;
    return pids;
}

// Reaps our own detached children that have ended, so they leave no zombies behind.
void ReapEnded()
{
    auto& pids = Started();
    // waitpid returns the pid of an ended child and -1 for one that is already gone, and both are
    // dropped; 0 keeps a running one.
    std::erase_if(pids, [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; });
}

// Our environment without a lock named to us, and with lockFd named when it is handed on.
std::vector<std::string> ChildEnvironment(int lockFd)
{
    // Any inherited lock variable is dropped, so a child never sees a descriptor number it did not
    // get; with lockFd 7 the child gets the variable set to "7".
    const std::string name = std::string(dx::RunLockFdVariable) + "=";
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::string_view(*e).substr(0, name.size()) != name) env.emplace_back(*e);
    if (lockFd >= 0) env.push_back(name + HandOnText(lockFd));
    return env;
}
}  // namespace

int Spawn(const TSpawn& what, int& pid)
{
    ReapEnded();
    // argv needs writable char pointers, so the arguments are copied first, and the copies must
    // outlive the spawn call.
    std::vector<std::string> args = what.Args;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = ChildEnvironment(what.LockFd);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is always the null device, so a child never reads from the caller's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A hidden start has no window to write to: nothing reaches the caller's terminal.
    if (what.Hidden) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // Error output follows standard output, and the order matters: the dup2 copies descriptor
        // 1 only after it has been opened.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    // A descriptor duplicated onto itself loses its close-on-exec flag in the child only.
    if (what.LockFd >= 0) posix_spawn_file_actions_adddup2(&actions, what.LockFd, what.LockFd);
    if (!what.Dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, what.Dir.c_str());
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
    // POSIX_SPAWN_SETSID gives the child its own session and process group, whose id equals its
    // pid; InterruptChildGroup and KillChildGroup signal -pid on that basis.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t child = 0;
    const int rc = what.SearchPath ? posix_spawnp(&child, argv[0], &actions, &attr, argv.data(), envp.data())
                                   : posix_spawn(&child, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns an error number instead of setting errno, and Spawn passes it on.
    if (rc != 0) return rc;
    // Remembered so that a later Spawn reaps it once it has ended.
    Started().push_back(child);
    pid = static_cast<int>(child);
    return 0;
}

bool ChildRunning(int pid)
{
    if (pid <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    // 0 means it still runs; a reaped child is also dropped from the started list.
    if (r == 0) return true;
    if (r == pid) {
        std::erase(Started(), static_cast<pid_t>(pid));
        return false;
    }
    // Not our child (or already reaped): ask the system whether it exists.
    return ::kill(pid, 0) == 0;
}

bool ChildEnded(int pid)
{
    siginfo_t info{};
    // WNOWAIT leaves the child waitable, so its pid and group cannot be reused yet; ECHILD, no
    // such child of ours, counts as ended.
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
    // With WNOHANG, si_pid stays 0 while the child runs.
    return info.si_pid == pid;
}

void InterruptChildGroup(int pid, int sig)
{
    // A negative pid sends the signal to the whole process group that Spawn's new session created.
    if (pid > 0) ::kill(-pid, sig);
}

void KillChildGroup(int pid)
{
    if (pid <= 0) return;
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    std::erase(Started(), static_cast<pid_t>(pid));
}

int OpenWithDesktop(const std::string&) { return -1; }
bool HasProcessGroups() { return true; }

namespace {
constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
// The previous handling of each entry of Signals, in the same order, for RestoreInterrupts.
struct sigaction g_previous[3];
}  // namespace

void CatchInterrupts(void (*handler)(int))
{
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a blocking call returns, so the command can stop
    for (int i = 0; i < 3; ++i)
        ::sigaction(Signals[i], &sa, &g_previous[i]);
}

void RestoreInterrupts()
{
    for (int i = 0; i < 3; ++i)
        ::sigaction(Signals[i], &g_previous[i], nullptr);
}

int TerminateSignal() { return SIGTERM; }

bool NamesIgnoreCase() { return false; }
std::string ProgramFileName(const std::string& name) { return name; }
const char* RunScriptFileName() { return "run.sh"; }
bool BatchFileScripts() { return false; }

bool RunForOutput(const std::vector<std::string>& args, std::string& out, std::string& error)
{
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFd[2];
    // The pipe is close-on-exec; the dup2 onto standard output gives the child a copy without the
    // flag, so the child keeps no other end of the pipe.
    if (::pipe2(pipeFd, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFd[1]);
    if (rc != 0) {
        ::close(pipeFd[0]);
        error = std::strerror(rc);
        return false;
    }
    char buf[512];
    long long n;
    // All output is read before waiting, so a child that fills the pipe cannot block on it.
    while ((n = Read(pipeFd[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    // Ending by a signal counts as failure, as does any nonzero exit code.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ExecutablePath()
{
    std::error_code ec;
    // /proc/self/exe exists on Linux; where the read fails the result is the empty string.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : PathText(exe);
}

unsigned UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts only the cores this process may use, such as 4 of 16 under a
    // restricted CPU set; hardware_concurrency, which may be 0, is the fallback, kept to at least
    // 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

std::tm LocalTime(std::time_t t)
{
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return tm;
}

const char* MemMem(const char* hay, std::size_t hayLen, const char* needle, std::size_t needleLen)
{
    return static_cast<const char*>(::memmem(hay, hayLen, needle, needleLen));
}

const char* MemRChr(const char* s, char c, std::size_t len)
{
    return static_cast<const char*>(::memrchr(s, c, len));
}

TCNumbers::TCNumbers()
{
    // One "C" locale is created on first use and shared; uselocale changes only the calling
    // thread's locale, and the destructor puts the previous one back.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    m_old = uselocale(cLocale);
}

TCNumbers::~TCNumbers() { uselocale(static_cast<locale_t>(m_old)); }

std::filesystem::path PathOf(std::string_view text) { return std::filesystem::path(text); }
// A POSIX name is its bytes, so neither direction converts anything.
std::string PathText(const std::filesystem::path& path) { return path.native(); }

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }
// POSIX has no text mode, so nothing needs changing.
void BinaryStandardOutput() {}

}  // namespace plat
