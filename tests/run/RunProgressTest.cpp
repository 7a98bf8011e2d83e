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
