/*
 * Opens, locks and identifies the run folder's lock file, and finds a lock handed on by a starting
 * process through the environment variable RunLockFdVariable. OpenLockFile tries exclusive
 * creation first, then opening an existing file read-write, then read-only; TryLockFile takes the
 * flock on whichever descriptor came back. InheritedLock accepts a named descriptor only when it
 * is the same file by identity and this process holds its lock.
 */
#include "textio/LockFile.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace dx {

namespace {
// No link is followed, and a FIFO placed at the name does not block the open; RegularFd then
// refuses it.
constexpr int Flags = plat::OpenNoFollow | plat::OpenNonBlock;
constexpr int GroupUsable = 0664;

bool RegularFd(int fd)
{
    plat::TFileStat st;
    return plat::StatFd(fd, st) == 0 && st.Regular;
}
}  // namespace

int OpenLockFile(const std::filesystem::path& file)
{
    int fd = plat::Open(file, plat::OpenReadWrite | plat::OpenCreate | plat::OpenExclusive | Flags, GroupUsable);
    if (fd >= 0) {
        // The creator's umask may take the group's rights away again.
        plat::AllowGroup(fd, GroupUsable);
        return fd;
    }
    // Only an existing file gets the read-write retry; any other errno from the first open goes on
    // to the read-only test or to failure.
    if (errno == EEXIST) fd = plat::Open(file, plat::OpenReadWrite | Flags);
    // Another user's file, a read-only one or one on a read-only file system: reading will do.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
        fd = plat::Open(file, plat::OpenRead | Flags);
    if (fd < 0) return -1;
    if (!RegularFd(fd)) {
        plat::Close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool TryLockFile(int fd)
{
    const int r = plat::TryLock(fd);
    if (r < 0) throw std::system_error(errno, std::generic_category(), "flock");
    return r == 1;
}

TFileId FileIdOf(int fd) { return plat::FileIdOf(fd); }

void CloseFd(int fd)
{
    if (fd >= 0) plat::Close(fd);
}

bool ProcessAlive(int pid) { return plat::ProcessAlive(pid); }

bool StartedWithRunLock()
{
    const char* value = std::getenv(RunLockFdVariable);
    // An empty value counts as not started with a lock.
    return value && *value;
}

namespace {
int NamedFd()
{
    const char* value = std::getenv(RunLockFdVariable);
    return value ? plat::HandedOnFd(value) : -1;
}
}  // namespace

bool HandedOnLockArrived() { return NamedFd() >= 0; }

int InheritedLock(const TFileId& id)
{
    const int fd = NamedFd();
    // A different id means the number names some other file here, so it is not taken as the lock.
    if (fd < 0 || !(FileIdOf(fd) == id)) return -1;
    try {
        // An exception from the platform check counts as not holding the lock.
        return plat::HoldsHandedOnLock(fd) ? fd : -1;
    } catch (const std::system_error&) {
        return -1;
    }
}

}  // namespace dx
