#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "textio/StrUtils.h"

TEST(Numbers, FloatAndIntegerTests)
{
    struct Case {
        const char* text;
        bool isFloat;
        double value;
        bool isInt;
    } cases[] = {
        {"1.5", true, 1.5, false},
        {"20", true, 20, true},
        {"-3", true, -3, true},
        {"+7", true, 7, true},
        {" 2.5 ", true, 2.5, false},
        {"1e3", true, 1000, false},
        {"1.5E-2", true, 0.015, false},
        {".5", true, 0.5, false},
        {"5.", true, 5, false},
        {"1,5", false, 0, false},
        {"", false, 0, false},
        {"   ", false, 0, false},
        {"-", false, 0, false},
        {"abc", false, 0, false},
        {"1.5x", false, 0, false},
        {"1e", false, 0, false},
        {"inf", false, 0, false},
        {"nan", false, 0, false},
        {"0x10", false, 0, false},
        {"1e999", false, 0, false},
        {"99999999999", true, 99999999999.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFloat(c.text), c.isFloat) << c.text;
        EXPECT_DOUBLE_EQ(StrToFloatOrZero(c.text), c.value) << c.text;
        EXPECT_EQ(IsInteger(c.text), c.isInt) << c.text;
    }
    EXPECT_EQ(StrToIntOrZero("-42"), -42);
    EXPECT_EQ(StrToIntOrZero("4.2"), 0);
    EXPECT_DOUBLE_EQ(StrToFloatOrZero("1e-400"), 0.0);
}

// "." is the decimal separator for writing and reading whatever the locale.
TEST(Numbers, DecimalPointWhateverTheLocale)
{
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // The locale's name as Linux and as Windows give it.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de-DE") && !std::setlocale(LC_ALL, "German"))
        GTEST_SKIP() << "no German locale";
    EXPECT_EQ(Format("%.6f", 2.5), "2.500000");
    EXPECT_EQ(FormatFixed(-0.125, 2), "-0.12");
    EXPECT_TRUE(IsFloat("2.5"));
    EXPECT_FALSE(IsFloat("2,5"));
    std::setlocale(LC_ALL, old.c_str());
}

TEST(Numbers, CompareFloat)
{
    EXPECT_EQ(CompareFloat(1.0, 1.0000005), 0);
    EXPECT_EQ(CompareFloat(2, 1), -1);
    EXPECT_EQ(CompareFloat(1, 2), 1);
}

TEST(Strings, QuotesBlanksAndCharSets)
{
    struct Case {
        const char* in;
        const char* out;
    } quotes[] = {{"'abc'", "abc"}, {"\"abc\"", "abc"}, {"'abc\"", "'abc\""}, {"'", "'"},
                  {"''", ""},       {"\"'x'\"", "'x'"}, {"  ", "  "},          {"x", "x"}};
    for (const auto& c : quotes) EXPECT_EQ(StripQuotes(c.in), c.out) << c.in;

    EXPECT_EQ(TrimBlanks("\t\r\n a b \n\t"), "a b");
    EXPECT_TRUE(IsBlank(" \t\r\n"));
    EXPECT_TRUE(IsBlank(""));
    EXPECT_FALSE(IsBlank(" x "));
    EXPECT_EQ(RemoveCharSet("a-b_c\xe9", MakeCharSet("-_")), "abc\xe9");
}

TEST(Strings, SplitAtCommas)
{
    std::vector<std::string> lines;
    SplitAtCommas("", lines);
    EXPECT_EQ(lines, std::vector<std::string>{""});

    // Pieces end at the last comma within 80 characters; joining gives the text back.
    std::string text;
    for (int i = 0; i < 40; ++i) text += "123.456,";
    SplitAtCommas(text, lines);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(l.size(), 80u);
        joined += l;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(lines.front(), text.substr(0, 80));
    EXPECT_EQ(lines.size(), 4u);  // the last 80 characters are not longer than 80: no empty tail

    // A comma just past the 80th character is no break point: the first 80 characters hold
    // none, so the text is cut after 80 and the comma starts the next piece.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"comma as the 80th character",
         std::string(79, 'a') + "," + std::string(5, 'b'),
         {std::string(79, 'a') + ",", std::string(5, 'b')}},
        {"comma as the 81st character",
         std::string(80, 'a') + "," + std::string(5, 'b'),
         {std::string(80, 'a'), "," + std::string(5, 'b')}},
        {"comma as the 81st and the 40th",
         std::string(39, 'a') + "," + std::string(40, 'a') + "," + "b",
         {std::string(39, 'a') + ",", std::string(40, 'a') + ",b"}},
    };
    for (const Case& c : cases) {
        SplitAtCommas(c.text, lines);
        EXPECT_EQ(lines, c.lines) << c.name;
    }

    // No comma at all: cut after 80 characters instead of looping forever.
    SplitAtCommas(std::string(200, 'x'), lines);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(80, 'x'), std::string(80, 'x'), std::string(40, 'x')}));
}
