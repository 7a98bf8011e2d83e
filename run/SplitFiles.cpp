/*
 * Turns file manager names into absolute paths under the program folder, where an absolute name
 * replaces that folder, and reads whole text files.
 */
#include "run/SplitFiles.h"

#include "core/SmFileManager.h"
#include "textio/Platform.h"
#include "textio/RegularFile.h"

namespace fs = std::filesystem;

fs::path AbsolutePath(const TSmFileManager& fm, const std::string& name)
{
    return fs::absolute(plat::PathOf(fm.ExecPath()) / plat::PathOf(name)).lexically_normal();
}

std::string ReadTextFile(const std::string& name) { return dx::ReadRegularFile(name); }
