/*
 * Implements the path helpers: string operations on "/"-separated names, case-insensitive lookup
 * of an existing file name in its folder, and atomic file replacement. TAtomicFile creates an
 * exclusive temporary file beside the target, Write appends to it, and Commit syncs, closes and
 * renames it over the target through CommitReplace. Keep stops before the rename and hands the
 * temporary to the caller. The destructor closes a still-open descriptor and deletes the temporary
 * unless Commit or Keep marked it committed, so an exception between steps leaves the target as it
 * was.
 */
#include "textio/Paths.h"

#include <atomic>
#include <cerrno>
#include <system_error>

#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace dx {

std::string NativePath(std::string_view path)
{
    std::string s(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string WithTrailingSeparator(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string ExtractFileName(std::string_view path)
{
    // Only "/" separates here, so "a\b" counts as a bare file name unless NativePath ran first.
    const auto pos = path.find_last_of('/');
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string ExtractFilePath(std::string_view path)
{
    const auto pos = path.find_last_of('/');
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

static std::size_t ExtPos(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos) return std::string_view::npos;
    // A dot inside a directory name does not count: "dir.d/file" has no extension, while
    // "a/b.tar.gz" gives ".gz" from the last dot.
    if (slash != std::string_view::npos && dot < slash) return std::string_view::npos;
    return dot;
}

std::string ExtractFileExt(std::string_view path)
{
    const auto pos = ExtPos(path);
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(pos));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext)
{
    // ext carries its own dot: "a.txt" with ".bak" gives "a.bak"; an empty ext only removes the
    // old one.
    return RemoveFileExt(path) + std::string(ext);
}

std::string RemoveFileExt(std::string_view path)
{
    const auto pos = ExtPos(path);
    return std::string(pos == std::string_view::npos ? path : path.substr(0, pos));
}

std::string UpperCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// ASCII only, like UpperCase, so the bytes of multi-byte UTF-8 letters compare exactly.
static char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string UpperFileName(std::string_view path)
{
    return ExtractFilePath(path) + UpperCase(ExtractFileName(path));
}

fs::path ResolveCase(const fs::path& path)
{
    std::error_code ec;
    if (path.empty()) return path;
    // Where the system itself ignores case, the name is still looked up, so that messages and
    // lists give the spelling the file has.
    const bool there = fs::exists(fs::symlink_status(path, ec));
    // On a case-sensitive system an existing exact name needs no search. symlink_status also
    // counts a dangling link as existing.
    if (there && !plat::NamesIgnoreCase()) return path;
    const fs::path name = path.filename();
    // A path ending in a separator has an empty filename and comes back unchanged.
    if (name.empty()) return path;
    fs::path dir = path.parent_path();
    // A bare name is listed in the current folder, but the result keeps the empty dir, so "Foo"
    // resolves to "FOO" and not "./FOO".
    const fs::path listDir = dir.empty() ? fs::path(".") : dir;
    fs::directory_iterator it(listDir, ec), end;
    // An unreadable folder, or a listing error below, gives back the path unchanged rather than
    // throwing.
    if (ec) return path;
    const std::string wanted = plat::PathText(name);
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path candidate = it->path().filename();
        // The first case-insensitive match in the folder's listing order is taken.
        if (SameText(plat::PathText(candidate), wanted)) return dir / candidate;
    }
    return path;
}

fs::path ResolveCase(const std::string& name) { return ResolveCase(plat::PathOf(name)); }

bool FileExists(const fs::path& path)
{
    std::error_code ec;
    // FileExists resolves case first, so "README" finds "readme"; DirectoryExists does not, so a
    // folder must be spelled exactly on a case-sensitive system.
    return fs::is_regular_file(ResolveCase(path), ec);
}

bool DirectoryExists(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileExists(const std::string& name) { return FileExists(plat::PathOf(name)); }
bool DirectoryExists(const std::string& name) { return DirectoryExists(plat::PathOf(name)); }

static fs::path TempNameFor(const fs::path& target)
{
    // The pid and a process-wide atomic counter keep names apart across processes and across
    // threads of this one: data.ini with pid 4242 gives ".data.ini.tmp4242_0", then "_1".
    static std::atomic<unsigned> counter{0};
    const fs::path dir = target.parent_path();
    const std::string name = "." + plat::PathText(target.filename()) + ".tmp" + std::to_string(plat::CurrentPid()) +
                             "_" + std::to_string(counter++);
    return dir.empty() ? plat::PathOf(name) : dir / plat::PathOf(name);
}

TAtomicFile::TAtomicFile(const fs::path& target) : m_target(target), m_temp(TempNameFor(target))
{
    // Exclusive creation fails instead of reusing a leftover file; the error names the target, not
    // the temporary.
    m_fd = plat::Open(m_temp, plat::OpenWrite | plat::OpenCreate | plat::OpenExclusive, 0644);
    if (m_fd < 0) throw std::system_error(errno, std::generic_category(), plat::PathText(m_target));
}

TAtomicFile::~TAtomicFile()
{
    if (m_fd >= 0) plat::Close(m_fd);
    if (!m_committed) {
        std::error_code ec;
        fs::remove(m_temp, ec);
    }
}

void TAtomicFile::Write(std::string_view data)
{
    // Writes loop because one write may take only part of the buffer. After the first failure
    // later Writes do nothing and the error waits for Finish, so callers need not check each call.
    while (!m_failed && !data.empty()) {
        const long long n = plat::Write(m_fd, data.data(), data.size());
        if (n < 0) {
            m_failed = true;
            m_errno = errno;
            return;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

void TAtomicFile::Finish()
{
    // EINVAL from fsync means the file cannot be synced and is not taken as a write failure. The
    // first error is kept: a close failure only counts when nothing failed before.
    if (!m_failed && plat::Sync(m_fd) != 0 && errno != EINVAL) {
        m_failed = true;
        m_errno = errno;
    }
    if (plat::Close(m_fd) != 0 && !m_failed) {
        m_failed = true;
        m_errno = errno;
    }
    // The descriptor is marked closed before the throw, so the destructor does not close it again;
    // it still removes the temporary because m_committed stays false.
    m_fd = -1;
    if (m_failed) throw std::system_error(m_errno, std::generic_category(), plat::PathText(m_target));
}

void TAtomicFile::Commit()
{
    Finish();
    CommitReplace(m_temp, m_target);
    // Set only after the rename succeeded; if CommitReplace throws, the destructor deletes the
    // temporary.
    m_committed = true;
}

fs::path TAtomicFile::Keep()
{
    Finish();
    // Committed here means only that the destructor leaves the finished temporary for the caller.
    m_committed = true;
    return m_temp;
}

void CommitReplace(const fs::path& temp, const fs::path& target)
{
    // Write onto the existing case-twin, so the folder never holds two spellings of one name.
    const fs::path resolved = ResolveCase(target);
    std::error_code ec;
    // The temporary sits in the target's folder, and a POSIX rename there replaces an existing
    // file in one step, so readers see the old content or the new.
    fs::rename(temp, resolved, ec);
    if (ec) throw std::system_error(ec, plat::PathText(target));
}

void WriteFileAtomic(const fs::path& target, std::string_view data)
{
    TAtomicFile f(target);
    f.Write(data);
    f.Commit();
}

void WriteFileAtomic(const std::string& target, std::string_view data) { WriteFileAtomic(plat::PathOf(target), data); }

}  // namespace dx
