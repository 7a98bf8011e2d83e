#include "core/SmRunLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "core/SmFileManager.h"
#include "core/SmWindow.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/Paths.h"

namespace fs = std::filesystem;

namespace {
constexpr int PollMs = 50;

// The locks this thread holds. flock belongs to an open file, so a second open of the same
// file in this process would wait for itself: nested commands share the entry instead.
struct THeldLock {
    dev_t dev;
    ino_t ino;
    int fd;
    int count;
};
thread_local std::vector<THeldLock> t_held;

THeldLock* Find(dev_t dev, ino_t ino)
{
    for (THeldLock& h : t_held)
        if (h.dev == dev && h.ino == ino) return &h;
    return nullptr;
}

bool TryLock(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        throw std::system_error(errno, std::generic_category(), "flock");
    }
}
}  // namespace

std::string RunFolderText(const std::string& runFolder)
{
    std::error_code ec;
    fs::path p = fs::absolute(runFolder.empty() ? fs::path(".") : fs::path(runFolder), ec).lexically_normal();
    std::string text = ec ? runFolder : p.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool TSmRunLock::Acquire(const TSmFileManager& fm, TRunLockWait wait, IEventPump* pump)
{
    return Acquire(fm.RunioPath(), wait, pump);
}

bool TSmRunLock::Acquire(const std::string& runFolder, TRunLockWait wait, IEventPump* pump)
{
    Release();
    m_folder = RunFolderText(runFolder);
    const fs::path file = dx::ResolveCase(fs::path(dx::WithTrailingSeparator(runFolder) + FileName));
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS || errno == EPERM) return true;
        throw std::system_error(errno, std::generic_category(), file.string());
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw ESmError(file.string() + " is not a regular file.");
    }
    if (THeldLock* held = Find(st.st_dev, st.st_ino)) {
        ::close(fd);
        ++held->count;
    } else {
        try {
            if (!TryLock(fd)) {
                const std::string busy = "Another run is using " + m_folder;
                if (wait == TRunLockWait::Fail) throw ESmError(busy + ".");
                if (wait == TRunLockWait::Ask && !ConfirmOkCancel(busy + ".\r\nWait until it has finished?")) {
                    ::close(fd);
                    return false;
                }
                if (wait == TRunLockWait::Wait) ShowInfo(busy + "; waiting...");
                TBusyCursor busyCursor;
                // Pumps only process what is pending, so the wait sleeps between its tries.
                while (!TryLock(fd)) {
                    if (pump) pump->ProcessEvents(PollMs);
                    std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
                }
            }
        } catch (...) {
            ::close(fd);
            throw;
        }
        t_held.push_back({st.st_dev, st.st_ino, fd, 1});
    }
    m_dev = st.st_dev;
    m_ino = st.st_ino;
    m_held = true;
    return true;
}

void TSmRunLock::Release()
{
    if (!m_held) return;
    m_held = false;
    THeldLock* held = Find(m_dev, m_ino);
    if (!held || --held->count > 0) return;
    ::close(held->fd);
    t_held.erase(t_held.begin() + (held - t_held.data()));
}
