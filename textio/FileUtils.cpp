/*
 * File helpers that resolve a name's case through dx::ResolveCase before they touch the disk.
 * CopyFileLZ copies in two steps: CopyFileToTemp writes the whole source into a temporary beside
 * the destination, then CommitReplace moves it into place. Failures come back as CopyError codes
 * and can be shown to the user. RemoveFile and IsReadOnlyFile deal with read-only files, and the
 * path helpers shorten names for display.
 */
#include "textio/FileUtils.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "textio/Dialogs.h"
#include "textio/Fd.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/RegularFile.h"

namespace fs = std::filesystem;

bool IsReadOnlyFile(const std::string& fileName)
{
    plat::TFileStat st;
    const fs::path p = dx::ResolveCase(fileName);
    // A file that cannot be stat-ed counts as read-only.
    if (plat::Stat(p, st) != 0) return true;
    return !st.OwnerWritable;
}

void RemoveFile(const std::string& fileName, bool force)
{
    const fs::path p = dx::ResolveCase(fileName);
    std::error_code ec;
    const auto status = fs::symlink_status(p, ec);
    // A missing file, or an error in reading its status, returns with nothing done; symlink_status
    // means a link is removed and not what it points to.
    if (ec || !fs::exists(status)) return;
    if (IsReadOnlyFile(plat::PathText(p))) {
        // Without force the user is asked first. An error in adding write permission is not
        // reported, because the remove below sets ec again and reports its own failure.
        if (!force && !ConfirmYesNo("'" + fileName + " is readonly. Remove anyway?")) return;
        fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
    }
    // remove returning false with no error means the file was already gone.
    if (!fs::remove(p, ec) && ec) throw std::system_error(ec, fileName);
}

std::string CopyFailedMessage(int code, const std::string& fullSrc, const std::string& fullDest)
{
    return "Failed to copy file. (error: " + std::to_string(code) + ")\n" + fullSrc + " -> " + fullDest;
}

namespace {
std::string FullName(const std::string& name)
{
    std::error_code ec;
    const fs::path abs = fs::absolute(plat::PathOf(name), ec);
    return ec ? name : plat::PathText(abs.lexically_normal());
}


}  // namespace

int CopyFileToTemp(const std::string& src, const std::string& dest, fs::path& temp)
{
    const fs::path srcPath = dx::ResolveCase(src);
    const fs::path destPath = dx::ResolveCase(dest);
    // A FIFO or a device as the source would hang the copy or never end it.
    dx::TOpenFailure failure;
    int err = 0;
    TFd in(dx::OpenRegularFile(srcPath, failure, err));
    // Any failure to open the source, whether it is missing or not a regular file, gives
    // CopyErrorSource.
    if (in.get() < 0) return CopyErrorSource;
    // A folder (or anything else) in the destination's place could not be replaced later.
    std::error_code ec;
    const auto destStatus = fs::symlink_status(destPath, ec);
    if (fs::exists(destStatus) && !fs::is_regular_file(destStatus)) return CopyErrorDest;
    try {
        dx::TAtomicFile out(destPath);
        std::vector<char> buf(1 << 16);
        for (;;) {
            const long long n = plat::Read(in.get(), buf.data(), buf.size());
            // A read error gives CopyErrorRead, and a system_error from creating or writing the
            // temporary gives CopyErrorDest; only a failing Keep gives CopyErrorWrite.
            if (n < 0) return CopyErrorRead;
            if (n == 0) break;
            out.Write(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        }
        try {
            temp = out.Keep();
        } catch (const std::system_error&) {
            return CopyErrorWrite;
        }
    } catch (const std::system_error&) {
        return CopyErrorDest;
    }
    return 0;
}

int CopyFileLZ(const std::string& src, const std::string& dest, bool showErrors)
{
    // Three checks make a copy onto itself return 0 with nothing touched: the same text, the same
    // absolute normalized name, or the same file under other names.
    if (src == dest) return 0;
    const fs::path srcPath = dx::ResolveCase(src);
    const fs::path destPath = dx::ResolveCase(dest);
    const std::string fullSrc = FullName(plat::PathText(srcPath));
    const std::string fullDest = FullName(plat::PathText(destPath));
    if (fullSrc == fullDest) return 0;
    if (plat::SameFile(srcPath, destPath)) return 0;
    std::error_code ec;

    fs::path temp;
    int code = CopyFileToTemp(src, dest, temp);
    if (code == 0) {
        try {
            // If the replace fails, the kept temporary is removed and CopyErrorWrite is returned.
            dx::CommitReplace(temp, destPath);
        } catch (const std::system_error&) {
            fs::remove(temp, ec);
            code = CopyErrorWrite;
        }
    }
    if (code != 0 && showErrors) {
        SetNormalCursor();
        ShowError(CopyFailedMessage(code, fullSrc, fullDest));
    }
    return code;
}

void RemoveTrailingBackslash(std::string& path)
{
    // Only one trailing separator is removed, so "a//" becomes "a/".
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
}

std::string ShortenPath(const std::string& path, int maxLen)
{
    if (static_cast<int>(path.size()) <= maxLen) return path;
    // For "/data/runs/long/SMX.OUT" and maxLen 20, tail is ".../SMX.OUT" (11 characters), keep is
    // 9, and the result is "/data/run.../SMX.OUT". When the tail alone does not fit, it is
    // returned even though it is longer than maxLen.
    const std::string tail = ".../" + dx::ExtractFileName(path);
    const int keep = maxLen - static_cast<int>(tail.size());
    if (keep <= 0) return tail;
    return path.substr(0, static_cast<std::size_t>(keep)) + tail;
}
