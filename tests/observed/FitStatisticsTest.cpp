// The statistics against hand-computed cases; undefined ones are empty, never NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "observed/FitStatistics.h"

namespace {

constexpr double Undefined = -12345;  // stands for "no value" in the table below

struct TStatsCase {
    const char* name;
    std::vector<double> obs, sim;
    double bias, rmse, rrmse, r2, nse, d;
};
void PrintTo(const TStatsCase& c, std::ostream* os) { *os << c.name; }


void ExpectStat(const std::optional<double>& got, double want, const char* what)
{
    if (want == Undefined) {
        EXPECT_FALSE(got.has_value()) << what << " should be undefined, is " << got.value_or(0);
        return;
    }
    ASSERT_TRUE(got.has_value()) << what << " should be " << want;
    EXPECT_TRUE(std::isfinite(*got)) << what;
    EXPECT_NEAR(*got, want, 1e-9) << what;
}

class FitStatistics : public ::testing::TestWithParam<TStatsCase> {};

TEST_P(FitStatistics, MatchHandComputedValues)
{
    const TStatsCase& c = GetParam();
    const TFitStatistics s = ComputeFit(c.obs, c.sim);
    EXPECT_EQ(s.N, static_cast<int>(c.obs.size()));
    double mo = 0, ms = 0;
    for (std::size_t i = 0; i < c.obs.size(); ++i) mo += c.obs[i] / c.obs.size(), ms += c.sim[i] / c.obs.size();
    ExpectStat(s.MeanObserved, mo, "mean observed");
    ExpectStat(s.MeanSimulated, ms, "mean simulated");
    ExpectStat(s.Bias, c.bias, "bias");
    ExpectStat(s.RMSE, c.rmse, "RMSE");
    ExpectStat(s.RelativeRMSE, c.rrmse, "relative RMSE");
    ExpectStat(s.R2, c.r2, "R2");
    ExpectStat(s.NSE, c.nse, "NSE");
    ExpectStat(s.Willmott, c.d, "d");
}

INSTANTIATE_TEST_SUITE_P(
    HandComputed, FitStatistics,
    ::testing::Values(
        // S = O: no error, full agreement.
        TStatsCase{"PerfectFit", {1, 2, 3}, {1, 2, 3}, 0, 0, 0, 1, 1, 1},
        // S = O + 1: sse 3, sum (O - 2)^2 = 2, Willmott's denominator 1 + 1 + 9 = 11.
        TStatsCase{"ConstantOffset", {1, 2, 3}, {2, 3, 4}, 1, 1, 50, 1, -0.5, 1 - 3.0 / 11},
        // One pair: no spread, so no R2 and no efficiency; d = 1 - 4 / (2 + 0)^2.
        TStatsCase{"SinglePoint", {4}, {6}, 2, 2, 50, Undefined, Undefined, 0},
        // Equal observations: R2 and NSE undefined; d = 1 - 2 / (1 + 0 + 1).
        TStatsCase{"AllEqualObservations", {5, 5, 5}, {4, 5, 6}, 0, std::sqrt(2.0 / 3), 100 * std::sqrt(2.0 / 3) / 5,
                   Undefined, Undefined, 0},
        // Equal observations matched exactly: nothing is defined beyond the errors.
        TStatsCase{"AllEqualPerfect", {5, 5}, {5, 5}, 0, 0, 0, Undefined, Undefined, Undefined},
        // O = 2,4,6,8; S = 3,3,7,9: sse 4, sOO 20, sSS 27, sOS 22, Willmott 25 + 9 + 9 + 49.
        TStatsCase{"General", {2, 4, 6, 8}, {3, 3, 7, 9}, 0.5, 1, 20, 484.0 / 540, 0.8, 1 - 4.0 / 92},
        // Observations of mean zero: no relative RMSE.
        TStatsCase{"ZeroMean", {-1, 1}, {-1, 1}, 0, 0, Undefined, 1, 1, 1},
        // Large values with a small spread keep their spread (no false "all equal").
        TStatsCase{"LargeValuesSmallSpread", {1e6, 1e6 + 2}, {1e6, 1e6 + 2}, 0, 0, 0, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitStatisticsEmpty, NoPairsGiveOnlyACountOfZero)
{
    const TFitStatistics s = ComputeFit({}, {});
    EXPECT_EQ(s.N, 0);
    EXPECT_FALSE(s.MeanObserved || s.Bias || s.RMSE || s.RelativeRMSE || s.R2 || s.NSE || s.Willmott);
}

TEST(FitStatisticsEmpty, OverflowingValuesGiveUndefinedNotInfinite)
{
    const std::vector<double> obs{1e308, -1e308}, sim{-1e308, 1e308};
    const TFitStatistics s = ComputeFit(obs, sim);
    EXPECT_EQ(s.N, 2);
    EXPECT_FALSE(s.RMSE.has_value());
    for (const auto& v : {s.MeanObserved, s.Bias, s.RMSE, s.RelativeRMSE, s.R2, s.NSE, s.Willmott})
        if (v) {
            EXPECT_TRUE(std::isfinite(*v));
        }
}

TEST(FitStatNames, RoundTripAndLossDirection)
{
    for (TFitStat s : AllFitStats()) EXPECT_EQ(ParseFitStat(FitStatName(s)), s) << FitStatName(s);
    EXPECT_EQ(ParseFitStat("RMSE"), TFitStat::RMSE);
    EXPECT_FALSE(ParseFitStat("mae"));
    TFitStatistics s;
    s.Bias = -3;
    s.NSE = 0.75;
    s.RMSE = 2;
    EXPECT_EQ(FitStatLoss(s, TFitStat::Bias), 3.0);  // the size of the bias, whatever its sign
    EXPECT_EQ(FitStatLoss(s, TFitStat::NSE), 0.25);  // larger efficiency, smaller loss
    EXPECT_EQ(FitStatLoss(s, TFitStat::RMSE), 2.0);
    EXPECT_FALSE(FitStatLoss(s, TFitStat::R2));
    EXPECT_FALSE(CanRankBy(TFitStat::N));
    EXPECT_TRUE(CanRankBy(TFitStat::Willmott));
}

}  // namespace
