/*
 * Opens and reads data files only when they are regular files. The path is checked before opening
 * and the descriptor again after, so a device or FIFO is never read from. OpenRegularFile sorts a
 * refusal into Missing, NotRegular or Other and sets an errno value. ReadRegularFile first looks
 * the name up without regard to case, then turns those refusals into EDxError or std::system_error
 * before handing the descriptor to ReadAll. ReadAll and ReadChunks both loop on plat::Read until
 * it returns 0.
 */
#include "textio/RegularFile.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include "textio/DxErrors.h"
#include "textio/Fd.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace dx {

int OpenRegularFile(const std::filesystem::path& path, TOpenFailure& failure, int& err)
{
    failure = TOpenFailure::None;
    err = 0;
    // Looked at before opening, so that no device is opened at all.
    plat::TFileStat st;
    if (const int e = plat::Stat(path, st); e != 0) {
        err = e;
        // ENOTDIR also counts as missing, as when a path runs through a file, such as a.txt/b.
        failure = err == ENOENT || err == ENOTDIR ? TOpenFailure::Missing : TOpenFailure::Other;
        return -1;
    }
    if (!st.Regular) {
        failure = TOpenFailure::NotRegular;
        return -1;
    }
    // Non-blocking, in case it was swapped for a FIFO in the meantime; checked again once open.
    const int fd = plat::Open(path, plat::OpenRead | plat::OpenNonBlock);
    if (fd < 0) {
        err = errno;
        failure = err == ENOENT ? TOpenFailure::Missing : TOpenFailure::Other;
        return -1;
    }
    // Catches a file replaced between Stat and Open; the descriptor is closed so it is not left
    // open.
    if (plat::StatFd(fd, st) != 0 || !st.Regular) {
        plat::Close(fd);
        failure = TOpenFailure::NotRegular;
        return -1;
    }
    plat::SetBlocking(fd);
    return fd;
}

std::string NotRegularFileMessage(const std::string& name) { return "'" + name + "' is not a regular file"; }

std::string ReadRegularFile(const std::string& name)
{
    TOpenFailure failure;
    int err = 0;
    TFd fd(OpenRegularFile(ResolveCase(name), failure, err));
    switch (failure) {
        case TOpenFailure::None:
            break;
        case TOpenFailure::Missing:
            throw EDxError("File '" + name + "' not found");
        case TOpenFailure::NotRegular:
            throw EDxError(NotRegularFileMessage(name));
        case TOpenFailure::Other:
            throw std::system_error(err, std::generic_category(), name);
    }
    return ReadAll(fd.get(), name);
}

std::string ReadAll(int fd, const std::string& name)
{
    std::string text;
    char buf[1 << 16];
    for (;;) {
        const long long n = plat::Read(fd, buf, sizeof buf);
        if (n < 0) throw std::system_error(errno, std::generic_category(), name);
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

void ReadChunks(int fd, const std::string& name, const std::function<void(std::string_view)>& take)
{
    // Each view handed to take points into buf and holds only until the next read overwrites it.
    std::vector<char> buf(std::size_t{1} << 20);
    for (;;) {
        const long long n = plat::Read(fd, buf.data(), buf.size());
        if (n < 0) throw std::system_error(errno, std::generic_category(), name);
        if (n == 0) break;
        take(std::string_view(buf.data(), static_cast<std::size_t>(n)));
    }
}

}  // namespace dx
