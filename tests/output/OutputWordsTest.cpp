// The row tables' own splitter against the general word table it stands in for.
#include <gtest/gtest.h>

#include <string>

#include "output/RowTable.h"
#include "output/OutputWords.h"

namespace {

struct TRowCase {
    const char* name;
    std::string line;
};

class PaddedRowTest : public ::testing::TestWithParam<TRowCase> {};

// A row table's one row gives exactly what FillValues(line, 1, padded) fills, and names word 1.
TEST_P(PaddedRowTest, SameValuesAsTheGeneralSplit)
{
    const std::string& raw = GetParam().line;
    TDxLine line;
    line.SetStr(raw);
    TOutputLine general;
    smout::FillValues(general, line, 1, true);
    TRowTable table;
    table.Add(raw);
    TRowTable::TWords words;
    const int n = table.Words(0, words);
    const std::string_view first = table.Key(0);
    const TOutputLine own = table.Line(0);

    EXPECT_EQ(n, line.NoOfWords() < TOutputLine::Count ? line.NoOfWords() : TOutputLine::Count);
    if (n > 0) {
        EXPECT_EQ(first, smout::Word(line, 1));
    }
    for (int k = 1; k <= TOutputLine::Count; ++k)
        EXPECT_EQ(own.Value[static_cast<std::size_t>(k)].view(), general.Value[static_cast<std::size_t>(k)].view())
            << k;
}

std::string Words(int n, const std::string& word)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " " + word + std::to_string(i);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PaddedRowTest,
    ::testing::Values(TRowCase{"TableRow", " 2000  123    45  0.25   1234.5      0   -99  12.75"},
                      TRowCase{"WordsOfEveryLength",
                               "1 22 333 4444 55555 666666 7777777 88888888 999999999 0123456789abcdefg"},
                      TRowCase{"WordLongerThan16IsCut", "x 0123456789abcdefghij y"},
                      TRowCase{"TabBelongsToAWord", "\t12 3\t4  5"}, TRowCase{"OnlyBlanks", "      "},
                      TRowCase{"Empty", ""}, TRowCase{"NoLeadingBlankAndTrailingBlanks", "7 8 9    "},
                      TRowCase{"MoreThan25Words", Words(40, "w")},
                      TRowCase{"LongLine", Words(30, std::string(20, 'v'))},
                      TRowCase{"EightAtTheEndOfTheLine", "a 12345678"},
                      TRowCase{"WordsAcrossSixteenByteBlocks", "123456789012345 7 123456789012345678901234567890123 x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A row table keeps rows as written and hands out what the general split gives: each
// row among others, so that a row's bounds in the shared text matter.
TEST_P(PaddedRowTest, RowTableHandsOutTheSameRow)
{
    const std::string& raw = GetParam().line;
    TDxLine line;
    line.SetStr(raw);
    TOutputLine want;
    smout::FillValues(want, line, 1, true);
    const int words = line.NoOfWords() < TOutputLine::Count ? line.NoOfWords() : TOutputLine::Count;

    TRowTable days;
    days.Add("1 before");
    days.Add(raw);
    days.Add("3 after the row");
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days.Text(1), raw);
    EXPECT_EQ(days.Key(1), smout::Word(line, 1));
    EXPECT_EQ(days.WordCount(1), words);
    TRowTable::TWords split;
    ASSERT_EQ(days.Words(1, split), words);
    const TOutputLine got = days.Line(1);
    for (int k = 1; k <= TOutputLine::Count; ++k) {
        EXPECT_EQ(got.Value[static_cast<std::size_t>(k)].view(), want.Value[static_cast<std::size_t>(k)].view()) << k;
        EXPECT_EQ(days.Value(1, k).view(), want.Value[static_cast<std::size_t>(k)].view()) << k;
    }
    EXPECT_EQ(days.Key(2), "3");
    EXPECT_EQ(days.WordCount(2), 4);
    EXPECT_EQ(days.Value(0, 2).view(), "  before");
}

}  // namespace

namespace {

// The values FillValues has to cut are handed out whole beside the line, by value number, and
// no others; a list left from an earlier line is emptied first.
TEST(FillValuesTest, CutValuesAreKeptWhole)
{
    struct TCase {
        const char* line;
        int first;
        bool padded;
        TLongValues whole;
    } cases[] = {
        {"320 12345678901234567890 2.5", 1, false, {{2, "12345678901234567890"}}},
        {"** MEANS 0123456789abcdefg 7 SanJavier_wheat01", 3, true, {{1, "0123456789abcdefg"}, {3, "SanJavier_wheat01"}}},
        {"sixteen 0123456789abcdef 16", 1, true, {}},
        {"", 1, false, {}},
    };
    for (const TCase& c : cases) {
        TDxLine line;
        line.SetStr(c.line);
        TOutputLine values;
        TLongValues whole{{9, "left from an earlier line"}};
        smout::FillValues(values, line, c.first, c.padded, &whole);
        EXPECT_EQ(whole, c.whole) << c.line;
        for (const auto& [k, word] : whole)
            EXPECT_EQ(values.Value[static_cast<std::size_t>(k)].view(), word.substr(0, Str16::Capacity)) << c.line;
    }
}

}  // namespace
