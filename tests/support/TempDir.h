#pragma once
// A fresh folder for one test, removed afterwards; also restores the current directory.
#include <filesystem>
#include <string>
#include <string_view>

class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder's name in UTF-8 with a trailing "/".
    std::string str() const;
    // Writes a file (folders created as needed) and returns its full name; names are UTF-8.
    std::string Write(const std::string& relName, std::string_view content) const;
    std::string Read(const std::string& relName) const;

private:
    std::filesystem::path m_path;
    std::filesystem::path m_oldCwd;
};

std::string ReadWholeFile(const std::filesystem::path& p);
