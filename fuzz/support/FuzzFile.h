#pragma once
// The readers take file names: each fuzz input is written to a file in a folder of this
// process's own, removed at exit.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

class TFuzzFiles {
public:
    TFuzzFiles() : m_dir(std::filesystem::temp_directory_path() / ("semora-fuzz-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
    }
    ~TFuzzFiles()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    TFuzzFiles(const TFuzzFiles&) = delete;
    TFuzzFiles& operator=(const TFuzzFiles&) = delete;

    std::string Write(const std::string& name, const uint8_t* data, std::size_t size) const
    {
        const std::string path = Path(name);
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            if (size > 0) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        return path;
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

private:
    std::filesystem::path m_dir;
};

// The input as the one file a reader needs.
inline std::string WriteFuzzFile(const uint8_t* data, std::size_t size)
{
    static const TFuzzFiles files;
    return files.Write("input.dat", data, size);
}
