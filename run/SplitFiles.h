#pragma once
// Small helpers shared by the split, the merge and the cluster scripts.
#include <filesystem>
#include <string>

class TSmFileManager;

// The parts' output folder, relative to each part folder.
inline constexpr const char* PartOutFolder = "out/";

// A file manager's name (relative to the program folder unless absolute) as an absolute path.
std::filesystem::path AbsolutePath(const TSmFileManager& fm, const std::string& name);
// The whole file, found without regard to case; throws when it cannot be read.
std::string ReadTextFile(const std::string& name);
