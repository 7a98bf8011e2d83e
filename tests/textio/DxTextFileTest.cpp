#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"
#include "textio/DxTextFile.h"

namespace {
std::vector<std::string> AllLines(const std::string& file)
{
    TDxTextFile f(file);
    std::vector<std::string> lines;
    while (f.NextLine()) lines.push_back(f.Line().Str());
    return lines;
}
}  // namespace

TEST(DxTextFile, LineEndsAndLastLine)
{
    TTempDir dir;
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "a b\r\nc\r\n", {"a b", "c"}},
        {"LF", "a b\nc\n", {"a b", "c"}},
        {"no final break", "a\r\nlast", {"a", "last"}},
        {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"empty file", "", {}},
        {"NUL bytes", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        {"final CR without LF", "x\r", {"x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(AllLines(dir.Write(std::string(c.name) + ".txt", c.content)), c.lines) << c.name;
}

TEST(DxTextFile, LinesLongerThanTheBuffer)
{
    TTempDir dir;
    const std::string longLine(1'000'000, 'x');
    const std::string crlfAcrossFill = std::string((1 << 18) - 1, 'y');  // CR ends the first fill
    EXPECT_EQ(AllLines(dir.Write("long.txt", longLine + "\r\n" + crlfAcrossFill + "\r\nz")),
              (std::vector<std::string>{longLine, crlfAcrossFill, "z"}));
}

TEST(DxTextFile, MissingFileNamesItExactlyAsPassed)
{
    TTempDir dir;
    const std::string name = dir.str() + "nothing.dat";
    try {
        TDxTextFile f(name);
        FAIL() << "no error";
    } catch (const EDxError& e) {
        EXPECT_EQ(std::string(e.what()), "File '" + name + "' not found");
    }
    EXPECT_THROW(TDxTextFile f(dir.str()), EDxError);  // a folder is no file
}

TEST(DxTextFile, FindsTheFileWhateverItsCase)
{
    TTempDir dir;
    dir.Write("smxti.tim", "hello\r\n");
    TDxTextFile f(dir.str() + "SMXTI.TIM");
    ASSERT_TRUE(f.NextLine());
    EXPECT_EQ(f.Line().Str(), "hello");
}

TEST(DxTextFile, EmptyFile)
{
    TTempDir dir;
    TDxTextFile f(dir.Write("e.txt", ""));
    EXPECT_TRUE(f.Eof());
    EXPECT_FALSE(f.NextLine());
    f.SkipBlankLines();
    EXPECT_EQ(f.Line().NoOfWords(), 0);
}

// Each loop reads first, then tests: the line current at the call is never tested.
TEST(DxTextFile, SkipLoopsTestOnlyLinesReadAfterTheCall)
{
    TTempDir dir;
    const std::string name = dir.Write("s.txt",
                                       "Press 1\r\n"
                                       "PRESS 2\r\n"
                                       "text 3\r\n"
                                       "1.5 x\r\n"
                                       "\r\n"
                                       "   \r\n"
                                       "20 y\r\n"
                                       "Press 4\r\n");
    TDxTextFile f(name);
    ASSERT_TRUE(f.SkipUntil({"Press"}));
    EXPECT_EQ(f.Line().Words(2), "1");
    ASSERT_TRUE(f.SkipUntil({"Press"}));  // the current line is not tested again; capitals do not match
    EXPECT_EQ(f.Line().Words(2), "4");
    EXPECT_FALSE(f.SkipUntil({"Press"}));
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.Line().Words(2), "4");  // the end leaves the current line alone

    f.ResetFile();
    EXPECT_EQ(f.Line().Words(2), "4");
    ASSERT_TRUE(f.SkipUntilFloat());
    EXPECT_EQ(f.Line().FirstWord(), "1.5");
    f.SkipBlankLines();
    EXPECT_EQ(f.Line().FirstWord(), "20");

    f.ResetFile();
    ASSERT_TRUE(f.SkipUntilInt());
    EXPECT_EQ(f.Line().FirstWord(), "20");
    EXPECT_FALSE(f.SkipUntilInt());
    EXPECT_TRUE(f.Eof());
}

TEST(DxTextFile, SeparatorAndCommentChangesTakeEffectOnTheNextLine)
{
    TTempDir dir;
    TDxTextFile f(dir.Write("c.txt", "a,b c\r\nd,e f ! g\r\n"));
    ASSERT_TRUE(f.NextLine());
    f.SetWordSep(",");
    f.SetCommentChar("!");
    EXPECT_EQ(f.Line().NoOfWords(), 2);
    EXPECT_EQ(f.Line().Words(1), "a,b");
    ASSERT_TRUE(f.NextLine());
    EXPECT_EQ(f.Line().NoOfWords(), 2);
    EXPECT_EQ(f.Line().Words(2), "e f ");
}
