/*
 * Takes and gives back an exclusive per-folder lock on a file in the run folder. A thread-local
 * list keeps one entry, with its descriptor and a count, per locked file. Acquire first releases
 * what this object held, then opens the lock file and joins an existing entry, adopts an inherited
 * descriptor, or locks the file itself, waiting as the caller asks. Release decrements the shared
 * count and closes the descriptor only when the last holder in the thread lets go. Fd gives the
 * descriptor to hand on to child processes.
 */
#include "core/SmRunLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "core/SmFileManager.h"
#include "core/SmWindow.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {
// Each round of the wait loop passes this to the pump and then sleeps for the same number of
// milliseconds.
constexpr int PollMs = 50;

// The locks this thread holds. flock belongs to an open file, so a second open of the same
// file in this process would wait for itself: nested commands share the entry instead.
struct THeldLock {
    // Identifies the file itself, so two paths that reach one lock file meet in the same entry.
    dx::TFileId id;
    int fd;
    // The number of TSmRunLock objects in this thread sharing the entry; the descriptor is closed
    // when it reaches zero.
    int count;
};
// Per thread: another thread of this process finds no entry here and opens and locks its own
// descriptor.
thread_local std::vector<THeldLock> t_held;

// A linear search, because a thread holds few locks.
THeldLock* Find(const dx::TFileId& id)
{
    for (THeldLock& h : t_held)
        if (h.id == id) return &h;
    return nullptr;
}
}  // namespace

std::string RunFolderText(const std::string& runFolder)
{
    std::error_code ec;
    // An empty folder means the current one. The path is made absolute and normalised, and on
    // failure the caller's text is used as it was given.
    fs::path p = fs::absolute(runFolder.empty() ? fs::path(".") : plat::PathOf(runFolder), ec).lexically_normal();
    std::string text = ec ? runFolder : plat::PathText(p);
    // Trailing slashes are trimmed but a lone "/" is kept. For example, "/tmp/run/" becomes
    // "/tmp/run" and "/" stays "/".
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
    // Drops any lock this object held, so calling Acquire twice never leaves a count raised.
    Release();
    m_folder = RunFolderText(runFolder);
    const fs::path file = dx::ResolveCase(plat::PathOf(dx::WithTrailingSeparator(runFolder) + FileName));
    int fd = dx::OpenLockFile(file);
    if (fd < 0) {
        // errno is saved at once, before fs::absolute and the string building can change it.
        const int err = errno;
        std::error_code ec;
        const std::string full = plat::PathText(fs::absolute(file, ec).lexically_normal());
        throw ESmError("Cannot lock the run folder: the lock file " + full + " cannot be opened (" +
                       std::strerror(err) + "). Check that the run folder exists and that you may read it.");
    }
    const dx::TFileId id = dx::FileIdOf(fd);
    // The new descriptor is closed and the count is raised; the entry's own descriptor keeps the
    // lock.
    if (THeldLock* held = Find(id)) {
        dx::CloseFd(fd);
        ++held->count;
    } else if (const int inherited = dx::InheritedLock(id); inherited >= 0) {
        // Started by a run that already holds the lock: its descriptor is ours too.
        dx::CloseFd(fd);
        // Release closes this descriptor once the count falls to zero, as with one this thread
        // opened.
        t_held.push_back({id, inherited, 1});
    } else {
        try {
            // A first try that succeeds skips every wait branch.
            if (!dx::TryLockFile(fd)) {
                const std::string busy = "Another run is using " + m_folder;
                if (wait == TRunLockWait::Fail) throw ESmError(busy + ".");
                // With Ask, OK falls through into the wait loop below without the info message.
                if (wait == TRunLockWait::Ask && !ConfirmOkCancel(busy + ".\r\nWait until it has finished?")) {
                    dx::CloseFd(fd);
                    return false;
                }
                if (wait == TRunLockWait::Wait) ShowInfo(busy + "; waiting...");
                // The busy cursor lasts until the loop ends or an exception leaves the block.
                TBusyCursor busyCursor;
                // Pumps only process what is pending, so the wait sleeps between its tries.
                while (!dx::TryLockFile(fd)) {
                    if (pump) pump->ProcessEvents(PollMs);
                    std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
                }
            }
        } catch (...) {
            // A throw from the dialogs, the pump or the Fail branch must not leak the descriptor
            // before the lock is recorded.
            dx::CloseFd(fd);
            throw;
        }
        // Only reached with the lock taken, by the first try or by the loop.
        t_held.push_back({id, fd, 1});
    }
    // Set last, so a throw or a refusal above leaves the object not held, although m_folder was
    // already updated.
    m_id = id;
    m_held = true;
    return true;
}

int TSmRunLock::Fd() const
{
    // Also -1 when the thread's entry is missing, for example after a Release in another object.
    if (!m_held) return -1;
    const THeldLock* held = Find(m_id);
    return held ? held->fd : -1;
}

void TSmRunLock::Release()
{
    if (!m_held) return;
    m_held = false;
    THeldLock* held = Find(m_id);
    // Returns while other holders in this thread still count on the entry.
    if (!held || --held->count > 0) return;
    dx::CloseFd(held->fd);
    // The element's index is its pointer minus the vector's data pointer.
    t_held.erase(t_held.begin() + (held - t_held.data()));
}
