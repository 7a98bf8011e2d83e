#pragma once
// The run folder's lock file at the system level. An exclusive flock belongs to the open file,
// so every process that inherits the descriptor holds the lock with it: the run script and the
// model keep a run's folder locked even when the command that started them is killed.
#include <cstdint>
#include <filesystem>
#include <string>

#include "textio/Platform.h"

namespace dx {

// The environment variable through which a starting process names the descriptor it hands on.
inline constexpr const char* RunLockFdVariable = "SEMORA_RUN_LOCK_FD";

using TFileId = plat::TFileId;

// Opens the lock file, creating it readable and writable by the group (several users may share
// a workspace). Read-write where that is allowed, read-only otherwise: flock works on either.
// -1 with errno when no descriptor can be had at all. Refuses (-1, EINVAL) anything but a
// regular file and does not follow a symbolic link.
int OpenLockFile(const std::filesystem::path& file);
// Takes the exclusive lock without waiting: true when taken, false while another process holds
// it. Throws std::system_error on any other failure.
bool TryLockFile(int fd);
TFileId FileIdOf(int fd);
void CloseFd(int fd);

// The descriptor of the file id that the process that started this one handed on (named by
// RunLockFdVariable) and whose lock it holds; -1 when there is none.
int InheritedLock(const TFileId& id);
// True when this process was started with a handed-on lock named, whether or not the
// descriptor arrived (a terminal that starts its commands elsewhere drops it; the process
// that named it then still holds the lock).
bool StartedWithRunLock();
// True when the descriptor named to this process is open here.
bool HandedOnLockArrived();

// True while a process of that id exists (this one included).
bool ProcessAlive(int pid);

}  // namespace dx
