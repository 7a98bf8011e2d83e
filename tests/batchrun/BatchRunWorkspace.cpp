#include "tests/batchrun/BatchRunWorkspace.h"

#include <filesystem>

#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

TBatchRunWorkspace::TBatchRunWorkspace(const std::string& stubModel)
{
    fs::copy(SEMORA_DATA_DIR, dir.path(), fs::copy_options::recursive);
    for (const char* d : {"output", "meteo/dbmrep"})
        fs::create_directories(dir.path() / d);
    fs::copy_file(SEMORA_BATCH, dir.path() / "program" / plat::ProgramFileName("semora-batch"));
    if (stubModel.empty()) {
        fs::copy_file(SEMORA_MODEL_PATH, dir.path() / "program" / plat::ProgramFileName("semora"));
    } else {
        dir.Write("program/semora", stubModel);
        fs::permissions(dir.path() / "program/semora", fs::perms::owner_all);
    }
}

std::string TBatchRunWorkspace::Find(const std::string& relName) const
{
    return dx::ResolveCase(dir.path() / relName).string();
}

bool TBatchRunWorkspace::Exists(const std::string& relName) const
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(Find(relName), ec));
}

std::string TBatchRunWorkspace::Stdout() const { return ReadWholeFile(dir.path() / "stdout.txt"); }
std::string TBatchRunWorkspace::Stderr() const { return ReadWholeFile(dir.path() / "stderr.txt"); }
