#pragma once
// One command at a time in a workspace: every command that writes the session's files or runs
// the model holds an exclusive lock (flock) on a file in the run folder for as long as it works.
#include <sys/types.h>

#include <string>

class IEventPump;
class TSmFileManager;

// What a command does when another process holds the lock.
enum class TRunLockWait {
    Ask,   // asks through the dialogs whether to wait (OK) or to give up (Cancel)
    Wait,  // says "Another run is using <folder>; waiting..." and waits
    Fail,  // raises ESmError "Another run is using <folder>."
};

class TSmRunLock {
public:
    static constexpr const char* FileName = "SMX$$$.LCK";

    TSmRunLock() = default;
    ~TSmRunLock() { Release(); }
    TSmRunLock(const TSmRunLock&) = delete;
    TSmRunLock& operator=(const TSmRunLock&) = delete;

    // Takes the lock of runFolder ("" is the current folder). A thread that already holds it
    // shares it, so nested commands never wait for themselves. While waiting, pump is called
    // (nullptr: a short sleep). False only when the user chose not to wait. A run folder where
    // no lock file can be made (missing, read-only) is not locked: nothing can be written there.
    bool Acquire(const std::string& runFolder, TRunLockWait wait, IEventPump* pump);
    bool Acquire(const TSmFileManager& fm, TRunLockWait wait, IEventPump* pump);
    void Release();

    bool Held() const { return m_held; }
    // The run folder as the messages name it: absolute, without a trailing "/".
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    bool m_held = false;
};

// The text that names a run folder in messages.
std::string RunFolderText(const std::string& runFolder);
