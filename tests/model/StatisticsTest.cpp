// The statistics of the summary files: sample standard deviations (n - 1) and variation
// coefficients, as printed for a sample session and recomputed from its year rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "model/SummaryWriter.h"
#include "output/SummaryOutput.h"
#include "tests/model/Workspace.h"
#include "textio/StrUtils.h"

TEST(Statistics, SampleStandardDeviationAndVariationCoefficient)
{
    const TStats s = Statistics({1, 2, 3, 4});
    EXPECT_DOUBLE_EQ(s.Mean, 2.5);
    EXPECT_NEAR(s.SD, 1.2910, 5e-5);
    EXPECT_NEAR(s.CV, 51.64, 5e-3);
    EXPECT_EQ(Statistics({7}).SD, 0.0);
}

// Twenty harvest years of five crops: the printed standard deviation and variation
// coefficient of TWSO in ".pps" and ".wps", and its var% in ".sum", are those of the year rows.
TEST(Statistics, PrintedStatisticsMatchTheYearRows)
{
    TTempDir dir;
    StageWorkspace(dir, "DBCROP");
    RunStaged(dir);
    TSummaryOutput sum;
    sum.ReadOutputFiles(OutputFile(dir));
    auto num = [](const Str16& s) { return StrToFloatOrZero(s.str()); };
    ASSERT_EQ(sum.PotentialOutputList.size(), 5u);
    ASSERT_EQ(sum.Summary.Years.size(), 10u);
    for (std::size_t k = 0; k < 5; ++k) {
        // TWSO: value 14 of a potential row, value 9 of a water-limited row; value 4 of the
        // statistics lines.
        using TRow = std::tuple<const TPotentialOutputSum*, int, int>;
        for (const auto& [out, column, level] :
             {TRow{&sum.PotentialOutputList[k].Object, 14, 0}, TRow{&sum.WaterLimitedOutputList[k].Object, 9, 1}}) {
            SCOPED_TRACE(std::to_string(k) + (level ? " water-limited" : " potential"));
            std::vector<double> twso;
            for (const auto& y : out->Years)
                twso.push_back(num(y.Object.Value[column]));
            ASSERT_EQ(twso.size(), 20u);
            double mean = 0, q = 0;
            for (double v : twso)
                mean += v / twso.size();
            for (double v : twso)
                q += (v - mean) * (v - mean);
            const double sd = std::sqrt(q / (twso.size() - 1));
            ASSERT_GT(sd, 20.0);  // years differ, so n and n - 1 give different numbers
            EXPECT_NEAR(num(out->Summary[2].Value[4]), sd, std::max(1.0, 0.005 * sd));
            EXPECT_NEAR(num(out->Summary[3].Value[4]), 100.0 * sd / mean, 0.06);
            EXPECT_NEAR(num(sum.Summary.Years[2 * k + level].Object.Value[10]), 100.0 * sd / mean, 0.06);
        }
    }
}
