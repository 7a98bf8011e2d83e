// The observed-data reader: separators, decimal marks, dates, missing values, and errors that
// name the file, the line and the column.
#include <gtest/gtest.h>

#include "observed/ObservedData.h"
#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"

namespace {

// Fixes the file name, so messages can be checked for "obs.csv".
TObservedData Parse(const std::string& text) { return ParseObserved(text, "obs.csv"); }

// Returns the ESmError message, or "(no error)" when parsing succeeds. Exceptions of any other
// type pass through.
std::string ErrorOf(const std::string& text)
{
    try {
        Parse(text);
    } catch (const ESmError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ObservedData, ReadsRunsDaysValuesAndStandardDeviations)
{
    const TObservedData d = Parse(
        "RUNNAM,YEAR,DAY,WSO,WSO_SD,LAI\n"
        "R1,2001,150,1200.5,80,3.1\n"
        "R2,2001,170,,,2.5\n");
    // Variables lists the value columns only; RUNNAM, YEAR, DAY and the _SD column are not among
    // them.
    ASSERT_EQ(d.Variables, (std::vector<std::string>{"WSO", "LAI"}));
    EXPECT_TRUE(d.HasRunNames);
    ASSERT_EQ(d.Points.size(), 3u);
    EXPECT_EQ(d.Points[0].Variable, "WSO");
    EXPECT_EQ(d.Points[0].RunName, "R1");
    EXPECT_EQ(d.Points[0].Year, 2001);
    EXPECT_EQ(d.Points[0].Day, 150);
    EXPECT_DOUBLE_EQ(d.Points[0].Value, 1200.5);
    ASSERT_TRUE(d.Points[0].SD);
    EXPECT_DOUBLE_EQ(*d.Points[0].SD, 80);
    EXPECT_EQ(d.Points[0].Line, 2);
    EXPECT_EQ(d.Points[1].Variable, "LAI");
    EXPECT_FALSE(d.Points[1].SD);  // the SD belongs to WSO only
    // The empty WSO of line 3 is missing; its LAI is there.
    EXPECT_EQ(d.Points[2].Variable, "LAI");
    EXPECT_EQ(d.Points[2].RunName, "R2");
    EXPECT_EQ(d.Points[2].Line, 3);
}

// Decimal marks and separators, each case one row of WSO whose value must read as 1234.5.
struct TNumberCase {
    const char* name;
    const char* text;
};
// gtest calls this to print a parameter, so a failure shows the case's name.
void PrintTo(const TNumberCase& c, std::ostream* os) { *os << c.name; }


class ObservedNumbers : public ::testing::TestWithParam<TNumberCase> {};

TEST_P(ObservedNumbers, ReadAs1234Point5)
{
    // Every case must give the same single point, 1234.5 on day 150 of 2001.
    const TObservedData d = Parse(GetParam().text);
    ASSERT_EQ(d.Points.size(), 1u);
    EXPECT_DOUBLE_EQ(d.Points[0].Value, 1234.5);
    EXPECT_EQ(d.Points[0].Year, 2001);
    EXPECT_EQ(d.Points[0].Day, 150);
}

INSTANTIATE_TEST_SUITE_P(
    Separators, ObservedNumbers,
    ::testing::Values(TNumberCase{"CommaPoint", "YEAR,DAY,WSO\n2001,150,1234.5\n"},
                      TNumberCase{"SemicolonComma", "YEAR;DAY;WSO\n2001;150;1234,5\n"},
                      TNumberCase{"SemicolonPoint", "YEAR;DAY;WSO\n2001;150;1234.5\n"},
                      TNumberCase{"QuotedComma", "YEAR,DAY,WSO\n2001,150,\"1234,5\"\n"},
                      TNumberCase{"Tab", "YEAR\tDAY\tWSO\n2001\t150\t1234,5\n"},
                      TNumberCase{"CrLfBomComment", "\xEF\xBB\xBF# made-up values\r\nYEAR,DAY,WSO\r\n\r\n2001,150,1234.5\r\n"},
                      TNumberCase{"Exponent", "year,day,WSO\n2001,150,1.2345e3\n"},
                      TNumberCase{"DateColumn", "DATE;WSO\n2001-05-30;1234,5\n"},
                      TNumberCase{"TrailingSeparators", "YEAR,DAY,WSO,,\n2001,150,1234.5,,\n"},
                      TNumberCase{"RowsOfSeparatorsOnly", "YEAR;DAY;WSO\n;;\n2001;150;1234,5\n;;\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObservedData, MissingValuesAreEmptyOrMinus99)
{
    const TObservedData d = Parse("YEAR;DAY;WSO;LAI\n2001;150;-99;\n2001;160;-99,0;2,0\n");
    ASSERT_EQ(d.Points.size(), 1u);
    EXPECT_EQ(d.Points[0].Variable, "LAI");
    EXPECT_DOUBLE_EQ(d.Points[0].Value, 2.0);
}

TEST(ObservedData, RowsWithoutDayAreSeasonValues)
{
    const TObservedData d = Parse("RUNNAM,YEAR,DAY,TWSO\nR1,2001,,7000\n");
    ASSERT_EQ(d.Points.size(), 1u);
    // An empty DAY gives Day 0, which marks a season value.
    EXPECT_EQ(d.Points[0].Day, 0);
    EXPECT_EQ(d.Points[0].Year, 2001);
}

TEST(ObservedData, WithoutRunNamesEveryObservationHoldsForAllRuns)
{
    const TObservedData d = Parse("YEAR,DAY,LAI\n2001,100,1\n");
    EXPECT_FALSE(d.HasRunNames);
    EXPECT_EQ(d.Points.at(0).RunName, "");
}

TEST(ObservedData, EightBitRunNamesStayAsWritten)
{
    const TObservedData d = Parse("RUNNAM;YEAR;DAY;LAI\nM\xE4IS;2001;100;1\n");
    // The run name's bytes are kept unchanged.
    EXPECT_EQ(d.Points.at(0).RunName, "M\xE4IS");
}

TEST(ObservedData, IsoDatesGiveTheDayOfTheYear)
{
    EXPECT_EQ(IsoDateToYearDay("2001-03-01"), std::make_pair(2001, 60));
    // 31 + 29 + 1 = 61 in the leap year 2000.
    EXPECT_EQ(IsoDateToYearDay("2000-03-01"), std::make_pair(2000, 61));  // leap year
    EXPECT_EQ(IsoDateToYearDay("2000-12-31"), std::make_pair(2000, 366));
    EXPECT_EQ(IsoDateToYearDay("2001-01-01"), std::make_pair(2001, 1));
    // These are refused: February 29 of a non-leap year, month 13, day-first order, and fields not
    // padded to two digits.
    EXPECT_FALSE(IsoDateToYearDay("2001-02-29"));
    EXPECT_FALSE(IsoDateToYearDay("2001-13-01"));
    EXPECT_FALSE(IsoDateToYearDay("01-03-2001"));
    EXPECT_FALSE(IsoDateToYearDay("2001-3-1"));
}

// Each fault is named by file, line and column, with the column's heading where there is one.
struct TErrorCase {
    const char* name;
    const char* text;
    // where and what are both looked for as substrings of the same message.
    const char* where;  // must be part of the message
    const char* what;   // and so must this
};
void PrintTo(const TErrorCase& c, std::ostream* os) { *os << c.name; }


class ObservedErrors : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(ObservedErrors, NameFileLineAndColumn)
{
    const std::string msg = ErrorOf(GetParam().text);
    EXPECT_NE(msg.find(GetParam().where), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().what), std::string::npos) << msg;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ObservedErrors,
    ::testing::Values(
        TErrorCase{"NotANumber", "YEAR,DAY,WSO\n2001,150,12a\n", "obs.csv, line 2, column 3 (WSO)", "'12a' is not a number"},
        TErrorCase{"DayOutOfRange", "YEAR,DAY,WSO\n\n2001,400,1\n", "line 3, column 2 (DAY)", "not a day of the year"},
        TErrorCase{"BadYear", "YEAR,DAY,WSO\n20x1,100,1\n", "line 2, column 1 (YEAR)", "not a year"},
        TErrorCase{"BadDate", "DATE,WSO\n2001-02-30,1\n", "line 2, column 1 (DATE)", "YYYY-MM-DD"},
        TErrorCase{"NoYearColumn", "DAY,WSO\n100,1\n", "obs.csv, line 1", "neither a YEAR nor a DATE"},
        TErrorCase{"NoVariable", "YEAR,DAY\n2001,100\n", "line 1", "names no output column"},
        TErrorCase{"TwiceTheSameColumn", "YEAR,DAY,WSO,wso\n", "column 4 (wso)", "a second column"},
        TErrorCase{"SdWithoutVariable", "YEAR,DAY,WSO,LAI_SD\n", "column 4 (LAI_SD)", "no column LAI"},
        TErrorCase{"NegativeSd", "YEAR,DAY,WSO,WSO_SD\n2001,100,5,-2\n", "line 2, column 4 (WSO_SD)", "negative"},
        TErrorCase{"TooManyFields", "YEAR,DAY,WSO\n2001,100,1,5\n", "line 2, column 4", "4 fields"},
        TErrorCase{"DecimalCommaWithCommas", "YEAR,DAY,WSO\n2001,100,1,5\n", "line 2", "decimal comma needs ';'"},
        TErrorCase{"ThousandsSeparator", "YEAR;DAY;WSO\n2001;100;1.234,5\n", "column 3 (WSO)", "thousands"},
        TErrorCase{"NoYearInRow", "YEAR,DAY,WSO\n,100,5\n", "line 2", "no year"},
        TErrorCase{"Day366NotLeap", "YEAR,DAY,WSO\n2001,366,5\n", "line 2", "2001 has no day 366"},
        TErrorCase{"DateAndYearDiffer", "YEAR,DATE,WSO\n2002,2001-05-01,5\n", "line 2", "differ"},
        TErrorCase{"OnlyComments", "# nothing\n\n", "obs.csv", "no heading line"},
        TErrorCase{"UnnamedColumn", "YEAR,,DAY,WSO\n", "column 2", "no name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObservedData, BinaryDataIsRefused)
{
    const char raw[] = "YEAR,DAY,WSO\n2001,1\0,2\n";
    // The explicit length keeps the NUL inside the text; the std::string constructor from a char
    // pointer alone would stop at it.
    const std::string msg = ErrorOf(std::string(raw, sizeof raw - 1));
    EXPECT_NE(msg.find("line 2: the file holds binary data"), std::string::npos) << msg;
}

TEST(ObservedData, MissingFileIsNamed)
{
    TTempDir dir;
    try {
        // FAIL is reached only if reading a file that does not exist succeeds.
        ReadObservedFile(dir.str() + "none.csv");
        FAIL() << "no error";
    } catch (const ESmError& e) {
        EXPECT_NE(std::string(e.what()).find("none.csv"), std::string::npos) << e.what();
    }
}

TEST(ObservedData, SessionFileIsFoundBesideTheSessionWhateverItsCase)
{
    TTempDir dir;
    // An empty string means no file was found.
    EXPECT_EQ(FindSessionObservedFile(dir.str(), "DBCROP"), "");
    // The file name differs in case from the session name plus "obs.csv".
    dir.Write("DBCROPobs.CSV", "YEAR,TWSO\n2001,5\n");
    const std::string found = FindSessionObservedFile(dir.str(), "DBCROP");
    // The path is returned with the name as it is written on disk.
    EXPECT_EQ(found, dir.str() + "DBCROPobs.CSV");
    EXPECT_EQ(ReadObservedFile(found).Points.size(), 1u);
}

}  // namespace
