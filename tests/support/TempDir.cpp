/*
 * Gives each test a fresh folder under the system temporary directory and puts the file system
 * back afterwards. The constructor remembers the current directory and creates a uniquely named
 * folder. The destructor returns to the saved directory, then removes the whole folder tree. Write
 * and Read work on names relative to the folder, in binary mode so that line ends are written and
 * read back byte for byte.
 */
#include "tests/support/TempDir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "textio/Platform.h"

namespace fs = std::filesystem;

TTempDir::TTempDir() : m_oldCwd(fs::current_path())
{
    std::random_device rd;
    // create_directory returns false when the name already exists, so a clash just tries another
    // random number. After 100 failed tries the constructor throws.
    for (int i = 0; i < 100; ++i) {
        fs::path p = fs::temp_directory_path() / plat::PathOf("semora-test-" + std::to_string(rd()));
        if (fs::create_directory(p)) {
            m_path = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TTempDir::~TTempDir()
{
    std::error_code ec;
    // The current directory goes back first, in case the test moved into the folder that is about
    // to be removed. Every step takes an error_code, so the destructor never throws.
    fs::current_path(m_oldCwd, ec);
    // Read-only files and folders left by a test must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

std::string TTempDir::str() const { return plat::PathText(m_path) + "/"; }

std::string TTempDir::Write(const std::string& relName, std::string_view content) const
{
    const fs::path p = m_path / plat::PathOf(relName);
    fs::create_directories(p.parent_path());
    // Binary mode keeps "\r\n" and other bytes unchanged on every platform.
    std::ofstream out(p, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return plat::PathText(p);
}

std::string TTempDir::Read(const std::string& relName) const { return ReadWholeFile(m_path / plat::PathOf(relName)); }

// Reads the whole file in binary. A file that cannot be opened reads as an empty string.
std::string ReadWholeFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
