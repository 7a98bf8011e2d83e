/*
 * Checks path text helpers, lookup that ignores case, atomic writes and INI parsing. The file
 * tests count the folder's entries after writing, so a leftover temporary file or a second name
 * that differs only in case fails them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempDir.h"
#include "textio/IniFile.h"
#include "textio/Paths.h"
#include "tests/support/TestPlatform.h"

using namespace dx;
namespace fs = std::filesystem;

TEST(Paths, NameParts)
{
    EXPECT_EQ(NativePath("..\\output\\"), "../output/");
    EXPECT_EQ(ExtractFileName("/my.data/runio/Oats.smx"), "Oats.smx");
    EXPECT_EQ(ExtractFilePath("/my.data/runio/Oats.smx"), "/my.data/runio/");
    // The dot in "my.data" lies in a folder name, so it is no extension.
    EXPECT_EQ(RemoveFileExt("/my.data/runio/Oats"), "/my.data/runio/Oats");
    EXPECT_EQ(ExtractFileExt("/my.data/runio/Oats"), "");
    // Only the last extension is replaced.
    EXPECT_EQ(ChangeFileExt("a/b.c.smx", ".log"), "a/b.c.log");
    EXPECT_EQ(UpperFileName("../runio/smxti.tim"), "../runio/SMXTI.TIM");
    EXPECT_EQ(WithTrailingSeparator("../out"), "../out/");
    EXPECT_EQ(WithTrailingSeparator(""), "");
}

TEST(Paths, CaseInsensitiveLookupAndWriting)
{
    TTempDir dir;
    dir.Write("Wheat.smx", "old");
    EXPECT_TRUE(FileExists(dir.str() + "WHEAT.SMX"));
    // Returns the spelling found on disk.
    EXPECT_EQ(ResolveCase(dir.path() / "wheat.SMX"), dir.path() / "Wheat.smx");
    EXPECT_FALSE(FileExists(dir.str() + "barley.smx"));

    // Writing onto another case replaces the file: no case-twins.
    WriteFileAtomic(dir.path() / "WHEAT.SMX", "new");
    EXPECT_EQ(dir.Read("Wheat.smx"), "new");
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(Paths, FailedAtomicWriteLeavesTheOldFile)
{
    TTempDir dir;
    dir.Write("keep.txt", "good");
    {
        TAtomicFile f(dir.path() / "keep.txt");
        f.Write("half");
        // not committed: as if the writer failed half-way
    }
    // Dropping the writer without committing keeps the old content and leaves no temporary file.
    EXPECT_EQ(dir.Read("keep.txt"), "good");
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
    EXPECT_THROW(WriteFileAtomic(dir.path() / "no-such-folder" / "x.txt", "x"), std::system_error);
}

TEST(IniFile, OrdinarySemantics)
{
    const auto ini = TDxIniFile::Parse(
        "garbage line\r\n"
        "; comment\r\n"
        "KEY=outside\r\n"
        "[ Directory Settings For SEMORA ]\r\n"
        "  outdir  =  ..\\output\\  \r\n"
        "crpdir=\"../crop d/\"\n"
        "unknown=1\n"
        "[Other]\n"
        "SOLDIR=elsewhere\n");
    // Section names match despite case and the blanks inside the brackets; keys match despite
    // case; values are trimmed and unquoted; SOLDIR belongs to another section; keys before any
    // section fall under "".
    const char* s = "Directory settings for SEMORA";
    EXPECT_EQ(ini.ReadString(s, "OUTDIR", "def"), "..\\output\\");
    EXPECT_EQ(ini.ReadString(s, "CRPDIR", "def"), "../crop d/");
    EXPECT_EQ(ini.ReadString(s, "SOLDIR", "def"), "def");
    EXPECT_EQ(ini.ReadString("", "KEY", "def"), "outside");
    EXPECT_FALSE(ini.HasKey(s, "KEY"));
}
