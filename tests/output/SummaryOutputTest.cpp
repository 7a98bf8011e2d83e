/*
 * Tests how summary output is read into lists of runs, each keyed by run name, holding year rows
 * keyed by their first word and up to three means rows. Three files are involved: potential
 * (.pps), water-limited (.wps) and summary (.sum). The fixture writes only the file texts it is
 * given into a temporary directory, then passes only the detailed .out name to ReadOutputFiles,
 * which derives the other names. Fake dialogs record any message shown and the busy nesting depth,
 * so tests can check that reading stays silent. The cases cover run headers, missing means,
 * trailing blank lines, rows that run to the end of the file, word limits, capital extensions,
 * repeated and failed reads, and truncated files.
 */
#include <gtest/gtest.h>

#include "OutputFixtures.h"
#include "output/SummaryOutput.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"

using fixture::TSumRun;

namespace {

// Flattens a line into the strings of value slots 1 to Count, skipping slot 0, then drops trailing
// empty strings. A row with two filled values compares as a two-element vector whatever Count is.
std::vector<std::string> Values(const TOutputLine& line)
{
    std::vector<std::string> v;
    // The loop runs up to and including Count, so Value must hold Count + 1 slots.
    for (int k = 1; k <= TOutputLine::Count; ++k) v.push_back(line.Value[static_cast<std::size_t>(k)].str());
    while (!v.empty() && v.back().empty()) v.pop_back();
    return v;
}

// Collects each entry's Key in list order; the auto parameter makes this a template that works on
// the run, year and summary lists alike.
std::vector<std::string> Keys(const auto& list)
{
    std::vector<std::string> keys;
    for (const auto& e : list) keys.emplace_back(e.Key);
    return keys;
}

// Every run has the same five years, and its third field is set to true, which the means tests
// treat as a run that ends with a means block.
std::vector<TSumRun> ThreeRunsOfFiveYears()
{
    std::vector<TSumRun> runs;
    for (const char* name : {"R1", "R2", "R3"})
        runs.push_back(TSumRun{name, {"1990", "1991", "1992", "1993", "1994"}, true});
    return runs;
}

class SummaryOutputTest : public ::testing::Test {
protected:
    // Writes the files that exist for this test and reads them through the detailed output name.
    TSummaryOutput& Read(const std::string& pps, const std::string& wps, const std::string& sum)
    {
        // An empty text means the file is not written at all, so a test can read with that file
        // absent.
        if (!pps.empty()) dir.Write("SMX.pps", pps);
        if (!wps.empty()) dir.Write("SMX.wps", wps);
        if (!sum.empty()) dir.Write("SMX.sum", sum);
        // Only the .out name is passed; the .pps, .wps and .sum names are derived from it.
        out.ReadOutputFiles(dir.str() + "SMX.out");
        return out;
    }

    // Records the messages shown and the busy nesting depth; each read should leave both
    // untouched.
    TFakeDialogs dialogs;
    TTempDir dir;
    TSummaryOutput out;
};

}  // namespace

TEST_F(SummaryOutputTest, WaterLimitedRunsWithTheirYearsAndMeans)
{
    const TSummaryOutput& s = Read("", fixture::Wps(ThreeRunsOfFiveYears()), "");
    EXPECT_EQ(Keys(s.WaterLimitedOutputList), (std::vector<std::string>{"R1", "R2", "R3"}));
    for (const auto& e : s.WaterLimitedOutputList) {
        EXPECT_EQ(e.Object.RunName, e.Key);
        EXPECT_EQ(e.Object.Years.size(), 5u);
        // All three runs come from the same fixture, so each expects the same three means rows.
        EXPECT_EQ(Values(e.Object.Summary[1]), (std::vector<std::string>{"  1001.5", "  2001.5"}));
        EXPECT_EQ(Values(e.Object.Summary[2]), (std::vector<std::string>{"     0.7", "     0.8"}));
        EXPECT_EQ(Values(e.Object.Summary[3]), (std::vector<std::string>{"    0.01", "    0.02"}));
    }
    // Only the first run has the header.
    const TWaterLimitedOutputSum& first = s.WaterLimitedOutputList[0].Object;
    EXPECT_EQ(first.WeatherName, "Hupsel (NL) station");
    EXPECT_EQ(first.WeatherFile, "../meteo/nivawe/NL 1");
    EXPECT_EQ(first.RainName, "Hupsel rain");
    // The water-limited header gives no rain file, so RainFile stays empty while RainName is
    // filled.
    EXPECT_EQ(first.RainFile, "");
    EXPECT_EQ(first.CropName, "Winter wheat");
    EXPECT_EQ(first.CropFile, "../cropd/WHEAT1.CAB");
    EXPECT_EQ(first.SoilName, "Clay loam");
    EXPECT_EQ(first.SoilFile, "../soild/CLAY.SOL");
    EXPECT_EQ(first.Groundwater, "no groundwater influence");
    const TWaterLimitedOutputSum& second = s.WaterLimitedOutputList[1].Object;
    EXPECT_TRUE(second.WeatherName.empty());
    EXPECT_TRUE(second.CropName.empty());
    EXPECT_TRUE(second.SoilName.empty());
    EXPECT_TRUE(second.Groundwater.empty());
    // Only the .wps file was written, so the potential and summary results stay empty.
    EXPECT_TRUE(s.PotentialOutputList.empty());
    EXPECT_TRUE(s.Summary.Years.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    // A depth of zero means that every busy state begun during the read was ended.
    EXPECT_EQ(dialogs.busyDepth, 0);
}

TEST_F(SummaryOutputTest, YearRowsArePaddedAndKeyedByTheirFirstWord)
{
    const TSummaryOutput& s = Read(fixture::Pps({TSumRun{"R1", {"1990"}, true}}), "", "");
    ASSERT_EQ(s.PotentialOutputList.size(), 1u);
    const TPotentialOutputSum& r = s.PotentialOutputList[0].Object;
    EXPECT_EQ(r.RunName, "R1");
    ASSERT_EQ(r.Years.size(), 1u);
    EXPECT_EQ(r.Years[0].Key, "1990");
    // Each value is right-justified to width 8, so "1990" gains four leading spaces and "R1" six.
    EXPECT_EQ(Values(r.Years[0].Object), (std::vector<std::string>{"    1990", "      R1", "    1001", "    2001"}));
    // Potential means: words 7.. of the MEANS line, words 5.. of the two after it.
    EXPECT_EQ(Values(r.Summary[1]), (std::vector<std::string>{"  1001.5", "  2001.5"}));
    EXPECT_EQ(Values(r.Summary[2]), (std::vector<std::string>{"     0.7", "     0.8"}));
    EXPECT_EQ(Values(r.Summary[3]), (std::vector<std::string>{"    0.01", "    0.02"}));
}

TEST_F(SummaryOutputTest, PotentialRunFollowedByAnEmptyLineHasNoMeans)
{
    // The false flag makes R1 end with an empty line instead of a means block, so R2's header
    // follows it.
    const TSummaryOutput& s =
        Read(fixture::Pps({TSumRun{"R1", {"1990", "1991"}, false}, TSumRun{"R2", {"1990", "1991"}, true}}), "", "");
    ASSERT_EQ(Keys(s.PotentialOutputList), (std::vector<std::string>{"R1", "R2"}));
    const TPotentialOutputSum& r1 = s.PotentialOutputList[0].Object;
    EXPECT_EQ(r1.Years.size(), 2u);
    // Slots 1 to 3 hold the means rows; all of them stay empty for R1.
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(Values(r1.Summary[static_cast<std::size_t>(k)]).empty());
    EXPECT_EQ(Values(s.PotentialOutputList[1].Object.Summary[1]).size(), 2u);
}

TEST_F(SummaryOutputTest, WaterRunWithoutMeansStopsAtTheNextRun)
{
    const TSummaryOutput& s =
        Read("", fixture::Wps({TSumRun{"R1", {"1990"}, false}, TSumRun{"R2", {"1990", "1991"}, true}}), "");
    ASSERT_EQ(Keys(s.WaterLimitedOutputList), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_TRUE(Values(s.WaterLimitedOutputList[0].Object.Summary[1]).empty());
    EXPECT_EQ(s.WaterLimitedOutputList[1].Object.Years.size(), 2u);
    EXPECT_EQ(Values(s.WaterLimitedOutputList[1].Object.Summary[1]).size(), 2u);
}

TEST_F(SummaryOutputTest, ThreeLineRainBlockAppendsTheYear)
{
    // The second argument selects the three-line rain block; a default TSumRun supplies one run
    // with year 1990.
    const TSummaryOutput& s = Read(fixture::Pps({TSumRun{}}, true), fixture::Wps({TSumRun{}}, true), "");
    for (const std::string& rain : {s.PotentialOutputList.at(0).Object.RainName,
                                    s.WaterLimitedOutputList.at(0).Object.RainName})
        EXPECT_EQ(rain, "Generated rain, 1990");
    EXPECT_EQ(s.PotentialOutputList[0].Object.RainFile, "../meteo/rain/GEN.RAI");
    EXPECT_EQ(s.PotentialOutputList[0].Object.CropName, "Winter wheat");
}

TEST_F(SummaryOutputTest, BlankLinesAfterTheLastRunAddAnEmptyRun)
{
    // Extra CRLF lines after the last run produce one more run with an empty key and no years,
    // whether there are two blank lines or one.
    const TSummaryOutput& s = Read(fixture::Pps({TSumRun{}}) + "\r\n\r\n", fixture::Wps({TSumRun{}}) + "\r\n", "");
    EXPECT_EQ(Keys(s.PotentialOutputList), (std::vector<std::string>{"R1", ""}));
    EXPECT_EQ(Keys(s.WaterLimitedOutputList), (std::vector<std::string>{"R1", ""}));
    EXPECT_TRUE(s.PotentialOutputList[1].Object.Years.empty());
}

TEST_F(SummaryOutputTest, YearRowsRunningToTheEndOfTheFile)
{
    // A minimal header with neither a means block nor a closing blank line, so the year rows end
    // only at end of file.
    const std::string text = fixture::Lines({"OUTPUT", "WEATHER-> : w", "file: f", "RAIN-> : r", "CROP c n: wheat",
                                             "file: c", "SOIL s n: clay", "file: s", "gw none", "1990 R1 5",
                                             "1991 R1 6"});
    const TSummaryOutput& s = Read(text, text, "");
    // The static_cast compiles only if the water-limited type converts to the potential one, so
    // both results are checked through the same fields.
    for (const TPotentialOutputSum* r : {static_cast<const TPotentialOutputSum*>(&s.PotentialOutputList.at(0).Object),
                                         static_cast<const TPotentialOutputSum*>(&s.WaterLimitedOutputList.at(0).Object)}) {
        EXPECT_EQ(Keys(r->Years), (std::vector<std::string>{"1990", "1991"}));
        EXPECT_TRUE(Values(r->Summary[1]).empty());
    }
    EXPECT_EQ(s.PotentialOutputList.size(), 1u);
}

// One .sum case: its test name, the file text and the row keys expected.
struct TSumCase {
    const char* what;
    std::string text;
    std::vector<std::string> keys;
    // Makes gtest print the case name instead of the raw bytes of the struct.
    friend void PrintTo(const TSumCase& c, std::ostream* os) { *os << c.what; }
};

class SumFileTest : public SummaryOutputTest, public ::testing::WithParamInterface<TSumCase> {};

TEST_P(SumFileTest, Rows)
{
    // Only the .sum file is written; the other two are absent.
    const TSummaryOutput& s = Read("", "", GetParam().text);
    EXPECT_EQ(Keys(s.Summary.Years), GetParam().keys);
}

// The name generator takes each test's name from the case's what field.
INSTANTIATE_TEST_SUITE_P(
    Cases, SumFileTest,
    ::testing::Values(
        // The blank line that ends the rows is kept as an empty entry.
        TSumCase{"BlankLineAfterRows", fixture::Lines({"title", "**PS  TWSO", "R1 5000 300", "R2 4000 200", "", "x"}),
                 {"R1", "R2", ""}},
        TSumCase{"RowsToTheEnd", fixture::Lines({"**PS", "R1 5000 300", "R2 4000 200"}), {"R1", "R2"}},
        TSumCase{"LastLineWithoutBreak", "**PS\r\nR1 5000\r\nR2 4000", {"R1", "R2"}},
        TSumCase{"MarkerIsTheLastLine", fixture::Lines({"title", "**PS"}), {}},
        TSumCase{"NoMarker", fixture::Lines({"title", "R1 5000 300"}), {}},
        TSumCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SummaryOutputTest, SumRowValuesArePadded)
{
    const TSummaryOutput& s = Read("", "", fixture::Lines({"**PS", "R1 5000 123456789 x"}));
    ASSERT_EQ(s.Summary.Years.size(), 1u);
    // A value longer than 8 characters keeps its full width; it is neither padded nor cut.
    EXPECT_EQ(Values(s.Summary.Years[0].Object), (std::vector<std::string>{"      R1", "    5000", "123456789", "       x"}));
}

TEST_F(SummaryOutputTest, FileNamesAreDerivedFromTheDetailedOutputName)
{
    // The extension after the last dot is replaced, and a name with no dot yields the new
    // extension alone.
    EXPECT_EQ(SummaryFileName("/a/B.c/SMX.OUT", "pps"), "/a/B.c/SMX.pps");
    EXPECT_EQ(SummaryFileName("run.out", "sum"), "run.sum");
    EXPECT_EQ(SummaryFileName("ab", "wps"), "wps");
    // Files written in capitals are found all the same.
    dir.Write("SMX.PPS", fixture::Pps({TSumRun{}}));
    dir.Write("SMX.SUM", fixture::Lines({"**PS", "R1 5"}));
    // Capital .OUT and capital .PPS and .SUM files are still matched.
    out.ReadOutputFiles(dir.str() + "SMX.OUT");
    EXPECT_EQ(out.PotentialOutputList.size(), 1u);
    EXPECT_EQ(out.Summary.Years.size(), 1u);
}

TEST_F(SummaryOutputTest, MissingFilesLeaveEmptyListsWithoutMessages)
{
    // Absent files are not an error: the lists stay empty and no dialog appears.
    Read("", "", "");
    EXPECT_TRUE(out.PotentialOutputList.empty());
    EXPECT_TRUE(out.WaterLimitedOutputList.empty());
    EXPECT_TRUE(out.Summary.Years.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SummaryOutputTest, ListsAreAppendedToAndEmptiedByAFailedRead)
{
    dir.Write("SMX.pps", fixture::Pps({TSumRun{}}));
    out.ReadRunsPotential(dir.str() + "SMX.out");
    // A second read of the same file appends its run instead of replacing the list.
    out.ReadRunsPotential(dir.str() + "SMX.out");
    EXPECT_EQ(out.PotentialOutputList.size(), 2u);
    // Reading a missing file empties the list built by the earlier reads.
    out.ReadRunsPotential(dir.str() + "none.out");
    EXPECT_TRUE(out.PotentialOutputList.empty());
}

TEST_F(SummaryOutputTest, FilesWithoutOutputMarkerHaveNoRuns)
{
    // Without the OUTPUT marker, year-like rows are not collected, and neither is anything else.
    const TSummaryOutput& s = Read(fixture::Lines({"1990 R1 5", "1991 R1 6"}), fixture::Lines({"nothing"}), "");
    EXPECT_TRUE(s.PotentialOutputList.empty());
    EXPECT_TRUE(s.WaterLimitedOutputList.empty());
}

TEST_F(SummaryOutputTest, RowsOfMoreThan25WordsKeepTheFirst25)
{
    std::string row = "1990 R1";
    // Builds a row of 30 words, "1990 R1 3 4 ... 30"; only the first 25 are kept, so the last kept
    // word is "25".
    for (int k = 3; k <= 30; ++k) row += " " + std::to_string(k);
    const TSummaryOutput& s = Read(fixture::Lines({"OUTPUT", "WEATHER-> : w", "file: f", "RAIN-> : r", "CROP c n: wheat",
                                                   "file: c", "SOIL s n: clay", "file: s", "gw none", row}),
                                   "", "");
    const auto values = Values(s.PotentialOutputList.at(0).Object.Years.at(0).Object);
    ASSERT_EQ(values.size(), 25u);
    EXPECT_EQ(values[24], "      25");
}

// Every prefix of the files reads without fault and finds no more runs than the whole file.
TEST_F(SummaryOutputTest, TruncatedFilesReadWhatIsThere)
{
    const std::string pps = fixture::Pps(ThreeRunsOfFiveYears(), true);
    const std::string wps = fixture::Wps(ThreeRunsOfFiveYears(), true);
    const std::string sum = fixture::Lines({"**PS", "R1 1 2", "R2 3 4", "", "tail"});
    // Cuts advance in steps of 3 up to the .wps length; the .pps and .sum texts are clamped
    // because they can be shorter.
    for (std::size_t cut = 0; cut <= wps.size(); cut += 3) {
        TSummaryOutput s;
        dir.Write("T.pps", pps.substr(0, std::min(cut, pps.size())));
        dir.Write("T.wps", wps.substr(0, cut));
        dir.Write("T.sum", sum.substr(0, std::min(cut, sum.size())));
        s.ReadOutputFiles(dir.str() + "T.out");
        // At most one empty run beyond the three a cut line can start.
        EXPECT_LE(s.PotentialOutputList.size(), 4u) << cut;
        EXPECT_LE(s.WaterLimitedOutputList.size(), 4u) << cut;
        // The .sum text holds two rows and one closing blank line, so at most three entries can
        // appear.
        EXPECT_LE(s.Summary.Years.size(), 3u) << cut;
        // A cut can only drop years, so no run may exceed the five years of the full file.
        for (const auto& e : s.WaterLimitedOutputList) EXPECT_LE(e.Object.Years.size(), 5u) << cut;
    }
}
