#pragma once
// Deleting and copying files. Every name is looked up without regard to case.
#include <filesystem>
#include <string>

// True when the file cannot be written by its owner, and also when it cannot be examined.
bool IsReadOnlyFile(const std::string& fileName);
// Deletes a file; a missing file is no error. A read-only file is deleted after the question
// "'<name> is readonly. Remove anyway?" unless force is set. Throws std::system_error on failure.
void RemoveFile(const std::string& fileName, bool force);

// Copy results besides 0 (success); negative like the old LZ copy functions.
enum : int {
    CopyErrorSource = -1,  // the source cannot be opened
    CopyErrorDest = -2,    // the destination cannot be created
    CopyErrorRead = -3,
    CopyErrorWrite = -4,
};
// Copies src onto dest through a temporary file, so a failed copy leaves dest as it was.
// The same file under two names is left alone. Returns 0 or an error code; with showErrors
// the failure is also shown in an error box.
int CopyFileLZ(const std::string& src, const std::string& dest, bool showErrors);
// The first step of such a copy: src into a new temporary file beside dest, which stays as it
// was. On success temp names that file; the caller puts it in place (dx::CommitReplace) or
// removes it. Returns 0 or an error code as above.
int CopyFileToTemp(const std::string& src, const std::string& dest, std::filesystem::path& temp);
std::string CopyFailedMessage(int code, const std::string& fullSrc, const std::string& fullDest);

// Removes one trailing separator ("/" or "\"), if any.
void RemoveTrailingBackslash(std::string& path);
std::string ShortenPath(const std::string& path, int maxLen);
