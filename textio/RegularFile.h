#pragma once
// Opening files for reading when they are regular files only: a FIFO would wait for a writer
// and a device such as /dev/zero never ends, so neither may be taken for a data file.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace dx {

enum class TOpenFailure { None, Missing, NotRegular, Other };

// Opens path (as given: no case lookup) for reading and returns the descriptor, or -1 with the
// reason and errno. Nothing is read from a file that is refused, and a FIFO is not waited for.
int OpenRegularFile(const std::filesystem::path& path, TOpenFailure& failure, int& err);

// Everything from fd to its end; throws std::system_error naming name when a read fails.
std::string ReadAll(int fd, const std::string& name);
// The same a piece at a time, for files too large to hold at once.
void ReadChunks(int fd, const std::string& name, const std::function<void(std::string_view)>& take);

// The message for a file that is refused because it is not a regular file.
std::string NotRegularFileMessage(const std::string& name);

// The whole file, found without regard to case. Throws EDxError "File '<name>' not found" or
// NotRegularFileMessage, std::system_error when it cannot be read.
std::string ReadRegularFile(const std::string& name);

}  // namespace dx
