#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"

namespace {

// SkipUntil and SkipUntilInt pass over lines without splitting them where they can; they must
// stop at the same line, and leave the same current line at the end of the file, as reading
// every line with NextLine and testing it.
struct TSkipState {
    bool found;
    std::string line;
    std::vector<std::string> words;
    bool operator==(const TSkipState&) const = default;
};

TSkipState State(bool found, const TDxTextFile& f) { return {found, f.Line().Str(), f.Line().WordList()}; }

const char* const SkipText =
    "  RUNNAM = R1\r\n"
    "RUNNAMX = no\r\n"
    "\tRUNNAM tab\r\n"
    "\r\n"
    "   \r\n"
    "WATER BALANCE ROOT\r\n"
    "  WATER  BALANCE  ROOT  ZONE  \r\n"
    "x 12\r\n"
    "+7 a\r\n"
    "\t8 tabbed\r\n"
    "-\r\n"
    "1.5 no\r\n"
    "42\r\n"
    "last line 3";

}  // namespace

TEST(DxTextFileTest, SkipLoopsAgreeWithReadingEveryLine)
{
    TTempDir dir;
    const std::string name = dir.Write("skip.txt", SkipText);
    const std::vector<std::vector<std::string>> lists = {
        {"RUNNAM"}, {"RUNNAM", "="}, {"WATER", "BALANCE", "ROOT", "ZONE"}, {"42"}, {"last"}, {"absent"}, {""}, {"a b"}};
    for (const auto& list : lists) {
        TDxTextFile quick(name), slow(name);
        for (int round = 0; round < 3; ++round) {
            const bool a = quick.SkipUntil(list);
            bool b = false;
            while (!b && slow.NextLine()) b = slow.Line().Match(list);
            ASSERT_EQ(State(a, quick), State(b, slow)) << list[0] << " round " << round;
        }
    }
    TDxTextFile quick(name), slow(name);
    for (int round = 0; round < 6; ++round) {
        const bool a = quick.SkipUntilInt();
        bool b = false;
        while (!b && slow.NextLine()) b = slow.Line().NoOfWords() > 0 && IsInteger(slow.Line().WordView(1));
        ASSERT_EQ(State(a, quick), State(b, slow)) << "round " << round;
    }
}

TEST(DxTextFileTest, SkipAtTheEndLeavesTheLastLineCurrent)
{
    TTempDir dir;
    TDxTextFile f(dir.Write("end.txt", "a\r\nb c\r\n"));
    EXPECT_FALSE(f.SkipUntil({"zzz"}));
    EXPECT_EQ(f.Line().Str(), "b c");
    EXPECT_EQ(f.Line().NoOfWords(), 2);
    EXPECT_FALSE(f.SkipUntilInt());
    EXPECT_EQ(f.Line().Str(), "b c");
    f.ResetFile();
    EXPECT_TRUE(f.SkipUntil({"b"}));
    EXPECT_EQ(f.Line().GetWord(2), "c");
}

TEST(DxTextFileTest, SkipWithCommaSeparatorSplitsEveryLine)
{
    TTempDir dir;
    TDxTextFile f(dir.Write("csv.txt", "x,1\r\n a,2\r\na,3\r\n"));
    f.SetWordSep(",");
    f.NextLine();
    // " a" is not "a" in strict mode, so only the third line matches.
    EXPECT_TRUE(f.SkipUntil({"a"}));
    EXPECT_EQ(f.Line().GetWord(2), "3");
}

TEST(DxTextFileTest, LongLinesAcrossBufferFills)
{
    TTempDir dir;
    std::string text;
    for (int i = 0; i < 3000; ++i) text += std::string(static_cast<std::size_t>(i % 400), 'x') + " " + std::to_string(i) + "\r\n";
    text += "END 1";
    TDxTextFile f(dir.Write("long.txt", text));
    EXPECT_TRUE(f.SkipUntil({"END"}));
    EXPECT_EQ(f.Line().GetWord(2), "1");
    f.ResetFile();
    int lines = 0;
    while (f.NextLine()) {
        if (lines < 3000) {
            ASSERT_EQ(f.Line().LastWord(), std::to_string(lines));
        }
        ++lines;
    }
    EXPECT_EQ(lines, 3001);
}
