// A workspace in a folder whose name holds letters outside ASCII runs as one in an ASCII folder
// does. On Windows every name the programs turn into a path must be read as UTF-8: read in the
// system's code page instead, "año" names another folder, and the run fails or writes there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tests/batchrun/BatchRunWorkspace.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {

// A file's bytes with every spelling of the workspace's own folder taken out.
std::string Scrubbed(const fs::path& file, const fs::path& root)
{
    const std::string text = plat::PathText(root);
    std::string windows = text;
    for (char& c : windows)
        if (c == '/') c = '\\';
    std::string content = ReadWholeFile(file);
    for (const std::string& spelling : {text, windows})
        for (std::size_t at; (at = content.find(spelling)) != std::string::npos;)
            content.replace(at, spelling.size(), "<workspace>");
    return content;
}

// The files of a folder by name, scrubbed.
std::map<std::string, std::string> Files(const fs::path& folder, const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        files[plat::PathText(e.path().filename())] = Scrubbed(e.path(), root);
    return files;
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        names.insert(plat::PathText(e.path().filename()));
    return names;
}

}  // namespace

TEST(FolderName, ASessionRunsInAFolderNamedOutsideAsciiAsInAnAsciiOne)
{
    const std::string folder = "a\xc3\xb1o \xc3\xb1 \xc3\xa9";  // "año ñ é"
    TBatchRunWorkspace plain("", "plain");
    TBatchRunWorkspace odd("", folder);
    ASSERT_EQ(plain.Run({"run", "../runio/DBCROP.smx"}), 0) << plain.Stderr();
    ASSERT_EQ(odd.Run({"run", "../runio/DBCROP.smx"}), 0) << odd.Stderr() << odd.Stdout();

    // The output and the log where they belong, with the same bytes as in the ASCII folder.
    const std::map<std::string, std::string> expected = Files(plain.root / "output", plain.root);
    ASSERT_GE(expected.size(), 2u);
    EXPECT_EQ(Files(odd.root / "output", odd.root), expected);
    EXPECT_EQ(Scrubbed(plat::PathOf(odd.Find("runio/SMX.LOG")), odd.root),
              Scrubbed(plat::PathOf(plain.Find("runio/SMX.LOG")), plain.root));
    // Nothing written beside the workspace, under another spelling of its name.
    EXPECT_EQ(Names(odd.dir.path()), (std::set<std::string>{folder, "stderr.txt", "stdout.txt"}));
    EXPECT_EQ(Names(odd.root), Names(plain.root));
}

// The session named on the command line by its full name, which Windows hands over in UTF-16.
TEST(FolderName, FullNamesOutsideAsciiOnTheCommandLine)
{
    const std::string folder = "Z\xc3\xbcrich \xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0";  // "Zürich Москва"
    TBatchRunWorkspace ws("", folder);
    const std::string session = plat::PathText(ws.root) + "/runio/SJBEET.smx";
    ASSERT_EQ(ws.Run({"run", session}), 0) << ws.Stderr() << ws.Stdout();
    EXPECT_FALSE(Files(ws.root / "output", ws.root).empty());
    EXPECT_EQ(Names(ws.dir.path()), (std::set<std::string>{folder, "stderr.txt", "stdout.txt"}));
}
