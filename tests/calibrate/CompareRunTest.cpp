// semora-batch compare as a user runs it, on the output of a real model run of the sample
// session DBCROP (five crops at De Bilt as reruns, water-limited).
#include <gtest/gtest.h>

#include <sstream>

#include "observed/FitTable.h"
#include "observed/SimulatedOutput.h"
#include "tests/batchrun/BatchRunWorkspace.h"
#include "tests/calibrate/ObservedOutputText.h"

namespace {

// One entry per line; a trailing newline adds no empty entry, and a last line without one is still
// kept.
std::vector<std::string> CsvLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    return lines;
}

// std::getline drops a field that follows the last comma, so it is added back: "a,b," gives three
// fields, which keeps a row with an empty last statistic at twelve.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    std::string s;
    while (std::getline(in, s, ',')) f.push_back(s);
    if (!line.empty() && line.back() == ',') f.emplace_back();
    return f;
}

// The value with a decimal comma, as a semicolon file would hold it.
std::string Comma(std::string v)
{
    // Turns every point into a comma, so "1234.5" becomes "1234,5".
    for (char& c : v)
        if (c == '.') c = ',';
    return v;
}

// One model run of DBCROP serves every test of the suite: SetUpTestSuite runs it once, and the
// tests then write their observed files into the same workspace under names of their own.
class CompareRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ws = new TBatchRunWorkspace();
        ASSERT_EQ(ws->Run({"run", "../runio/DBCROP.smx"}), 0) << ws->Stderr();
        // The expected values come from reading the output files directly, not through compare.
        out = new TOutputText(ReadOutputText(ws->Find("output/SMX.OUT"), ws->Find("output/SMX.WPS"),
                                             ws->Find("output/SMX.PPS")));
    }
    static void TearDownTestSuite()
    {
        delete out;
        delete ws;
    }
    // A key that the output lacks yields "(none)", so a wrong lookup shows up in the failure
    // message rather than as an exception.
    std::string Day(const std::string& run, int year, int day, const std::string& col) const
    {
        const auto it = out->Days.find({run, year, day, col});
        return it == out->Days.end() ? std::string("(none)") : it->second;
    }
    std::string Season(const std::string& run, int year, const std::string& col) const
    {
        const auto it = out->Seasons.find({run, year, col});
        return it == out->Seasons.end() ? std::string("(none)") : it->second;
    }

    static TBatchRunWorkspace* ws;
    static TOutputText* out;
};
TBatchRunWorkspace* CompareRunTest::ws = nullptr;
TOutputText* CompareRunTest::out = nullptr;

TEST_F(CompareRunTest, SeasonColumnsAreThoseTheModelWritesOverItsYearRows)
{
    EXPECT_EQ(out->WpsHeading, WaterLimitedSeasonColumns());
    EXPECT_EQ(out->PpsHeading, PotentialSeasonColumns());
}

TEST_F(CompareRunTest, ObservationsTakenFromTheOutputFitExactly)
{
    // Semicolons and decimal commas, days by number and by date, season totals by year.
    std::string obs = "# values copied from the output\r\nRUNNAM;YEAR;DAY;DATE;WSO;LAI;TWSO\r\n";
    // Barley rows leave DATE empty and end with an empty TWSO field; every line ends in CR LF,
    // after a comment line.
    for (int day : {150, 170, 190})
        obs += "BARLEY;2001;" + std::to_string(day) + ";;" + Comma(Day("BARLEY", 2001, day, "WSO")) + ";" +
               Comma(Day("BARLEY", 2001, day, "LAI")) + ";\r\n";
    // Maize's output days: the first from day 190 on, given by its date.
    int maizeDay = 0;
    // Days is ordered by (run, year, day, column), so the first MAIZE 2003 key from day 190 on is
    // the earliest such day; the zero test keeps it.
    for (const auto& [key, value] : out->Days)
        if (std::get<0>(key) == "MAIZE" && std::get<1>(key) == 2003 && std::get<2>(key) >= 190 && maizeDay == 0)
            maizeDay = std::get<2>(key);
    ASSERT_GT(maizeDay, 0);
    // This row names neither year nor day, only the date, and its value keeps the decimal point.
    obs += "MAIZE;;;" + YearDayToIso(2003, maizeDay) + ";" + Day("MAIZE", 2003, maizeDay, "WSO") + ";;\r\n";
    // Season rows give a year and TWSO only, with DAY, DATE, WSO and LAI empty.
    for (int year : {2001, 2002, 2003}) obs += "BARLEY;" + std::to_string(year) + ";;;;;" + Season("BARLEY", year, "TWSO") + "\r\n";
    ws->dir.Write("obs.csv", obs);

    ASSERT_EQ(ws->Run({"compare", "../runio/DBCROP.smx", "../obs.csv", "--csv"}), 0) << ws->Stderr();
    EXPECT_EQ(ws->Stderr(), "");
    const std::vector<std::string> lines = CsvLines(ws->Stdout());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "variable,level,run,n,obs_mean,sim_mean,bias,rmse,rrmse,r2,nse,d");
    std::map<std::string, std::vector<std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        ASSERT_EQ(f.size(), 12u) << lines[i];
        // Rows are keyed by variable, level and run, e.g. "WSO/day/BARLEY".
        rows[f[0] + "/" + f[1] + "/" + f[2]] = f;
        EXPECT_EQ(f[7], "0") << lines[i];  // RMSE
    }
    // The counts follow the rows written above: three barley days, one maize date, and four for
    // all runs together.
    EXPECT_EQ(rows.at("WSO/day/BARLEY")[3], "3");
    EXPECT_EQ(rows.at("WSO/day/MAIZE")[3], "1");
    EXPECT_EQ(rows.at("WSO/day/(all runs)")[3], "4");
    EXPECT_EQ(rows.at("LAI/day/BARLEY")[3], "3");
    EXPECT_EQ(rows.at("TWSO/season/BARLEY")[3], "3");
    EXPECT_EQ(rows.at("TWSO/season/BARLEY")[10], "1");  // NSE of a perfect fit
    EXPECT_EQ(rows.at("WSO/day/MAIZE")[10], "");       // one observation: no efficiency
}

TEST_F(CompareRunTest, RunsAreRankedByTheStatistic)
{
    // Barley's yields, given for no run in particular: barley fits best.
    std::string obs = "YEAR,TWSO\n";
    // The rows name no run, so every run is scored against barley's own yields, and only barley
    // fits exactly.
    for (int year : {2001, 2002, 2003, 2004}) obs += std::to_string(year) + "," + Season("BARLEY", year, "TWSO") + "\n";
    ws->dir.Write("rank.csv", obs);
    ASSERT_EQ(ws->Run({"compare", "../rank.csv", "--rank", "rmse", "--csv"}), 0) << ws->Stderr();
    const std::vector<std::string> lines = CsvLines(ws->Stdout());
    // The heading and one line for each of the five runs.
    ASSERT_EQ(lines.size(), 6u) << ws->Stdout();
    EXPECT_EQ(lines[0], "rank,run,rmse");
    EXPECT_EQ(lines[1], "1,BARLEY,0");
    double last = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const double v = std::stod(Fields(lines[i])[2]);
        EXPECT_GE(v, last) << lines[i];
        last = v;
    }
    // n is a column of the table but not a statistic to rank by, and it is refused with exit
    // status 2.
    ASSERT_EQ(ws->Run({"compare", "../rank.csv", "--rank", "n"}), 2);
    EXPECT_NE(ws->Stderr().find("rank by one of"), std::string::npos) << ws->Stderr();
}

TEST_F(CompareRunTest, DaysWithoutOutputAndUnknownColumnsAreWarnedAbout)
{
    // Day 175 has no output line for barley and HEIGHT is no output column; only day 170, with its
    // exact value, is compared.
    ws->dir.Write("warn.csv", "RUNNAM,YEAR,DAY,WSO,HEIGHT\nBARLEY,2001,175,900,50\nBARLEY,2001,170," +
                                  Day("BARLEY", 2001, 170, "WSO") + ",60\n");
    ASSERT_EQ(ws->Run({"compare", "../warn.csv"}), 0) << ws->Stderr();
    const std::string err = ws->Stderr();
    EXPECT_NE(err.find("warn.csv, line 2: WSO on 2001-06-24 (day 175): the output holds no such day for run BARLEY"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("has no column HEIGHT; its day tables have YEAR, DAY, WLV, WST, WSO, TAGP, LAI"),
              std::string::npos)
        << err;
    EXPECT_NE(ws->Stdout().find("WSO       day     BARLEY         1"), std::string::npos) << ws->Stdout();
    // Statistics that one observation cannot define are printed as undefined.
    EXPECT_NE(ws->Stdout().find("undefined"), std::string::npos) << ws->Stdout();
}

TEST_F(CompareRunTest, TheSessionsOwnObservedFileIsFoundBesideIt)
{
    // No observed file is given, so compare uses DBCROPobs.csv beside the session; with one value
    // rmse is 0.0 and r2 is null.
    ws->dir.Write("runio/DBCROPobs.csv", "YEAR,RUNNAM,TWSO\n2001,BARLEY," + Season("BARLEY", 2001, "TWSO") + "\n");
    ASSERT_EQ(ws->Run({"compare", "../runio/DBCROP.smx", "--json"}), 0) << ws->Stderr();
    EXPECT_NE(ws->Stdout().find("DBCROPobs.csv"), std::string::npos) << ws->Stdout();
    EXPECT_NE(ws->Stdout().find("\"rmse\": 0.0"), std::string::npos) << ws->Stdout();
    EXPECT_NE(ws->Stdout().find("\"r2\": null"), std::string::npos) << ws->Stdout();
}

TEST_F(CompareRunTest, FaultsInTheObservedFileAndNothingComparedFail)
{
    ws->dir.Write("bad.csv", "YEAR;DAY;WSO\n2001;150;12x\n");
    EXPECT_EQ(ws->Run({"compare", "../bad.csv"}), 1);
    EXPECT_NE(ws->Stderr().find("bad.csv, line 2, column 3 (WSO): '12x' is not a number"), std::string::npos)
        << ws->Stderr();
    // 1950 lies outside the simulated years, so nothing is compared, which fails the command.
    ws->dir.Write("none.csv", "YEAR,DAY,WSO\n1950,150,1\n");
    EXPECT_EQ(ws->Run({"compare", "../none.csv"}), 1);
    EXPECT_EQ(ws->Run({"compare", "../missing.csv"}), 1);
    EXPECT_NE(ws->Stderr().find("missing.csv"), std::string::npos) << ws->Stderr();
    // Only DBCROP was run in this workspace, so SEVMZ has no output to compare.
    EXPECT_EQ(ws->Run({"compare", "../runio/SEVMZ.smx", "../none.csv"}), 1);
    EXPECT_NE(ws->Stderr().find("no output of session SEVMZ"), std::string::npos) << ws->Stderr();
}

}  // namespace

namespace {

// Uses the same fixture, and so the same model run, from a second anonymous namespace of this
// file.
TEST_F(CompareRunTest, TheSampleObservationsFitTheSampleSessionWithoutWarnings)
{
    const std::string sample = ReadWholeFile(std::string(SEMORA_DATA_DIR) + "/runio/DBCROPobs.csv");
    // Made-up values say so in their first line.
    ASSERT_EQ(sample.rfind("# ", 0), 0u);
    EXPECT_NE(sample.substr(0, sample.find('\n')).find("not real measurements"), std::string::npos);
    ws->dir.Write("sample.csv", sample);
    ASSERT_EQ(ws->Run({"compare", "../runio/DBCROP.smx", "../sample.csv", "--csv"}), 0) << ws->Stderr();
    EXPECT_EQ(ws->Stderr(), "");
    const std::string table = ws->Stdout();
    // Each prefix is variable, level, run and the count n of compared values.
    for (const char* row : {"WSO,day,BARLEY,4,", "TAGP,day,BARLEY,6,", "LAI,day,BARLEY,6,", "TWSO,season,BARLEY,5,",
                            "TWSO,season,WHEAT,3,", "TWSO,season,(all runs),8,"})
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
}

}  // namespace
