/*
 * Builds the workspace for the process-level tests. A temporary folder, or a named subfolder of
 * it, gets a recursive copy of the sample data, the output and meteo/dbmrep folders, semora-batch,
 * and either the real model or a given script. Files in it are looked up whatever their case.
 * Stdout and Stderr read the files that the platform's Start writes into the temporary folder
 * itself, not into root.
 */
#include "tests/batchrun/BatchRunWorkspace.h"

#include <filesystem>

#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

TBatchRunWorkspace::TBatchRunWorkspace(const std::string& stubModel, const std::string& folder)
    : root(folder.empty() ? dir.path() : dir.path() / plat::PathOf(folder))
{
    fs::create_directories(root);
    fs::copy(plat::PathOf(SEMORA_DATA_DIR), root, fs::copy_options::recursive);
    for (const char* d : {"output", "meteo/dbmrep"})
        fs::create_directories(root / d);
    fs::copy_file(plat::PathOf(SEMORA_BATCH), root / "program" / plat::PathOf(plat::ProgramFileName("semora-batch")));
    if (stubModel.empty()) {
        fs::copy_file(plat::PathOf(SEMORA_MODEL_PATH),
                      root / "program" / plat::PathOf(plat::ProgramFileName("semora")));
    } else {
        // The stub takes the model's place as program/semora and is made executable by its owner.
        dx::WriteFileAtomic(root / "program/semora", stubModel);
        fs::permissions(root / "program/semora", fs::perms::owner_all);
    }
}

std::string TBatchRunWorkspace::Program() const { return plat::PathText(root) + "/program/"; }

std::string TBatchRunWorkspace::Find(const std::string& relName) const
{
    return plat::PathText(dx::ResolveCase(root / plat::PathOf(relName)));
}

bool TBatchRunWorkspace::Exists(const std::string& relName) const
{
    std::error_code ec;
    // With the error code, a failing lookup yields false instead of throwing; symlink_status lets
    // a link count even when its target is gone.
    return fs::exists(fs::symlink_status(plat::PathOf(Find(relName)), ec));
}

std::string TBatchRunWorkspace::Stdout() const { return ReadWholeFile(dir.path() / "stdout.txt"); }
std::string TBatchRunWorkspace::Stderr() const { return ReadWholeFile(dir.path() / "stderr.txt"); }
