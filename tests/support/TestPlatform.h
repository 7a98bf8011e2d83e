#pragma once
// What the tests need of the system beyond the library's platform layer: making FIFOs, a
// watchdog for calls that could hang, the process's cores, and whether it runs as the superuser.
#include <filesystem>
#include <string>

// Makes a FIFO at path; false where the system has none (Windows).
bool MakeFifo(const std::filesystem::path& path);
// True where the system has FIFOs and devices to put in a file's place (POSIX).
bool HasSpecialFiles();
// Makes path a symbolic link to a device that never ends (/dev/zero); false where there is none.
bool MakeEndlessDevice(const std::filesystem::path& path);
// Ends the test program after seconds (0: no more), so that a hang fails instead of waiting.
void Watchdog(unsigned seconds);
// True where file names that differ only by case name different files (not Windows).
bool CaseSensitiveNames();
// True where a file's owner can be denied reading it (not Windows).
bool OwnerCanBeDenied();
// True for the superuser, who may write any file whatever its mode.
bool RunningAsRoot();
// Binds this process to the first of its cores; false where that cannot be done. The number
// of cores it had is stored in all; RestoreCores gives them back.
bool BindToOneCore(unsigned& all);
void RestoreCores();
// Runs program with args (split at blanks by the system's shell) in dir, its standard error
// discarded: its exit code and standard output, or -1 when it could not be run.
int RunProgramIn(const std::string& dir, const std::string& program, const std::string& args, std::string& out);
// Sets the file mode creation mask: the old one, or -1 where files have no group rights.
int SetUmask(int mask);
