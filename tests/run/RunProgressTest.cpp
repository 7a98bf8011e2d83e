// Progress of a run read from the model's growing log.
#include <gtest/gtest.h>

#include <fstream>

#include "run/RunProgress.h"
#include "tests/support/TempDir.h"

namespace {
void Append(const std::string& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text;
}
}  // namespace

TEST(RunProgressTest, SeasonLinesCountRunsAndYears)
{
    TRunProgress p(3, 2);
    EXPECT_EQ(p.Text(), "");
    EXPECT_FALSE(p.TakeLine("SEMORA crop growth model\r"));
    EXPECT_TRUE(p.TakeLine("Run WHEAT, year 1990, potential production\r"));
    EXPECT_TRUE(p.TakeLine("Run WHEAT, year 1991, potential production"));
    EXPECT_TRUE(p.TakeLine("Run RR2, year 1990, potential and water-limited production\r"));
    EXPECT_EQ(p.Text(), "run 2 of 3, year 1990");
    EXPECT_EQ(p.Done(), 3);
    EXPECT_EQ(p.Total(), 6);
}

TEST(RunProgressTest, LinesThatOnlyLookAlikeAreNoSeasons)
{
    TRunProgress p(1, 1);
    for (const char* line : {"Run X year 1990", "Run X, year , potential", "Running the simulation",
                             "Simulation finished: 1 run(s), 2 season(s) on 2 thread(s).", "ERROR Run X, year"})
        EXPECT_FALSE(p.TakeLine(line)) << line;
    EXPECT_EQ(p.Done(), 0);
}

TEST(RunProgressTest, ReadsOnlyWhatTheLogGainedAndWaitsForWholeLines)
{
    TTempDir dir;
    const std::string log = dir.str() + "SMX.LOG";
    TRunProgress p(1, 3);
    EXPECT_FALSE(p.Update(log));  // no log yet
    Append(log, "SEMORA crop growth model\r\nRun SMX, year 2004, pot");
    EXPECT_FALSE(p.Update(log));
    Append(log, "ential production\r\nRun SMX, year 2005, potential production\r\n");
    EXPECT_TRUE(p.Update(log));
    EXPECT_EQ(p.Done(), 2);
    EXPECT_EQ(p.Text(), "run 1 of 1, year 2005");
    EXPECT_FALSE(p.Update(log));
    EXPECT_EQ(p.Done(), 2);
}

TEST(RunProgressTest, AShorterLogIsANewRun)
{
    TTempDir dir;
    const std::string log = dir.str() + "SMX.LOG";
    TRunProgress p(2, 1);
    Append(log, "Run A, year 2000, potential production\r\nRun B, year 2000, potential production\r\n");
    EXPECT_TRUE(p.Update(log));
    EXPECT_EQ(p.Run(), 2);
    std::ofstream(log, std::ios::binary | std::ios::trunc) << "Run A, year 1999, x\r\n";
    EXPECT_TRUE(p.Update(log));
    EXPECT_EQ(p.Done(), 1);
    EXPECT_EQ(p.Text(), "run 1 of 2, year 1999");
}

// Reruns may give each run its own number of seasons. Whatever the counts, the seasons done
// never go back and reach the total only with the last run's seasons: a run that logs more
// seasons than expected (or fewer) must not make the bar full at "run 370 of 600".
TEST(RunProgressTest, DoneNeverGoesBackAndIsFullOnlyAtTheLastRun)
{
    const struct {
        const char* name;
        std::vector<int> expected;  // seasons per run as counted before the run
        std::vector<int> logged;    // seasons per run the log reports
    } cases[] = {
        {"exact", {3, 5, 2}, {3, 5, 2}},
        {"more seasons than expected", {2, 2, 2}, {5, 5, 1}},
        {"fewer seasons than expected", {4, 4, 4}, {1, 2, 4}},
        {"same count for every run, runs with more years", std::vector<int>(6, 17), std::vector<int>(6, 30)},
    };
    for (const auto& c : cases) {
        TRunProgress p(c.expected);
        int previous = 0;
        for (std::size_t run = 0; run < c.logged.size(); ++run) {
            for (int season = 0; season < c.logged[run]; ++season) {
                ASSERT_TRUE(p.TakeLine("Run R" + std::to_string(run) + ", year " + std::to_string(2000 + season) + ", x"));
                EXPECT_GE(p.Done(), previous) << c.name;
                previous = p.Done();
                EXPECT_LE(p.Done(), p.Total()) << c.name;
                if (run + 1 < c.logged.size()) {
                    EXPECT_LT(p.Done(), p.Total()) << c.name << " run " << run + 1;
                }
            }
        }
        EXPECT_EQ(p.Text(), "run " + std::to_string(c.logged.size()) + " of " + std::to_string(c.expected.size()) +
                                ", year " + std::to_string(2000 + c.logged.back() - 1))
            << c.name;
    }
    TRunProgress exact({3, 5, 2});
    EXPECT_EQ(exact.Total(), 10);
    for (int i = 0; i < 3; ++i) exact.TakeLine("Run A, year 2000, x");
    EXPECT_EQ(exact.Done(), 3);
    exact.TakeLine("Run B, year 2000, x");
    EXPECT_EQ(exact.Done(), 4);
}

// Counts learnt once the input files are written replace the first guess and keep what was read.
TEST(RunProgressTest, NewCountsKeepWhatWasRead)
{
    TRunProgress p(3, 1);
    p.TakeLine("Run A, year 2000, x");
    p.TakeLine("Run A, year 2001, x");
    EXPECT_EQ(p.Done(), 1);
    p.SetSeasons({2, 4, 4});
    EXPECT_EQ(p.Total(), 10);
    EXPECT_EQ(p.Done(), 2);
    EXPECT_EQ(p.Lines(), 2);
}
