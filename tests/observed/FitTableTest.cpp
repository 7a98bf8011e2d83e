// Observations set against simulated values: matching by run, year and day (no interpolation),
// season values by year, the warnings, and the ranking of runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "observed/FitTable.h"
#include "observed/ObservedData.h"
#include "observed/SimulatedOutput.h"
#include "textio/DxErrors.h"

namespace {

// Two runs, R1 and R2, with WSO and TAGP on days 150, 160 and 170 of 2001 (R2 always 100
// more than R1), and TWSO and TAGP as season values of 2001 and 2002.
TSimulatedOutput TwoRuns()
{
    TSimulatedOutput sim;
    for (const char* run : {"R1", "R2"}) {
        // extra lifts every value of R2, so R2's WSO on day 150 is 1600 against R1's 1500.
        const double extra = std::string(run) == "R2" ? 100 : 0;
        for (int day : {150, 160, 170}) {
            // WSO is 1500, 1600 and 1700 and TAGP is 3000, 3200 and 3400 on days 150, 160 and 170
            // for R1.
            sim.AddDayValue(run, 2001, day, "WSO", day * 10 + extra);
            sim.AddDayValue(run, 2001, day, "TAGP", day * 20 + extra);
        }
        sim.AddSeasonValue(run, 2001, "TWSO", 7000 + extra);
        sim.AddSeasonValue(run, 2002, "TWSO", 8000 + extra);
        sim.AddSeasonValue(run, 2001, "TAGP", 15000 + extra);
    }
    return sim;
}

// Returns the first row whose variable, level and run all match exactly, or nullptr; an empty run
// selects the pooled row.
const TFitRow* FindRow(const TFitResult& fit, const std::string& var, TFitLevel level, const std::string& run)
{
    for (const TFitRow& r : fit.Rows)
        if (r.Variable == var && r.Level == level && r.Run == run) return &r;
    return nullptr;
}

// Matches on a substring, so a check needs only the telling part of a warning.
bool AnyWarning(const TFitResult& fit, const std::string& part)
{
    return std::any_of(fit.Warnings.begin(), fit.Warnings.end(),
                       [&](const std::string& w) { return w.find(part) != std::string::npos; });
}

// Joins the warnings one per line, to be printed when an expectation fails.
std::string AllWarnings(const TFitResult& fit)
{
    std::string s;
    for (const std::string& w : fit.Warnings) s += w + "\n";
    return s;
}

TEST(FitTable, ObservationsWithoutRunNameHoldForEveryRun)
{
    // Without a RUNNAM column each line is compared with every run, so two lines give two pairs
    // for R1, two for R2 and four in the pooled row, whose run is empty.
    const TObservedData obs = ParseObserved("YEAR,DAY,WSO\n2001,150,1500\n2001,170,1700\n", "obs.csv");
    const TFitResult fit = CompareObserved(obs, TwoRuns());
    EXPECT_TRUE(fit.Warnings.empty()) << AllWarnings(fit);
    ASSERT_EQ(fit.Rows.size(), 3u);  // R1, R2, pooled
    // Pairs holds one entry for each row of statistics.
    ASSERT_EQ(fit.Pairs.size(), fit.Rows.size());
    const TFitRow* r1 = FindRow(fit, "WSO", TFitLevel::Day, "R1");
    const TFitRow* r2 = FindRow(fit, "WSO", TFitLevel::Day, "R2");
    const TFitRow* all = FindRow(fit, "WSO", TFitLevel::Day, "");
    ASSERT_TRUE(r1 && r2 && all);
    EXPECT_EQ(r1->Stats.N, 2);
    // R1's WSO is day * 10, so 1500 and 1700 meet the observations exactly.
    EXPECT_EQ(*r1->Stats.RMSE, 0.0);
    // Bias is simulated minus observed: R2 gives 1600 - 1500 and 1800 - 1700, both 100.
    EXPECT_EQ(*r2->Stats.Bias, 100.0);
    EXPECT_EQ(all->Stats.N, 4);
    // The pooled bias is (0 + 0 + 100 + 100) / 4 = 50.
    EXPECT_DOUBLE_EQ(*all->Stats.Bias, 50.0);
    EXPECT_EQ(fit.Runs, (std::vector<std::string>{"R1", "R2"}));
}

TEST(FitTable, DayValuesAreTakenOnTheObservationsDayOnly)
{
    // Day 155 lies between two output days: it is not interpolated but named in a warning.
    const TObservedData obs = ParseObserved("RUNNAM,DATE,WSO\nR1,2001-05-30,1500\nR1,2001-06-04,1550\n", "obs.csv");
    const TFitResult fit = CompareObserved(obs, TwoRuns());
    const TFitRow* r1 = FindRow(fit, "WSO", TFitLevel::Day, "R1");
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->Stats.N, 1);
    EXPECT_TRUE(AnyWarning(fit, "obs.csv, line 3: WSO on 2001-06-04 (day 155): the output holds no such day for run R1"))
        << AllWarnings(fit);
}

TEST(FitTable, SeasonVariablesAreComparedByYear)
{
    const TObservedData obs = ParseObserved("RUNNAM,YEAR,DAY,TWSO\nR1,2001,220,7100\nR1,2002,,7900\n", "obs.csv");
    const TFitResult fit = CompareObserved(obs, TwoRuns());
    EXPECT_TRUE(fit.Warnings.empty()) << AllWarnings(fit);
    const TFitRow* r1 = FindRow(fit, "TWSO", TFitLevel::Season, "R1");
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->Stats.N, 2);  // the day of line 2 does not matter for a season variable
    // TWSO is 7000 - 7100 = -100 for 2001 and 8000 - 7900 = 100 for 2002, so the bias is 0 and the
    // RMSE is sqrt((100² + 100²) / 2) = 100.
    EXPECT_DOUBLE_EQ(*r1->Stats.Bias, 0.0);
    EXPECT_DOUBLE_EQ(*r1->Stats.RMSE, 100.0);
}

TEST(FitTable, AVariableOfBothLevelsIsComparedByDayWhereTheRowHasOne)
{
    const TObservedData obs = ParseObserved("RUNNAM;YEAR;DAY;TAGP\nR1;2001;160;3300\nR1;2001;;15500\n", "obs.csv");
    const TFitResult fit = CompareObserved(obs, TwoRuns());
    const TFitRow* day = FindRow(fit, "TAGP", TFitLevel::Day, "R1");
    const TFitRow* season = FindRow(fit, "TAGP", TFitLevel::Season, "R1");
    ASSERT_TRUE(day && season);
    // The row with day 160 is compared with the day value 3200; the row without a day is compared
    // with the season value 15000.
    EXPECT_DOUBLE_EQ(*day->Stats.Bias, 3200 - 3300);
    EXPECT_DOUBLE_EQ(*season->Stats.Bias, 15000 - 15500);
    // The day level comes first.
    EXPECT_LT(day - fit.Rows.data(), season - fit.Rows.data());
}

TEST(FitTable, UnknownColumnsAndRunsAreWarnedAbout)
{
    const TObservedData obs = ParseObserved("RUNNAM,YEAR,DAY,WSO,HEIGHT\nR9,2001,150,1,2\nR1,2001,150,1500,3\n", "obs.csv");
    const TFitResult fit = CompareObserved(obs, TwoRuns());
    // The names follow the order in which TwoRuns added them: WSO before TAGP, and TWSO before
    // TAGP.
    EXPECT_TRUE(AnyWarning(fit, "obs.csv: the water-limited output has no column HEIGHT; its day tables have WSO, TAGP"))
        << AllWarnings(fit);
    EXPECT_TRUE(AnyWarning(fit, "its season rows have TWSO, TAGP")) << AllWarnings(fit);
    EXPECT_TRUE(AnyWarning(fit, "obs.csv, line 2: the output has no run named R9 (its runs: R1, R2)")) << AllWarnings(fit);
    ASSERT_TRUE(FindRow(fit, "WSO", TFitLevel::Day, "R1"));
    EXPECT_EQ(FindRow(fit, "WSO", TFitLevel::Day, "R1")->Stats.N, 1);
}

TEST(FitTable, RunNamesMatchWithoutRegardToCaseOnlyWhenNoneMatchesExactly)
{
    TSimulatedOutput sim;
    sim.AddDayValue("r1", 2001, 150, "LAI", 1);
    sim.AddDayValue("R1", 2001, 150, "LAI", 2);
    sim.AddDayValue("B2", 2001, 150, "LAI", 3);
    const TFitResult fit = CompareObserved(ParseObserved("RUNNAM,YEAR,DAY,LAI\nR1,2001,150,2\nb2,2001,150,3\n", "o"), sim);
    // "R1" matches R1 exactly, so r1 is not chosen; "b2" has no exact match and takes B2
    // regardless of case. Neither case warns.
    EXPECT_TRUE(fit.Warnings.empty()) << AllWarnings(fit);
    EXPECT_FALSE(FindRow(fit, "LAI", TFitLevel::Day, "r1"));
    ASSERT_TRUE(FindRow(fit, "LAI", TFitLevel::Day, "R1"));
    ASSERT_TRUE(FindRow(fit, "LAI", TFitLevel::Day, "B2"));
}

TEST(FitTable, DayVariableWithoutDayIsWarnedAbout)
{
    // The file has no DAY column, so WSO, a day variable, cannot be matched. It yields a warning
    // and no row.
    const TFitResult fit = CompareObserved(ParseObserved("YEAR,WSO\n2001,5\n", "obs.csv"), TwoRuns());
    EXPECT_TRUE(AnyWarning(fit, "obs.csv, line 2: WSO is a day-level variable")) << AllWarnings(fit);
    EXPECT_TRUE(fit.Rows.empty());
}

TEST(FitTable, IsoDatesOfDaysOfTheYear)
{
    EXPECT_EQ(YearDayToIso(2001, 1), "2001-01-01");
    // Day 60 is 31 + 28 + 1, March 1 in 2001, but February 29 in the leap year 2000.
    EXPECT_EQ(YearDayToIso(2001, 60), "2001-03-01");
    EXPECT_EQ(YearDayToIso(2000, 60), "2000-02-29");
    EXPECT_EQ(YearDayToIso(2000, 366), "2000-12-31");
}

// Three runs: A fits exactly, B is off by 100, C by 50 (all on WSO, days 150 and 170).
TFitResult ThreeRuns(const char* extraColumn = "")
{
    TSimulatedOutput sim;
    // The output order B, A, C differs from the expected ranking A, C, B, so the ranking has to
    // reorder the runs.
    const std::pair<const char*, double> runs[] = {{"B", 100}, {"A", 0}, {"C", 50}};
    for (const auto& [run, off] : runs)
        for (int day : {150, 170}) {
            sim.AddDayValue(run, 2001, day, "WSO", day * 10 + off);
            // LAI is day / 100 plus off / 100. A meets the observed 1.5 and 1.7 exactly, C is 0.5
            // higher and B is 1 higher.
            sim.AddDayValue(run, 2001, day, "LAI", day / 100.0 + off / 100);
        }
    // *extraColumn is false for the empty default, which leaves WSO as the only observed variable.
    std::string text = std::string("YEAR,DAY,WSO") + extraColumn + "\n2001,150,1500" + (*extraColumn ? ",1.5" : "") +
                       "\n2001,170,1700" + (*extraColumn ? ",1.7" : "") + "\n";
    return CompareObserved(ParseObserved(text, "obs.csv"), sim);
}

TEST(RankRuns, BestFirstByTheStatistic)
{
    const TFitResult fit = ThreeRuns();
    const std::vector<TRunScore> byRmse = RankRuns(fit, TFitStat::RMSE);
    ASSERT_EQ(byRmse.size(), 3u);
    EXPECT_EQ(byRmse[0].Run, "A");
    EXPECT_EQ(byRmse[1].Run, "C");
    EXPECT_EQ(byRmse[2].Run, "B");
    // RMSE is 0 for A, 50 for C and 100 for B.
    EXPECT_DOUBLE_EQ(*byRmse[2].Score, 100);
    // d is larger for better runs: the order is the same.
    const std::vector<TRunScore> byD = RankRuns(fit, TFitStat::Willmott);
    EXPECT_EQ(byD[0].Run, "A");
    EXPECT_EQ(byD[2].Run, "B");
}

TEST(RankRuns, UndefinedScoresComeLast)
{
    // One observation per run: R2 is undefined for all; the order stays that of the output.
    TSimulatedOutput sim;
    sim.AddDayValue("X", 2001, 150, "WSO", 1);
    sim.AddDayValue("Y", 2001, 150, "WSO", 2);
    const TFitResult fit = CompareObserved(ParseObserved("YEAR,DAY,WSO\n2001,150,2\n", "o"), sim);
    const std::vector<TRunScore> r = RankRuns(fit, TFitStat::R2);
    // With one pair per run, R2 is undefined for X and Y, so their ranking keeps the output order
    // X, Y.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FALSE(r[0].Score);
    EXPECT_EQ(r[0].Run, "X");
    const std::vector<TRunScore> byRmse = RankRuns(fit, TFitStat::RMSE);
    // By RMSE, X is off by 1 - 2 and Y by 0, so Y comes first.
    EXPECT_EQ(byRmse[0].Run, "Y");
}

TEST(RankRuns, StatisticsWithUnitsNeedOneVariable)
{
    const TFitResult fit = ThreeRuns(",LAI");
    // With both WSO and LAI compared and no variable named, the statistics that carry a unit, and
    // N, cannot be ranked.
    EXPECT_THROW(RankRuns(fit, TFitStat::RMSE), ESmError);
    EXPECT_THROW(RankRuns(fit, TFitStat::N), ESmError);
    // This fit holds only day rows for WSO and LAI, so TWSO names no compared variable.
    EXPECT_THROW(RankRuns(fit, TFitStat::RMSE, "TWSO"), ESmError);
    // The variable is found regardless of case.
    EXPECT_EQ(RankRuns(fit, TFitStat::RMSE, "lai")[0].Run, "A");
    // Relative RMSE has no unit and is averaged over WSO and LAI.
    const std::vector<TRunScore> r = RankRuns(fit, TFitStat::RelativeRMSE);
    EXPECT_EQ(r[0].Run, "A");
    EXPECT_EQ(r[2].Run, "B");
}

}  // namespace
