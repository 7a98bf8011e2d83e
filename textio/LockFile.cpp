#include "textio/LockFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "textio/StrUtils.h"

namespace dx {

namespace {
constexpr int Flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
constexpr mode_t GroupUsable = 0664;

bool RegularFd(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

int OpenLockFile(const std::filesystem::path& file)
{
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | Flags, GroupUsable);
    if (fd >= 0) {
        // The creator's umask may take the group's rights away again.
        (void)::fchmod(fd, GroupUsable);
        return fd;
    }
    if (errno == EEXIST) fd = ::open(file.c_str(), O_RDWR | Flags);
    // Another user's file, a read-only one or one on a read-only file system: reading will do.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
        fd = ::open(file.c_str(), O_RDONLY | Flags);
    if (fd < 0) return -1;
    if (!RegularFd(fd)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool TryLockFile(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        throw std::system_error(errno, std::generic_category(), "flock");
    }
}

TFileId FileIdOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void CloseFd(int fd)
{
    if (fd >= 0) ::close(fd);
}

bool ProcessAlive(int pid)
{
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool StartedWithRunLock()
{
    const char* value = std::getenv(RunLockFdVariable);
    return value && *value;
}

namespace {
int NamedFd()
{
    const char* value = std::getenv(RunLockFdVariable);
    if (!value || !IsInteger(value)) return -1;
    const int fd = StrToIntOrZero(value);
    return fd > 2 && RegularFd(fd) ? fd : -1;
}
}  // namespace

bool HandedOnLockArrived() { return NamedFd() >= 0; }

int InheritedLock(const TFileId& id)
{
    const int fd = NamedFd();
    if (fd < 0 || !(FileIdOf(fd) == id)) return -1;
    // Taking it again through the same open file succeeds at once; a descriptor of the same
    // file that another process's lock excludes does not.
    try {
        return TryLockFile(fd) ? fd : -1;
    } catch (const std::system_error&) {
        return -1;
    }
}

}  // namespace dx
