/*
 * Tests of TDxLine, which splits a line into at most 255 words and answers queries by 1-based word
 * number. In merging mode (no separator) runs of blanks divide words. In strict mode each
 * occurrence of the separator's first character ends a word, so empty words appear. CutComment
 * trims the line text at the comment marker but leaves the word table found earlier. A randomised
 * test compares the word positions against a slow per-character reference.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "textio/DxLine.h"

namespace {
// Sets the separator, then the line, and returns the words found.
std::vector<std::string> Split(const std::string& line, const std::string& sep = "")
{
    TDxLine l;
    l.SetWordSep(sep);
    l.SetStr(line);
    return l.WordList();
}
using Words = std::vector<std::string>;
}  // namespace

// Word finding: merging mode on blanks, strict mode on the first separator character.
TEST(DxLineWords, SplitsAsTheModeSays)
{
    struct Case {
        const char* name;
        std::string line, sep;
        Words words;
    } cases[] = {
        {"merging ignores runs and ends", "a  b ", "", {"a", "b"}},
        {"merging: leading blanks", "  NAME  =  1000. ", "", {"NAME", "=", "1000."}},
        {"merging: tab is an ordinary character", "a\tb c", "", {"a\tb", "c"}},
        {"merging: empty line", "", "", {}},
        {"merging: blanks only", "    ", "", {}},
        {"strict: empty middle", "a,,b", ",", {"a", "", "b"}},
        {"strict: trailing separator", "a,", ",", {"a", ""}},
        {"strict: leading separator", ",a", ",", {"", "a"}},
        {"strict: only a separator", ",", ",", {"", ""}},
        {"strict: empty line", "", ",", {}},
        {"strict keeps blanks", "1.0, 2.0", ",", {"1.0", " 2.0"}},
        {"key=value", "KEY=value", "=", {"KEY", "value"}},
        {"key=", "KEY=", "=", {"KEY", ""}},
        {"caret I is tab", "a\tb", "^I", {"a", "b"}},
        {"caret i is tab", "a\tb", "^i", {"a", "b"}},
        {"caret 1 is the caret", "a^b", "^1", {"a", "b"}},
        {"caret [ is escape", "a\x1b" "b", "^[", {"a", "b"}},
        {"only the first character counts", "a;b,c", ";,", {"a", "b,c"}},
        {"a lone caret is the separator", "a^b", "^", {"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.line, c.sep), c.words) << c.name;
}

TEST(DxLineWords, QueriesOnWordNumbers)
{
    TDxLine l;
    l.SetStr("  NAME  =  1000. ");
    EXPECT_EQ(l.NoOfWords(), 3);
    // WordsFrom runs from the start of word n to the end of the line, trailing blanks included.
    // Number 0 means the whole line, and a number past the last word gives "".
    EXPECT_EQ(l.WordsFrom(3), "1000. ");
    EXPECT_EQ(l.WordsFrom(2), "=  1000. ");
    EXPECT_EQ(l.Words(0), "  NAME  =  1000. ");
    EXPECT_EQ(l.WordsFrom(0), l.Str());
    EXPECT_EQ(l.Words(4), "");
    EXPECT_EQ(l.WordsFrom(4), "");
    EXPECT_EQ(l.FirstWord(), "NAME");
    EXPECT_EQ(l.LastWord(), "1000.");

    l.SetStr("Press the key press");
    // GetNo is case-sensitive and gives the first matching word number: "press" is word 4, "Press"
    // word 1, and no match gives 0.
    EXPECT_EQ(l.GetNo("press"), 4);
    EXPECT_EQ(l.GetNo("Press"), 1);
    EXPECT_EQ(l.GetNo("PRESS"), 0);

    // Match compares the leading words: an empty list always matches, and a list longer than the
    // line fails.
    EXPECT_TRUE(l.Match({}));
    EXPECT_TRUE(l.Match({"Press", "the"}));
    EXPECT_FALSE(l.Match({"press"}));
    EXPECT_FALSE(l.Match({"Press", "the", "key", "press", "now"}));
    EXPECT_TRUE(l.MatchNo("key", 3));
    // A word number past the end reads as "", so it matches the empty string.
    EXPECT_TRUE(l.MatchNo("", 9));

    // HasCh takes a word number and a 1-based character position within that word: word 2 is
    // "the", and its third character is 'e'. A position past the word, a missing word or position
    // 0 gives false.
    EXPECT_TRUE(l.HasCh(2, 3, 'e'));
    EXPECT_FALSE(l.HasCh(2, 4, 'e'));
    EXPECT_FALSE(l.HasCh(9, 1, 'P'));
    EXPECT_FALSE(l.HasCh(1, 0, 'P'));

    l.SetStr("");
    EXPECT_EQ(l.LastWord(), "");
}

// The comment is cut after the words were found: counts and positions stay.
TEST(DxLineComment, CutKeepsTheWordTable)
{
    TDxLine l;
    l.SetWordSep(",");
    l.SetCommentChar("!");
    l.SetStr("2.0, 5.0 ! note");
    l.CutComment();
    EXPECT_EQ(l.NoOfWords(), 2);
    EXPECT_EQ(l.Words(1), "2.0");
    // In strict mode the blanks stay part of a word, so word 2 keeps its leading blank and the
    // blank before the marker.
    EXPECT_EQ(l.Words(2), " 5.0 ");
    EXPECT_EQ(l.Words(0), "2.0, 5.0 ");

    l.SetWordSep("");
    l.SetStr("A = 1 ! comment words");
    l.CutComment();
    // The six words include "!" and the comment's words. After the cut, words from the marker on
    // read as "".
    EXPECT_EQ(l.NoOfWords(), 6);
    EXPECT_EQ(l.Words(3), "1");
    EXPECT_EQ(l.Words(5), "");
    EXPECT_EQ(l.WordsFrom(5), "");

    // A word that straddles the marker reads up to it; multi-character markers work as substrings.
    l.SetCommentChar("//");
    l.SetStr("abc//def ghi");
    l.CutComment();
    EXPECT_EQ(l.NoOfWords(), 2);
    EXPECT_EQ(l.Words(1), "abc");
    EXPECT_EQ(l.Words(2), "");

    // Without a marker nothing is cut.
    l.SetCommentChar("");
    l.SetStr("a ! b");
    l.CutComment();
    EXPECT_EQ(l.NoOfWords(), 3);
}

TEST(DxLineLimits, TwoHundredFiftyFiveWordsAndBeyond)
{
    std::string line;
    for (int i = 1; i <= 255; ++i) line += "w" + std::to_string(i) + " ";
    TDxLine l;
    l.SetStr(line);
    EXPECT_EQ(l.NoOfWords(), 255);
    EXPECT_EQ(l.Words(255), "w255");

    // Further words are ignored and nothing is written outside the table.
    for (int i = 256; i <= 2000; ++i) line += "w" + std::to_string(i) + " ";
    l.SetStr(line);
    EXPECT_EQ(l.NoOfWords(), 255);
    EXPECT_EQ(l.Words(255), "w255");

    std::string commas(3000, ',');
    l.SetWordSep(",");
    l.SetStr(commas);
    // In strict mode 3000 commas would make 3001 empty words, but the count is capped at 255.
    EXPECT_EQ(l.NoOfWords(), 255);
    EXPECT_EQ(l.Words(255), "");
}

// A shorter line after a longer one must not show stale words.
TEST(DxLineLimits, NoStaleWordsFromAnEarlierLine)
{
    TDxLine l;
    l.SetWordSep(",");
    l.SetStr("aaa,bbb,ccc");
    l.SetStr("x,");
    EXPECT_EQ(l.NoOfWords(), 2);
    EXPECT_EQ(l.Words(2), "");
    EXPECT_EQ(l.WordsFrom(2), "");
}

TEST(DxLineLimits, BinaryBytesAreCharacters)
{
    TDxLine l;
    // The explicit length keeps the NUL byte in the string, and the test shows NUL and high bytes
    // count as ordinary characters.
    const std::string line("a\0b \xff\xfe", 6);
    l.SetStr(line);
    EXPECT_EQ(l.NoOfWords(), 2);
    EXPECT_EQ(l.Words(1), std::string("a\0b", 3));
    EXPECT_EQ(l.Words(2), "\xff\xfe");
}

namespace {
// The word finding rule one character at a time, as a reference for the fast scan.
std::vector<TDxLine::TWordPos> ReferenceWords(const std::string& line, char sep, bool strict)
{
    // Start is 1-based, and Start 0 marks a word with no position. The vector begins with one open
    // slot that the next word fills.
    std::vector<TDxLine::TWordPos> w(1);
    bool inWord = false;
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        if (line[i] != sep) {
            if (inWord)
                ++w.back().Len;
            else
                w.back() = {i + 1, 1}, inWord = true;
        } else if (inWord) {
            inWord = false;
            w.emplace_back();
        } else if (strict) {
            w.back() = {i + 1, 0};
            w.emplace_back();
        }
    }
    // In merging mode a trailing open slot is no word. In strict mode it stays as an empty word
    // without position, as for "a," giving {1,1}, {0,0}.
    if (!strict && !inWord) w.pop_back();
    // A line that yields only an unfilled first slot has no words, as for the empty line in strict
    // mode.
    if (!w.empty() && w[0].Start == 0) w.clear();
    if (w.size() > 255) w.resize(255);
    return w;
}
}  // namespace

TEST(DxLineWords, AgreesWithTheCharacterByCharacterRule)
{
    // The fixed seed makes any failing line reproducible. The alphabet holds the blank twice to
    // weight it, and it keeps the tab as an ordinary character.
    std::mt19937 rng(12345);
    const char alphabet[] = {' ', ' ', ',', 'a', 'b', '\t', '1', '.'};
    TDxLine l;
    for (int round = 0; round < 4000; ++round) {
        const bool strict = round % 2 == 1;
        const char sep = strict ? ',' : ' ';
        l.SetWordSep(strict ? "," : "");
        // The first 3000 rounds use lines shorter than 200 characters. The last 1000 go up to 1499
        // characters, so that lines can pass the 255-word cap.
        std::string line(rng() % (round < 3000 ? 200 : 1500), 'x');
        for (char& c : line) c = alphabet[rng() % sizeof alphabet];
        l.SetStr(line);
        const auto ref = ReferenceWords(line, sep, strict);
        ASSERT_EQ(l.NoOfWords(), ref.size()) << '"' << line << '"';
        for (std::size_t k = 0; k < ref.size(); ++k) {
            // WordPos takes a uint8_t, which fits word numbers 1 to 255.
            const auto& got = l.WordPos(static_cast<uint8_t>(k + 1));
            const bool hasPos = ref[k].Start != 0;
            ASSERT_EQ(got.Start != 0, hasPos) << '"' << line << "\" word " << k + 1;
            if (hasPos) {
                ASSERT_EQ(got.Start, ref[k].Start) << '"' << line << "\" word " << k + 1;
                ASSERT_EQ(got.Len, ref[k].Len) << '"' << line << "\" word " << k + 1;
            }
        }
    }
}
