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
    std::string str() const { return m_path.generic_string() + "/"; }
    // Writes a file (folders created as needed) and returns its full name.
    std::string Write(const std::string& relName, std::string_view content) const;
    std::string Read(const std::string& relName) const;

private:
    std::filesystem::path m_path;
    std::filesystem::path m_oldCwd;
};

std::string ReadWholeFile(const std::filesystem::path& p);
