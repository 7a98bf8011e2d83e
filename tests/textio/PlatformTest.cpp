#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

// Searches in memory agree with a plain search, at the edges too.
TEST(Platform, MemMemAndMemRChrFindWhatAPlainSearchFinds)
{
    struct Case {
        std::string hay, needle;
    };
    const Case cases[] = {{"abc", "a"}, {"abc", "c"}, {"abc", "abc"}, {"abc", "abcd"}, {"abcabc", "ca"},
                          {"aaab", "aab"}, {"", "a"}, {"x\ny\n", "\n"}, {"ab", "b"}, {"abc", "x"}};
    for (const Case& c : cases) {
        const char* got = plat::MemMem(c.hay.data(), c.hay.size(), c.needle.data(), c.needle.size());
        const std::size_t want = c.hay.find(c.needle);
        EXPECT_EQ(got ? static_cast<std::size_t>(got - c.hay.data()) : std::string::npos, want)
            << c.hay << " / " << c.needle;
        const char* last = plat::MemRChr(c.hay.data(), c.needle[0], c.hay.size());
        EXPECT_EQ(last ? static_cast<std::size_t>(last - c.hay.data()) : std::string::npos, c.hay.rfind(c.needle[0]))
            << c.hay << " / " << c.needle[0];
    }
}

// Files are read and written byte for byte: CR LF stays CR LF, a lone LF stays LF, and a
// Ctrl+Z does not end the file.
TEST(Platform, FilesAreReadAndWrittenAsBytes)
{
    TTempDir dir;
    const fs::path file = dir.path() / "bytes.txt";
    const std::string text = "one\r\ntwo\nthree\x1a\r\nend";
    const int out = plat::Open(file, plat::OpenWrite | plat::OpenCreate | plat::OpenExclusive);
    ASSERT_GE(out, 0);
    EXPECT_EQ(plat::Write(out, text.data(), text.size()), static_cast<long long>(text.size()));
    EXPECT_EQ(plat::Sync(out), 0);
    EXPECT_EQ(plat::Close(out), 0);
    EXPECT_EQ(fs::file_size(file), text.size());

    // Made only once.
    EXPECT_LT(plat::Open(file, plat::OpenWrite | plat::OpenCreate | plat::OpenExclusive), 0);
    EXPECT_EQ(errno, EEXIST);

    const int in = plat::Open(file, plat::OpenRead);
    ASSERT_GE(in, 0);
    char buf[64] = {};
    EXPECT_EQ(plat::Read(in, buf, sizeof buf), static_cast<long long>(text.size()));
    EXPECT_EQ(std::string(buf, text.size()), text);
    plat::TFileStat st;
    ASSERT_EQ(plat::StatFd(in, st), 0);
    EXPECT_TRUE(st.Regular);
    EXPECT_EQ(st.Size, text.size());
    plat::Close(in);
}

TEST(Platform, StatTellsFilesFromFoldersAndMissingNames)
{
    TTempDir dir;
    dir.Write("sub/file.txt", "x");
    plat::TFileStat st;
    ASSERT_EQ(plat::Stat(dir.path() / "sub", st), 0);
    EXPECT_TRUE(st.Directory);
    EXPECT_FALSE(st.Regular);
    ASSERT_EQ(plat::Stat(dir.str() + "sub/", st), 0) << "a folder with a trailing separator";
    EXPECT_TRUE(st.Directory);
    ASSERT_EQ(plat::Stat(dir.path() / "sub" / "file.txt", st), 0);
    EXPECT_TRUE(st.Regular);
    EXPECT_EQ(plat::Stat(dir.path() / "none.txt", st), ENOENT);
}

// A folder is the same folder however it is written; two files are two files.
TEST(Platform, FileIdentityIsByTheFileNotByItsName)
{
    TTempDir dir;
    dir.Write("a/one.txt", "1");
    dir.Write("a/two.txt", "2");
    EXPECT_TRUE(plat::SameFile(dir.path() / "a", dir.str() + "a/../a/."));
    EXPECT_TRUE(plat::SameFile(dir.path() / "a/one.txt", dir.str() + "a/./one.txt"));
    EXPECT_FALSE(plat::SameFile(dir.path() / "a/one.txt", dir.path() / "a/two.txt"));
    EXPECT_FALSE(plat::SameFile(dir.path() / "a", dir.path()));
    EXPECT_FALSE(plat::SameFile(dir.path() / "none", dir.path() / "none"));

    const int one = plat::Open(dir.path() / "a/one.txt", plat::OpenRead);
    const int again = plat::Open(dir.str() + "a/one.txt", plat::OpenRead);
    const int two = plat::Open(dir.path() / "a/two.txt", plat::OpenRead);
    EXPECT_TRUE(plat::FileIdOf(one).Known());
    EXPECT_EQ(plat::FileIdOf(one), plat::FileIdOf(again));
    EXPECT_EQ(plat::FileIdOf(one), plat::FileIdOf(dir.path() / "a/one.txt"));
    EXPECT_FALSE(plat::FileIdOf(one) == plat::FileIdOf(two));
    for (int fd : {one, again, two})
        plat::Close(fd);
}

// The lock excludes another open of the file until it is closed.
TEST(Platform, TheLockIsExclusiveUntilItsFileIsClosed)
{
    TTempDir dir;
    const fs::path file = dir.path() / "lock";
    const int first = plat::Open(file, plat::OpenReadWrite | plat::OpenCreate);
    const int second = plat::Open(file, plat::OpenReadWrite);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(plat::TryLock(first), 1);
    EXPECT_EQ(plat::TryLock(second), 0);
    plat::Close(first);
    EXPECT_EQ(plat::TryLock(second), 1);
    plat::Close(second);
}

TEST(Platform, ThisProgramsPathAndNamesFitTheSystem)
{
    const std::string exe = plat::ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.find('\\'), std::string::npos) << exe;
    EXPECT_TRUE(fs::is_regular_file(exe)) << exe;
    EXPECT_NE(exe.find("textio_tests"), std::string::npos) << exe;
    const bool batch = plat::BatchFileScripts();
    EXPECT_EQ(plat::ProgramFileName("semora"), batch ? "semora.exe" : "semora");
    EXPECT_EQ(std::string(plat::RunScriptFileName()), batch ? "run.bat" : "run.sh");
    EXPECT_EQ(fs::path(exe).extension() == ".exe", batch);
    EXPECT_GE(plat::UsableCores(), 1u);
}

TEST(Platform, PathTextUsesSlashes)
{
    TTempDir dir;
    const std::string text = plat::PathText(fs::absolute(dir.path() / "a" / "b.txt"));
    EXPECT_EQ(text.find('\\'), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 8), "/a/b.txt");
}

// Names outside ASCII: UTF-8 text names a file that a listing of its folder gives back as the
// same text, and a path's text is that UTF-8 again (Windows' narrow conversions would turn
// "ñ" into two other letters, or fail on letters its code page lacks).
TEST(Platform, Utf8NamesGoThroughPathsAsTheyAre)
{
    const char* const names[] = {
        "plain.txt",
        "a\xc3\xb1o \xc3\xb1 \xc3\xa9",                      // "año ñ é": Latin letters with marks
        "Z\xc3\xbcrich.smx",                                 // "Zürich.smx"
        "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0",  // Cyrillic, in no Western code page
        "\xe6\x97\xa5\xe6\x9c\xac.csv",                      // CJK
        "\xf0\x9f\x8c\xbe wheat",                            // beyond 16 bits: a surrogate pair on Windows
    };
    TTempDir dir;
    for (const char* name : names) {
        EXPECT_EQ(plat::PathText(plat::PathOf(name)), name);
        const fs::path file = dir.path() / plat::PathOf(name);
        EXPECT_EQ(plat::PathText(file), dir.str() + name);
        const int fd = plat::Open(file, plat::OpenWrite | plat::OpenCreate | plat::OpenExclusive);
        ASSERT_GE(fd, 0) << name;
        plat::Close(fd);
        int found = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
            found += plat::PathText(e.path().filename()) == name;
        EXPECT_EQ(found, 1) << name;
        plat::TFileStat st;
        EXPECT_EQ(plat::Stat(plat::PathOf(dir.str() + name), st), 0) << name;
    }
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator())),
              std::size(names));
}

// Text that is not UTF-8 (a file written in an old code page) still names a path: no exception,
// and the file made by that path is found again by the same text.
TEST(Platform, TextThatIsNotUtf8StillNamesAFile)
{
    TTempDir dir;
    const std::string name = "caf\xe9 \xff.txt";
    fs::path file;
    ASSERT_NO_THROW(file = dir.path() / plat::PathOf(name));
    const int fd = plat::Open(file, plat::OpenWrite | plat::OpenCreate | plat::OpenExclusive);
    ASSERT_GE(fd, 0);
    plat::Close(fd);
    plat::TFileStat st;
    EXPECT_EQ(plat::Stat(dir.path() / plat::PathOf(name), st), 0);
    EXPECT_TRUE(st.Regular);
    const std::string listed = plat::PathText(fs::directory_iterator(dir.path())->path().filename());
    EXPECT_EQ(listed, plat::PathText(plat::PathOf(name)));
}

// A Windows name need not be valid UTF-16 (a lone surrogate is allowed): its text is still had,
// with U+FFFD in its place, where a conversion that throws would stop a folder's listing.
TEST(Platform, ANameThatIsNotValidUtf16StillGivesText)
{
    if (!plat::BatchFileScripts()) GTEST_SKIP() << "a POSIX name is bytes";
    std::string text;
    ASSERT_NO_THROW(text = plat::PathText(fs::path(std::wstring{L'a', wchar_t(0xD800), L'b'})));
    EXPECT_EQ(text, "a\uFFFDb");
}

// The "C" numbers hold inside the scope only: the program's own locale is back after it.
TEST(Platform, CNumbersHoldForTheScopeOnly)
{
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de-DE") && !std::setlocale(LC_ALL, "German"))
        GTEST_SKIP() << "no German locale";
    auto text = [] {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", 2.5);
        return std::string(buf);
    };
    const std::string german = text();
    {
        plat::TCNumbers scope;
        EXPECT_EQ(text(), "2.5");
    }
    EXPECT_EQ(text(), german);
    EXPECT_EQ(german, "2,5");
    std::setlocale(LC_ALL, old.c_str());
}
