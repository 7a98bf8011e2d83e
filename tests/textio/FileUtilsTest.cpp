/*
 * Checks RemoveFile, IsReadOnlyFile, CopyFileLZ, ShortenPath and RemoveTrailingBackslash on files
 * in a TTempDir. TFakeDialogs records the yes/no and error dialogs. Answers are queued before a
 * call and the texts shown are read back by kind, so each test asserts both what happened to the
 * file and the exact message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/FileUtils.h"
#include "tests/support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {
void MakeReadOnly(const std::string& name)
{
    // Clears the write bit for owner, group and others.
    fs::permissions(name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}
}  // namespace

TEST(RemoveFile, MissingWritableAndReadOnly)
{
    TTempDir dir;
    TFakeDialogs dialogs;
    EXPECT_NO_THROW(RemoveFile(dir.str() + "missing.txt", false));

    const std::string ro = dir.Write("ro.txt", "x");
    MakeReadOnly(ro);
    EXPECT_TRUE(IsReadOnlyFile(ro));
    // The queued "no" answers the dialog, so the file stays.
    dialogs.QueueAnswer(false);
    RemoveFile(ro, false);
    EXPECT_TRUE(fs::exists(ro));
    ASSERT_EQ(dialogs.Texts("YesNo"), std::vector<std::string>{"'" + ro + " is readonly. Remove anyway?"});

    dialogs.QueueAnswer(true);
    RemoveFile(ro, false);
    EXPECT_FALSE(fs::exists(ro));

    const std::string ro2 = dir.Write("RO2.TXT", "x");
    MakeReadOnly(ro2);
    // With force set no question is asked, which leaves two dialogs in all, both from the earlier
    // calls.
    RemoveFile(dir.str() + "ro2.txt", true);  // forced, and found whatever the case
    EXPECT_FALSE(fs::exists(ro2));
    EXPECT_EQ(dialogs.shown.size(), 2u);

    // A missing file counts as read-only here.
    EXPECT_TRUE(IsReadOnlyFile(dir.str() + "missing.txt"));
}

TEST(RemoveFile, AFolderCannotBeDeletedAsAFile)
{
    TTempDir dir;
    dir.Write("sub/inner.txt", "x");
    EXPECT_THROW(RemoveFile(dir.str() + "sub", true), std::system_error);
}

TEST(CopyFileLZ, CopiesAndOverwrites)
{
    TTempDir dir;
    const std::string src = dir.Write("a.txt", "content");
    dir.Write("B.TXT", "old and longer");
    // 0 means success; "b.txt" finds the existing "B.TXT" and overwrites it.
    EXPECT_EQ(CopyFileLZ(src, dir.str() + "b.txt", false), 0);
    EXPECT_EQ(dir.Read("B.TXT"), "content");
    if (CaseSensitiveNames()) {
        EXPECT_FALSE(fs::exists(dir.path() / "b.txt"));  // no case-twin left beside it
    }
}

TEST(CopyFileLZ, SameFileIsLeftAlone)
{
    TTempDir dir;
    const std::string src = dir.Write("same.txt", "content");
    // Makes the relative names below resolve inside the temporary folder.
    fs::current_path(dir.path());
    EXPECT_EQ(CopyFileLZ(src, src, true), 0);
    EXPECT_EQ(CopyFileLZ("same.txt", src, true), 0);
    // Relative, upper-case and "./" spellings of one file are all recognised as the source itself.
    EXPECT_EQ(CopyFileLZ("./SAME.TXT", src, true), 0);
    std::error_code ec;
    fs::create_symlink(src, dir.path() / "link.txt", ec);
    if (!ec) {
        EXPECT_EQ(CopyFileLZ(src, dir.str() + "link.txt", true), 0);
    } else {
        EXPECT_FALSE(CaseSensitiveNames()) << "only Windows may refuse to make a symbolic link";
    }
    EXPECT_EQ(dir.Read("same.txt"), "content");
}

TEST(CopyFileLZ, FailuresLeaveTheDestinationAndReportOnRequest)
{
    TTempDir dir;
    TFakeDialogs dialogs;
    dir.Write("dest.txt", "keep");
    const std::string missing = dir.str() + "missing.txt";
    // Without the report flag a failure shows no dialog and leaves the destination untouched.
    EXPECT_EQ(CopyFileLZ(missing, dir.str() + "dest.txt", false), CopyErrorSource);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(dir.Read("dest.txt"), "keep");

    EXPECT_EQ(CopyFileLZ(missing, dir.str() + "dest.txt", true), CopyErrorSource);
    ASSERT_EQ(dialogs.Texts("Error").size(), 1u);
    // The error text holds the code and both names joined by " -> ".
    EXPECT_EQ(dialogs.Texts("Error")[0],
              "Failed to copy file. (error: -1)\n" + missing + " -> " + dir.str() + "dest.txt");

    const std::string src = dir.Write("src.txt", "x");
    EXPECT_EQ(CopyFileLZ(src, dir.str() + "no/such/dir.txt", false), CopyErrorDest);
    // A missing destination folder gives CopyErrorDest; a folder as source gives CopyErrorSource.
    EXPECT_EQ(CopyFileLZ(dir.str(), dir.str() + "d2.txt", false), CopyErrorSource);  // a folder
}

// A FIFO as the source would wait for a writer, /dev/zero would fill the disk.
TEST(CopyFileLZ, OnlyARegularSourceIsCopied)
{
    TTempDir dir;
    dir.Write("dest.txt", "keep");
    const std::string fifo = dir.str() + "pipe.smx";
    if (!MakeFifo(fifo)) GTEST_SKIP() << "Windows has no FIFOs or devices";
    for (const std::string& src : {fifo, std::string("/dev/zero")}) {
        Watchdog(60);  // a copy that waits on the FIFO fails the test instead of hanging it
        EXPECT_EQ(CopyFileLZ(src, dir.str() + "dest.txt", false), CopyErrorSource) << src;
        Watchdog(0);
        EXPECT_EQ(dir.Read("dest.txt"), "keep") << src;
    }
}

TEST(PathText, ShortenAndTrailingSeparator)
{
    const std::string path = "/data/abcdefgh/ij/run.out";
    ASSERT_EQ(path.size(), 25u);
    EXPECT_EQ(ShortenPath(path, 25), path);
    // "/data/abc" (9) + "..." (3) + "/run.out" (8) = 20 characters.
    EXPECT_EQ(ShortenPath(path, 20), "/data/abc.../run.out");
    // Even when the limit is below ".../run.out" (11 characters), the file name is kept whole.
    EXPECT_EQ(ShortenPath(path, 5), ".../run.out");

    std::string s = "dir/";
    RemoveTrailingBackslash(s);
    EXPECT_EQ(s, "dir");
    // A second call changes nothing, and an empty string stays empty.
    RemoveTrailingBackslash(s);
    EXPECT_EQ(s, "dir");
    s.clear();
    RemoveTrailingBackslash(s);
    EXPECT_EQ(s, "");
}
