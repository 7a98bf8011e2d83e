// The lockstep search on plain functions: it finds a known minimum within its bounds, keeps to
// its budget, gives the same rounds for the same seed, and passes on a failed evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "CalibrateCommand.h"
#include "CalibrationSearch.h"
#include "textio/DxErrors.h"

namespace {

// (x - 3)^2 + 10 (y + 1)^2 with both within [-5, 5].
std::vector<std::optional<double>> Bowl(const std::vector<TPoint>& points)
{
    // Gives one loss per point, in the order the points come, since the search hands over a whole
    // round at once; the start (0, 0) scores 9 + 10 = 19, and only (3, -1) scores 0.
    std::vector<std::optional<double>> out;
    for (const TPoint& p : points) out.push_back((p[0] - 3) * (p[0] - 3) + 10 * (p[1] + 1) * (p[1] + 1));
    return out;
}

// The last field is the one set true for the whole-number parameter N further down; here both may
// take any real value.
const std::vector<TSearchParameter> TwoParameters{{"X", -5, 5, false}, {"Y", -5, 5, false}};

TEST(CalibrationSearch, FindsTheMinimumOfABowl)
{
    TSearchOptions o;
    o.MaxEvaluations = 300;
    o.Starts = 3;
    o.Tolerance = 1e-6;
    // Three starts share the 300 evaluations; the search must land within 0.01 of (3, -1) and set
    // BestLoss.
    const TSearchResult r = RunSearch(TwoParameters, {0, 0}, o, Bowl);
    ASSERT_TRUE(r.BestLoss);
    EXPECT_NEAR(r.Best[0], 3, 1e-2);
    EXPECT_NEAR(r.Best[1], -1, 1e-2);
    EXPECT_LE(r.Evaluations, o.MaxEvaluations);
}

TEST(CalibrationSearch, MinimumOnTheBoundIsReachedAndNoPointLeavesTheBounds)
{
    // The minimum at x = 9 lies beyond the upper bound 5: the best is the bound.
    const std::vector<TSearchParameter> p{{"X", -5, 5, false}};
    // Stays false for good once any point handed to the evaluator falls outside [-5, 5].
    bool inside = true;
    const TBatchEvaluator f = [&](const std::vector<TPoint>& pts) {
        std::vector<std::optional<double>> out;
        for (const TPoint& x : pts) {
            inside = inside && x[0] >= -5 && x[0] <= 5;
            out.push_back((x[0] - 9) * (x[0] - 9));
        }
        return out;
    };
    TSearchOptions o;
    o.MaxEvaluations = 80;
    const TSearchResult r = RunSearch(p, {0}, o, f);
    EXPECT_TRUE(inside);
    // Within the bounds the least loss is (5 - 9)^2 = 16, at the upper bound itself.
    EXPECT_NEAR(r.Best[0], 5, 1e-2);
}

TEST(CalibrationSearch, RoundsHoldOnePointPerSearchAndKeepToTheBudget)
{
    TSearchOptions o;
    o.MaxEvaluations = 22;
    // With four starts the first round holds four points, leaving 18 of the 22 evaluations for the
    // rounds after it.
    o.Starts = 4;
    std::vector<std::size_t> sizes;
    const TSearchResult r = RunSearch(TwoParameters, {0, 0}, o, Bowl, [&](const TSearchRound& round) {
        sizes.push_back(round.Points.size());
        // Round numbers count from 1, one per call of the callback.
        EXPECT_EQ(round.Round, static_cast<int>(sizes.size()));
    });
    // The whole budget is spent and never exceeded.
    EXPECT_EQ(r.Evaluations, 22);
    ASSERT_FALSE(sizes.empty());
    for (std::size_t s : sizes) EXPECT_LE(s, 4u);
    EXPECT_EQ(sizes.front(), 4u);  // the four starting points together
    EXPECT_EQ(r.Rounds, static_cast<int>(sizes.size()));
}

TEST(CalibrationSearch, TheSameSeedGivesTheSameRoundsAnotherSeedOtherStarts)
{
    // Collects every point of every round in order, so two equal traces mean the same sequence of
    // evaluations.
    const auto trace = [](std::uint64_t seed) {
        TSearchOptions o;
        o.MaxEvaluations = 40;
        o.Starts = 3;
        o.Seed = seed;
        std::vector<TPoint> points;
        RunSearch(TwoParameters, {0, 0}, o, Bowl, [&](const TSearchRound& r) {
            points.insert(points.end(), r.Points.begin(), r.Points.end());
        });
        return points;
    };
    const std::vector<TPoint> a = trace(11), b = trace(11), c = trace(12);
    EXPECT_EQ(a, b);
    // Both traces begin at the given point (0, 0), so the other seed must change one of the later
    // points.
    EXPECT_NE(a, c);
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(a[0], (TPoint{0, 0}));  // the first search starts at the given point
}

TEST(CalibrationSearch, IntegerParametersAreTriedAsWholeNumbers)
{
    const std::vector<TSearchParameter> p{{"N", 1, 60, true}};
    bool whole = true;
    const TBatchEvaluator f = [&](const std::vector<TPoint>& pts) {
        std::vector<std::optional<double>> out;
        for (const TPoint& x : pts) {
            whole = whole && x[0] == std::round(x[0]);
            out.push_back(std::fabs(x[0] - 17.3));
        }
        return out;
    };
    TSearchOptions o;
    o.MaxEvaluations = 60;
    const TSearchResult r = RunSearch(p, {40}, o, f);
    EXPECT_TRUE(whole);
    // |17 - 17.3| = 0.3 beats |18 - 17.3| = 0.7, so 17 is the best whole number.
    EXPECT_EQ(r.Best[0], 17);
}

TEST(CalibrationSearch, UndefinedLossesAreAvoidedAndAFailedEvaluationEndsTheSearch)
{
    // Left of 0 the loss is undefined; the best must lie right of it.
    const std::vector<TSearchParameter> p{{"X", -4, 4, false}};
    // A point left of 0 gets no loss (nullopt); the start -3 passed below is itself such a point.
    const TBatchEvaluator f = [](const std::vector<TPoint>& pts) {
        std::vector<std::optional<double>> out;
        for (const TPoint& x : pts)
            out.push_back(x[0] < 0 ? std::nullopt : std::optional<double>((x[0] - 1) * (x[0] - 1)));
        return out;
    };
    TSearchOptions o;
    o.MaxEvaluations = 60;
    const TSearchResult r = RunSearch(p, {-3}, o, f);
    ASSERT_TRUE(r.BestLoss);
    EXPECT_NEAR(r.Best[0], 1, 0.05);

    int calls = 0;
    const TBatchEvaluator failing = [&](const std::vector<TPoint>& pts) -> std::vector<std::optional<double>> {
        // The first round is evaluated; the second call throws, and the search must let the error
        // out and make no third call.
        if (++calls == 2) throw std::runtime_error("model run failed");
        return Bowl(pts);
    };
    EXPECT_THROW(RunSearch(TwoParameters, {0, 0}, o, failing), std::runtime_error);
    EXPECT_EQ(calls, 2);
}

TEST(CalibrationSearch, BadBoundsAreRefused)
{
    // A low bound equal to the high leaves nothing to search, and an empty parameter list leaves
    // nothing to vary.
    EXPECT_THROW(RunSearch({{"X", 2, 2, false}}, {2}, {}, Bowl), std::invalid_argument);
    EXPECT_THROW(RunSearch({}, {}, {}, Bowl), std::invalid_argument);
}

TEST(CalibrateOptions, VaryBoundsAndRunNames)
{
    const TVaryBound b = ParseVary("TSUM1=800:1400.5");
    EXPECT_EQ(b.Name, "TSUM1");
    EXPECT_EQ(b.Low, 800);
    EXPECT_EQ(b.High, 1400.5);
    EXPECT_EQ(ParseVary("TBASE=-2:4").Low, -2);
    // No '=', no ':', an empty name, a non-number, low above high, and low equal to high.
    for (const char* bad : {"TSUM1", "TSUM1=800", "=1:2", "TSUM1=a:3", "TSUM1=5:1", "TSUM1=5:5"})
        EXPECT_THROW(ParseVary(bad), ESmError) << bad;
    // The index is written with three digits after CAL, so names stay within six characters.
    EXPECT_EQ(CalibrationRunName(0), "CAL000");
    EXPECT_EQ(CalibrationRunName(999), "CAL999");
    EXPECT_LE(CalibrationRunName(57).size(), 6u);
}

}  // namespace
