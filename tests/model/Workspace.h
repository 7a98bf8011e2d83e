#pragma once
// A copy of the sample workspace in a temporary folder, with a saved session as the working
// session, and the model run on it.
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>

#include "model/Simulation.h"
#include "tests/model/SourceDir.h"
#include "tests/support/TempDir.h"

// Copies data/ into dir and makes saved session `session` the working one ("" keeps it).
inline void StageWorkspace(const TTempDir& dir, const std::string& session = "")
{
    namespace fs = std::filesystem;
    fs::copy(SourceDir() / "data", dir.path(), fs::copy_options::recursive);
    fs::create_directories(dir.path() / "output");
    if (session.empty()) return;
    const fs::path runio = dir.path() / "runio";
    // Removed first: mingw's copy_file does not overwrite.
    auto copyOver = [](const fs::path& from, const fs::path& to) {
        fs::remove(to);
        fs::copy_file(from, to);
    };
    copyOver(runio / (session + ".smx"), runio / "runopt.dat");
    for (const char* ext : {"ti.tim", "si.sit", "rr.rer"}) {
        std::string up = std::string("SMX") + ext;
        for (auto& c : up)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        copyOver(runio / (session + ext), runio / up);
    }
}

inline std::string OutputFile(const TTempDir& dir, const char* ext = "OUT")
{
    return (dir.path() / "output" / (std::string("SMX.") + ext)).string();
}

// Runs the model on the staged workspace; the log in *log.
inline TModelRunSummary RunStaged(const TTempDir& dir, unsigned threads = 0, std::string* log = nullptr)
{
    std::ostringstream out;
    TModelRunOptions o;
    o.Threads = threads;
    auto s = RunModel((dir.path() / "program").string(), out, o);
    if (log) *log = out.str();
    return s;
}
