#pragma once
// One command at a time in a workspace: every command that writes the session's files or runs
// the model holds an exclusive lock (flock) on a file in the run folder for as long as it works.
// A run hands the lock on to its script and the model, so it stays held while any of them lives.
#include <string>

#include "textio/LockFile.h"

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
    // (nullptr: a short sleep). False only when the user chose not to wait. A lock handed on by
    // the process that started this one is taken over. A lock file that cannot be written is
    // locked read-only; one that cannot be opened at all (no run folder, no right to read it)
    // raises ESmError naming the file.
    bool Acquire(const std::string& runFolder, TRunLockWait wait, IEventPump* pump);
    bool Acquire(const TSmFileManager& fm, TRunLockWait wait, IEventPump* pump);
    void Release();

    bool Held() const { return m_held; }
    // The descriptor to hand on to the processes of a run; -1 when not held.
    int Fd() const;
    // The run folder as the messages name it: absolute, without a trailing "/".
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    dx::TFileId m_id;
    bool m_held = false;
};

// The text that names a run folder in messages.
std::string RunFolderText(const std::string& runFolder);
