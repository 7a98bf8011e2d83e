#pragma once
// Path handling for the whole system: separators, file-name parts, and names that behave
// as on a case-insensitive file system (a name finds its file whatever the case it was
// written in, and writing never leaves two files that differ only by case).
#include <filesystem>
#include <string>
#include <string_view>

namespace dx {

// Backslashes written by Windows users become "/".
std::string NativePath(std::string_view path);
// Ensures one trailing "/" on a non-empty directory value.
std::string WithTrailingSeparator(std::string path);

// The part after the last "/" and the part up to and including it.
std::string ExtractFileName(std::string_view path);
std::string ExtractFilePath(std::string_view path);
// Extension of the file-name part, with its dot ("" when none).
std::string ExtractFileExt(std::string_view path);
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string RemoveFileExt(std::string_view path);

std::string UpperCase(std::string_view s);  // ASCII letters only, so UTF-8 stays valid
bool SameText(std::string_view a, std::string_view b);
// Upper-cases the file-name part only; directories keep their case.
std::string UpperFileName(std::string_view path);

// The existing file whose name equals the file-name part of path without regard to case
// (the exact name wins); path itself when there is none.
std::filesystem::path ResolveCase(const std::filesystem::path& path);
bool FileExists(const std::filesystem::path& path);
bool DirectoryExists(const std::filesystem::path& path);
// The same for a name as the program's strings hold it (UTF-8, see plat::PathOf).
std::filesystem::path ResolveCase(const std::string& name);
bool FileExists(const std::string& name);
bool DirectoryExists(const std::string& name);

// Writes a file through a temporary file in the same folder that is renamed over the target
// on Commit, so a failed write never leaves half a file. The target's case-twins are replaced.
class TAtomicFile {
public:
    explicit TAtomicFile(const std::filesystem::path& target);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    void Write(std::string_view data);
    void Commit();  // throws std::system_error when the data could not be written in full
    // Completes the temporary file without putting it in place; the caller then owns it and
    // commits it (CommitReplace) or removes it. Throws like Commit.
    std::filesystem::path Keep();
    const std::filesystem::path& TempPath() const { return m_temp; }

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    int m_fd = -1;
    bool m_failed = false;
    int m_errno = 0;
    bool m_committed = false;

    void Finish();
};

void WriteFileAtomic(const std::filesystem::path& target, std::string_view data);
void WriteFileAtomic(const std::string& target, std::string_view data);
// Renames a finished temporary file over target, replacing any case-twin of it.
void CommitReplace(const std::filesystem::path& temp, const std::filesystem::path& target);

}  // namespace dx
