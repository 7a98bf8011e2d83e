#pragma once
// The fuzz input as a file, for readers that only read files.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

inline std::string WriteFuzzFile(const uint8_t* data, size_t size)
{
    static const std::string name =
        (std::filesystem::temp_directory_path() / ("semora-fuzz-" + std::to_string(::getpid()) + ".dat")).string();
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return name;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return name;
}
