#pragma once
// The operating system's services that the rest of the code needs, in one place: files by
// descriptor, the run folder's lock, file identity, child processes, the program's own path,
// the usable cores, local time and the "C" number format. PlatformPosix.cpp and
// PlatformWin.cpp each implement it; CMake picks one. Nothing else includes a system header.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// How Open opens a file. Descriptors are never inherited by started programs, and on Windows
// every file is opened in binary mode, so CR LF stays CR LF.
enum : int {
    OpenRead = 1,
    OpenWrite = 2,
    OpenReadWrite = 3,
    OpenCreate = 4,
    OpenExclusive = 8,   // with OpenCreate: fails when the file exists
    OpenNoFollow = 16,   // a symbolic link is not followed (where the system has them)
    OpenNonBlock = 32,   // a FIFO does not wait for a writer (where the system has them)
};
// The descriptor, or -1 with errno.
int Open(const std::filesystem::path& path, int how, int mode = 0644);
// Bytes read or written (retried after an interruption), or -1 with errno.
long long Read(int fd, void* buf, std::size_t size);
long long Write(int fd, const void* buf, std::size_t size);
int Close(int fd);
// Puts what was written on disk; 0 or -1 with errno.
int Sync(int fd);
// Back to blocking reads after an OpenNonBlock.
void SetBlocking(int fd);
// Sets the group's rights that a umask may have taken away (nothing where there are none).
void AllowGroup(int fd, int mode);
// The null device's name ("/dev/null" or "NUL").
const char* NullDevice();
// Copies and restores a descriptor (for sending standard output elsewhere for a while).
int Dup(int fd);
int Dup2(int from, int to);

struct TFileStat {
    bool Regular = false;
    bool Directory = false;
    bool OwnerWritable = false;
    std::uint64_t Size = 0;
};
// 0, or the errno of the failure.
int Stat(const std::filesystem::path& path, TFileStat& st);
int StatFd(int fd, TFileStat& st);
// True when path may be started as a program by itself (otherwise a shell runs it).
bool Executable(const std::filesystem::path& path);
// Moves a FILE's position to offset (64-bit on every system); 0 or -1 with errno.
int SeekFile(std::FILE* f, std::uint64_t offset);
std::FILE* OpenStream(int fd);  // "rb" over fd, which it then owns; nullptr with errno
int StreamFd(std::FILE* f);

// What makes a file the same file: device and inode, or volume serial and file index.
struct TFileId {
    std::uint64_t Dev = 0, Ino = 0;
    bool operator==(const TFileId&) const = default;
    bool Known() const { return Dev != 0 || Ino != 0; }
};
TFileId FileIdOf(int fd);
// The identity of a file or folder by name; an unknown id when it cannot be had.
TFileId FileIdOf(const std::filesystem::path& path);
// True when a and b name the same file or folder (by identity, not by spelling).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The exclusive lock of a whole file, without waiting: 1 taken, 0 held by another, -1 with
// errno on any other failure. flock on POSIX (it belongs to the open file, so started
// processes that inherit it hold it too); LockFileEx on Windows.
int TryLock(int fd);
// The text by which a started process is told which descriptor it inherits, and back.
std::string HandOnText(int fd);
int HandedOnFd(const std::string& text);  // -1 when it names no open regular file here
// True when the handed-on descriptor fd carries the lock of the process that started this
// one. POSIX takes it again through the same open file; Windows cannot, and trusts the job
// that the starting process keeps alive only while it holds the lock.
bool HoldsHandedOnLock(int fd);

int CurrentPid();
// True while a process of that id exists.
bool ProcessAlive(int pid);

// A program to start: args[0] is the program (looked up in PATH when searchPath), the others
// its arguments. It starts detached from the caller's terminal signals (its own session and
// process group, or its own job on Windows), with input from the null device, in dir when not
// empty; hidden sends its output to the null device. lockFd, when not -1, is handed on.
struct TSpawn {
    std::vector<std::string> Args;
    bool SearchPath = false;
    std::string Dir;
    bool Hidden = false;
    int LockFd = -1;
    bool NewConsole = false;  // Windows: a console window of its own
};
// 0 and the process id, or the errno-like reason of the failure.
int Spawn(const TSpawn& what, int& pid);
// True while a started process runs; once it has ended it is reaped.
bool ChildRunning(int pid);
// True when a started process has ended, without reaping it (its group stays reachable).
bool ChildEnded(int pid);
// Passes an interruption on to a started process and everything it started.
void InterruptChildGroup(int pid, int sig);
// Ends a started process and everything it started, and reaps it.
void KillChildGroup(int pid);
// Opens a document or URL with the desktop's own opener: its result code (above 32 on
// success), or -1 where the caller starts an opener program itself.
int OpenWithDesktop(const std::string& target);
// True where started processes can be followed by their group (split and slurm need it).
bool HasProcessGroups();

// Interruptions of this program (Ctrl+C, termination, hang-up): handler runs with the
// interruption's number; Restore puts the previous handling back.
void CatchInterrupts(void (*handler)(int));
void RestoreInterrupts();
int TerminateSignal();  // the number StopRun uses when none came

// True where the file system finds a name whatever its case (Windows).
bool NamesIgnoreCase();

// The system's name for a program file ("semora" or "semora.exe") and for the run script
// ("run.sh", a POSIX shell script, or "run.bat", a batch file for cmd).
std::string ProgramFileName(const std::string& name);
const char* RunScriptFileName();
// True where the run scripts are batch files for cmd rather than POSIX shell scripts.
bool BatchFileScripts();
// Runs args (args[0] looked up in PATH) with its standard output in out and waits for it:
// true when it ended with exit code 0. error tells why it could not be started.
bool RunForOutput(const std::vector<std::string>& args, std::string& out, std::string& error);

// The running program's file ("" when unknown), with "/" as separator.
std::string ExecutablePath();
// Cores this process may run on.
unsigned UsableCores();
std::tm LocalTime(std::time_t t);

const char* MemMem(const char* hay, std::size_t hayLen, const char* needle, std::size_t needleLen);
const char* MemRChr(const char* s, char c, std::size_t len);

// printf-style formatting in the "C" number format on this thread while it lives.
class TCNumbers {
public:
    TCNumbers();
    ~TCNumbers();
    TCNumbers(const TCNumbers&) = delete;
    TCNumbers& operator=(const TCNumbers&) = delete;

private:
    void* m_old = nullptr;
    int m_mode = 0;
    std::string m_saved;
};

// The program's strings hold paths as UTF-8 with "/" between the parts. A std::string turned
// into a path by itself, or a path's string(), goes through the system's narrow code page on
// Windows, which garbles any letter outside ASCII: these two convert as UTF-8 instead (on
// POSIX a name is its bytes, and both keep them as they are).
// The path named by UTF-8 text; on Windows text that is not UTF-8 is read in the system's code page.
std::filesystem::path PathOf(std::string_view text);
// A path as the program's strings hold it: UTF-8 with "/" between its parts.
std::string PathText(const std::filesystem::path& path);

// main's arguments in UTF-8 (on Windows taken from the wide command line), and standard
// output in binary mode so that the CR LF the programs write is not turned into CR CR LF.
std::vector<std::string> ProgramArguments(int argc, char** argv);
void BinaryStandardOutput();

}  // namespace plat
