/*
 * Checks TDxTextFile, a line reader, against files that each test writes into a TTempDir. The
 * cases cover line endings, lines longer than one read, which names it will open, and its skip and
 * seek calls. AllLines reads a file to its end, so most cases compare plain vectors of strings.
 * The fast skip and seek calls are checked against a reference loop of NextLine plus Line().Match
 * or an integer test. Order matters throughout: a line becomes current only once it is read, and
 * ResetFile rewinds reading without clearing the current line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"
#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"
#include "tests/support/TestPlatform.h"

namespace {
// Reads until NextLine returns false and collects each line's text, so an empty file gives an
// empty vector.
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
    // Each case gets its own file named after it, so a failure names the case; the NUL case passes
    // explicit lengths because a literal would end at the NUL.
    for (const auto& c : cases) EXPECT_EQ(AllLines(dir.Write(std::string(c.name) + ".txt", c.content)), c.lines) << c.name;
}

TEST(DxTextFile, LinesLongerThanTheBuffer)
{
    TTempDir dir;
    const std::string longLine(1'000'000, 'x');
    const std::string crlfAcrossFill = std::string((1 << 18) - 1, 'y');  // CR ends the first fill
    // The expected lines show that a CR LF pair split across reads ends one line with no empty
    // line after it, and that the final "z", which has no break, still counts.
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
        // The message quotes the name exactly as passed, not a resolved or case-corrected form.
        EXPECT_EQ(std::string(e.what()), "File '" + name + "' not found");
    }
    EXPECT_THROW(TDxTextFile f(dir.str()), EDxError);  // a folder is no file
}

// A FIFO would wait for a writer and /dev/zero never ends: both are refused by name, before
// anything is read, and so is a folder.
TEST(DxTextFile, OnlyRegularFilesAreOpened)
{
    TTempDir dir;
    const std::string fifo = dir.str() + "pipe.out";
    if (!MakeFifo(fifo)) GTEST_SKIP() << "Windows has no FIFOs or devices";
    const std::string device = dir.str() + "zero.out";
    ASSERT_TRUE(MakeEndlessDevice(device));
    // Each of these gets the same message: a FIFO, a device node, the folder itself written as
    // ".", and /dev/null.
    for (const std::string& name : {fifo, device, dir.str() + ".", std::string("/dev/null")}) {
        Watchdog(60);  // an open that waits for a writer fails the test instead of hanging it
        try {
            TDxTextFile f(name);
            ADD_FAILURE() << name << " was opened";
        } catch (const EDxError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + name + "' is not a regular file");
        }
        Watchdog(0);
    }
    // A symbolic link to a regular file is that file.
    std::filesystem::create_symlink(dir.Write("real.txt", "x\r\n"), dir.str() + "link.txt");
    // Opening through the link reads the target's content, so a link is not refused like the names
    // above.
    EXPECT_EQ(AllLines(dir.str() + "link.txt"), std::vector<std::string>{"x"});
}

TEST(DxTextFile, FindsTheFileWhateverItsCase)
{
    TTempDir dir;
    dir.Write("smxti.tim", "hello\r\n");
    // Written in lower case and opened by an upper-case name: the lookup ignores case.
    TDxTextFile f(dir.str() + "SMXTI.TIM");
    ASSERT_TRUE(f.NextLine());
    EXPECT_EQ(f.Line().Str(), "hello");
}

TEST(DxTextFile, EmptyFile)
{
    TTempDir dir;
    TDxTextFile f(dir.Write("e.txt", ""));
    // Eof is already true before any read.
    EXPECT_TRUE(f.Eof());
    EXPECT_FALSE(f.NextLine());
    // With nothing to read, the current line stays the initial one, which has no words.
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
    // Words counts from 1.
    EXPECT_EQ(f.Line().Words(2), "1");
    ASSERT_TRUE(f.SkipUntil({"Press"}));  // the current line is not tested again; capitals do not match
    EXPECT_EQ(f.Line().Words(2), "4");
    EXPECT_FALSE(f.SkipUntil({"Press"}));
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.Line().Words(2), "4");  // the end leaves the current line alone

    // ResetFile rewinds reading but keeps "Press 4" current until the next read replaces it.
    f.ResetFile();
    EXPECT_EQ(f.Line().Words(2), "4");
    // "Press 1", "PRESS 2" and "text 3" fail; "1.5 x" is the first line whose first word is a
    // float.
    ASSERT_TRUE(f.SkipUntilFloat());
    EXPECT_EQ(f.Line().FirstWord(), "1.5");
    // Reads on past the empty line and the all-blank line and stops at "20 y".
    f.SkipBlankLines();
    EXPECT_EQ(f.Line().FirstWord(), "20");

    f.ResetFile();
    // "1.5" is no integer, so "20 y" is found; the next search reads only "Press 4" and fails.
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
    // Both changes come after "a,b c" was split, so that line keeps its blank-separated words
    // "a,b" and "c".
    f.SetWordSep(",");
    f.SetCommentChar("!");
    EXPECT_EQ(f.Line().NoOfWords(), 2);
    EXPECT_EQ(f.Line().Words(1), "a,b");
    // "d,e f ! g" is split by the new rules: the text from "!" is dropped and only commas
    // separate, so the words are "d" and "e f " with its blank.
    ASSERT_TRUE(f.NextLine());
    EXPECT_EQ(f.Line().NoOfWords(), 2);
    EXPECT_EQ(f.Line().Words(2), "e f ");
}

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

// Captures the found flag, the line and its split words, so a skip that stops at the right line
// but leaves stale words still fails.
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
    // Six rounds exceed the lines of SkipText that start with a number, so calls after the end are
    // compared too.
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
    // A failed search leaves the last line read current and still split.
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
    // Makes "x,1" current, so the search tests only the lines after it.
    f.NextLine();
    // " a" is not "a" in strict mode, so only the third line matches.
    EXPECT_TRUE(f.SkipUntil({"a"}));
    EXPECT_EQ(f.Line().GetWord(2), "3");
}

TEST(DxTextFileTest, LongLinesAcrossBufferFills)
{
    TTempDir dir;
    std::string text;
    // Line i holds i % 400 'x's, a blank and i, so lines run from 4 bytes up to 406 and the text
    // totals about 600 KB.
    for (int i = 0; i < 3000; ++i) text += std::string(static_cast<std::size_t>(i % 400), 'x') + " " + std::to_string(i) + "\r\n";
    text += "END 1";
    TDxTextFile f(dir.Write("long.txt", text));
    EXPECT_TRUE(f.SkipUntil({"END"}));
    EXPECT_EQ(f.Line().GetWord(2), "1");
    f.ResetFile();
    int lines = 0;
    while (f.NextLine()) {
        if (lines < 3000) {
            // LastWord is the line's index, so a line lost, merged or split at a fill boundary
            // shows as a mismatch.
            ASSERT_EQ(f.Line().LastWord(), std::to_string(lines));
        }
        ++lines;
    }
    // 3000 numbered lines plus "END 1".
    EXPECT_EQ(lines, 3001);
}

// A line found once is found again by its start, also past buffer fills and after the end.
TEST(DxTextFileTest, SeekLineComesBackToALineFound)
{
    TTempDir dir;
    std::string text;
    // MARK lines fall at i = 6999 and 13999; 20999 is past the end, so exactly two exist.
    for (int i = 0; i < 20000; ++i) text += (i % 7000 == 6999 ? "MARK " : "row ") + std::to_string(i) + "\r\n";
    TDxTextFile f(dir.Write("seek.txt", text));
    std::vector<std::uint64_t> starts;
    while (f.SkipUntil({"MARK"})) starts.push_back(f.LineStart());
    ASSERT_EQ(starts.size(), 2u);
    for (int round = 0; round < 2; ++round)
        for (std::size_t k = starts.size(); k-- > 0;) {
            f.SeekLine(starts[k]);
            ASSERT_TRUE(f.NextLine());
            // For k = 1 this is "MARK 13999", followed by "row 14000".
            EXPECT_EQ(f.Line().Str(), "MARK " + std::to_string(7000 * k + 6999));
            ASSERT_TRUE(f.NextLine());
            EXPECT_EQ(f.Line().Str(), "row " + std::to_string(7000 * k + 7000));
        }
    f.ResetFile();
    ASSERT_TRUE(f.NextLine());
    EXPECT_EQ(f.LineStart(), 0u);
    EXPECT_EQ(f.Line().Str(), "row 0");
}

// Searching whole buffers finds the lines that reading every line and matching finds: only
// the first words count (after blanks, up to a blank or the line's end), also across buffer
// fills and on lines longer than a buffer.
TEST(DxTextFileTest, SeekingAMatchingLineAgreesWithReadingEveryLine)
{
    TTempDir dir;
    const std::vector<std::string> kinds = {"SUMMARY CROP", "  SUMMARY", "SUMMARYX 1", "x SUMMARY", "SUMMARY",
                                            "\tSUMMARY tab", "capillary rise", "   capillary  rise 2", "capillaryrise",
                                            "capillary risen", "row 1 2 3", "", "SUMMARY\r", "SUMMARY  CROP x", "CROP"};
    std::string text;
    for (int i = 0; i < 30000; ++i) {
        // Two lines over 300,000 bytes: SUMMARY as the first word must match, SUMMARY after a long
        // word must not.
        if (i == 12000) text += "SUMMARY " + std::string(300000, 'y') + "\r\n";
        if (i == 20000) text += std::string(300000, 'z') + " SUMMARY\r\n";
        // 7 and 15 share no factor, so i * 7 % 15 visits all 15 kinds, each 2000 times; odd i ends
        // in CR LF, even i in LF.
        text += kinds[static_cast<std::size_t>(i * 7 % static_cast<int>(kinds.size()))] + (i % 2 ? "\r\n" : "\n");
    }
    text += "  capillary rise at the end";  // no line break
    const std::string name = dir.Write("seek.txt", text);
    const std::vector<std::string> summary{"SUMMARY"}, summaryCrop{"SUMMARY", "CROP"}, capillary{"capillary", "rise"};
    const std::vector<std::vector<const std::vector<std::string>*>> searches = {
        {&summary}, {&summaryCrop}, {&capillary}, {&summaryCrop, &capillary}, {&capillary, &summary}};
    for (const auto& lists : searches) {
        TDxTextFile quick(name), slow(name);
        int found = 0;
        for (;;) {
            // 99 indexes no list, so a match reported without setting which is caught.
            std::size_t which = 99;
            const bool a = quick.SeekLineMatchingAny(lists, which);
            bool b = false;
            std::size_t want = 0;
            // The lists are tried in order on each line, so which must name the first that
            // matches.
            while (!b && slow.NextLine())
                for (std::size_t k = 0; k < lists.size() && !b; ++k)
                    if (slow.Line().Match(*lists[k])) {
                        b = true;
                        want = k;
                    }
            ASSERT_EQ(a, b) << lists[0]->front() << " after " << found;
            if (!a) break;
            EXPECT_EQ(which, want);
            // The next read after a seek must be the line the reference found, at the same start.
            ASSERT_TRUE(quick.NextLine());
            ASSERT_EQ(quick.LineStart(), slow.LineStart()) << lists[0]->front() << " after " << found;
            ASSERT_EQ(quick.Line().Str(), slow.Line().Str());
            ++found;
        }
        EXPECT_GT(found, 1000) << lists[0]->front();
    }
    // Lists that no line can match find nothing.
    TDxTextFile f(name);
    std::size_t which = 0;
    // An empty list, an empty word, and a word holding a blank, which splitting on blanks never
    // yields.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{}, {""}, {"SUMMARY CROP"}}) {
        const std::vector<std::string>* lists[] = {&bad};
        EXPECT_FALSE(f.SeekLineMatchingAny(lists, which));
    }
}
