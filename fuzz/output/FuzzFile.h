/*
 * Writes each input, under the name it is given, into a temporary folder named after this
 * process's id. The folder is created by the constructor and removed by the destructor, with any
 * removal error ignored. Write returns the path even when the file cannot be opened.
 */
#pragma once
// The readers take file names: each input is written to a file of this process's own.
#include <unistd.h>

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

    std::string Write(const std::string& name, const uint8_t* data, std::size_t size) const
    {
        const std::string path = (m_dir / name).string();
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            // fopen with "wb" already truncates the file, so an empty input leaves an empty file.
            if (size > 0) std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        return path;
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

private:
    std::filesystem::path m_dir;
};
