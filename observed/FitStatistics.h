#pragma once
// Goodness of fit of simulated against observed values. A statistic that its formula leaves
// undefined for the data (no values, no spread of the observations, a zero mean) is empty,
// never NaN or infinite.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TFitStatistics {
    int N = 0;
    std::optional<double> MeanObserved;   // O-bar
    std::optional<double> MeanSimulated;  // S-bar
    std::optional<double> Bias;           // S-bar - O-bar
    std::optional<double> RMSE;           // sqrt(sum (S - O)^2 / n)
    std::optional<double> RelativeRMSE;   // 100 RMSE / |O-bar|, in percent
    std::optional<double> R2;             // squared Pearson correlation of O and S
    std::optional<double> NSE;            // 1 - sum (S - O)^2 / sum (O - O-bar)^2
    std::optional<double> Willmott;       // 1 - sum (S - O)^2 / sum (|S - O-bar| + |O - O-bar|)^2
};

// observed and simulated hold the pairs, index by index; they must be equally long.
TFitStatistics ComputeFit(std::span<const double> observed, std::span<const double> simulated);

// The statistics by which results can be ranked or a calibration judged.
enum class TFitStat { N, MeanObserved, MeanSimulated, Bias, RMSE, RelativeRMSE, R2, NSE, Willmott };

// The short names used on the command line and in exported tables: n, obs_mean, sim_mean,
// bias, rmse, rrmse, r2, nse, d.
const std::vector<TFitStat>& AllFitStats();
std::string FitStatName(TFitStat stat);
// The caption a table shows over the statistic.
std::string FitStatCaption(TFitStat stat);
// Parses a short name (case ignored); nullopt for an unknown one.
std::optional<TFitStat> ParseFitStat(std::string_view name);
// The names of the statistics that rank runs (bias, rmse, rrmse, r2, nse, d), for messages.
std::string RankingStatNames();
bool CanRankBy(TFitStat stat);
// Whether the statistic has no unit (so that values of different variables may be averaged).
bool IsDimensionless(TFitStat stat);
std::optional<double> FitStatValue(const TFitStatistics& s, TFitStat stat);
// The value as a loss to be minimised: RMSE, relative RMSE and |bias| as they are; 1 - R2,
// 1 - NSE, 1 - d for the statistics where larger is better. Empty where the statistic is.
std::optional<double> FitStatLoss(const TFitStatistics& s, TFitStat stat);
