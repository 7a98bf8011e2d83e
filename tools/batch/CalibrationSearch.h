#pragma once
// The calibration's search: several bound-constrained Nelder-Mead searches (NLopt) from
// different starting points, advanced in step, so that each round asks for one point from
// each search still going and all of them can be run together as the reruns of one model run.
// The starting points come from the seed, and the searches see their results in a fixed order,
// so a seed always gives the same rounds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TSearchParameter {
    std::string Name;
    double Low = 0, High = 0;
    bool Integer = false;  // values are rounded before they are tried
};

struct TSearchOptions {
    int MaxEvaluations = 100;  // points tried in all, over all searches
    int Starts = 4;            // searches side by side: the reruns of one round
    std::uint64_t Seed = 1;
    double Tolerance = 1e-3;   // a search ends when its steps are below this part of each range
};

using TPoint = std::vector<double>;

// Runs a round's points and gives each point's loss (smaller is better); empty where it could
// not be judged. May throw, which ends the search.
using TBatchEvaluator = std::function<std::vector<std::optional<double>>(const std::vector<TPoint>& points)>;

struct TSearchRound {
    int Round = 0;                           // 1, 2, ...
    std::vector<TPoint> Points;              // the points run in this round (new ones only)
    std::vector<std::optional<double>> Losses;
    TPoint Best;                             // the best point so far
    std::optional<double> BestLoss;
    int Evaluations = 0;                     // points tried so far
};
using TRoundReport = std::function<void(const TSearchRound&)>;

struct TSearchResult {
    TPoint Best;
    std::optional<double> BestLoss;
    int Evaluations = 0;
    int Rounds = 0;
};

// start is the first search's starting point (put within the bounds); the others start at
// points drawn from the seed. Throws std::invalid_argument for bounds that are not low < high.
TSearchResult RunSearch(const std::vector<TSearchParameter>& parameters, const TPoint& start,
                        const TSearchOptions& options, const TBatchEvaluator& evaluate, const TRoundReport& report = {});
