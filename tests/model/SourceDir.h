#pragma once
// The project's source folder: from CTest's environment, else the one this test was built from.
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path SourceDir()
{
    const char* env = std::getenv("SEMORA_SOURCE_DIR");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(SEMORA_SOURCE_DIR_DEFAULT);
}
