/*
 * Computes goodness-of-fit statistics for one set of observed and simulated pairs, and maps each
 * TFitStat to its short name, caption, value and loss. ComputeFit works in two passes: first the
 * means, then the squared and cross deviations from them. It leaves a statistic empty whenever its
 * denominator is negligible next to the data's own scale. FitStatLoss turns every statistic into a
 * loss where smaller is better, so ranking code can treat them all alike.
 */
#include "observed/FitStatistics.h"

#include <cmath>

#include "textio/Paths.h"

namespace {

// Values this close to zero, relative to the data's scale, count as zero: a sum of squares of
// equal observations that rounding left at 1e-30 must not give an efficiency of -1e25.
bool NearZero(double value, double scale) { return std::fabs(value) <= 1e-12 * scale; }
// The same for sums of squares, whose rounding error is of the order of the square of that.
bool NearZeroSquared(double value, double scale) { return std::fabs(value) <= 1e-24 * scale; }

}  // namespace

TFitStatistics ComputeFit(std::span<const double> observed, std::span<const double> simulated)
{
    TFitStatistics s;
    // Only the first min(size) pairs are used, so extra values in the longer span are ignored.
    // With no pairs, only N = 0 is set and every statistic stays empty.
    const std::size_t n = std::min(observed.size(), simulated.size());
    s.N = static_cast<int>(n);
    if (n == 0) return s;
    double sumO = 0, sumS = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sumO += observed[i];
        sumS += simulated[i];
    }
    const double mo = sumO / double(n), ms = sumS / double(n);
    // scale is the sum of squares of all values and is the yardstick for NearZero and
    // NearZeroSquared. Example: observed {2, 2, 2} and simulated {1, 2, 3} give mo = ms = 2, sse =
    // 2, sOO = 0, sWill = 2 and scale = 26. That yields RMSE 0.816, RRMSE 40.8, d = 0 and bias 0,
    // while R2 and NSE stay empty because the observations have no spread.
    double sse = 0, sOO = 0, sSS = 0, sOS = 0, sWill = 0, scale = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double o = observed[i], si = simulated[i];
        const double e = si - o;
        sse += e * e;
        sOO += (o - mo) * (o - mo);
        sSS += (si - ms) * (si - ms);
        sOS += (o - mo) * (si - ms);
        const double w = std::fabs(si - mo) + std::fabs(o - mo);
        sWill += w * w;
        scale += o * o + si * si;
    }
    s.MeanObserved = mo;
    s.MeanSimulated = ms;
    s.Bias = ms - mo;
    s.RMSE = std::sqrt(sse / double(n));
    // The mean is compared with the root mean square of the values, so RRMSE is empty when the
    // mean is negligible next to the values' typical size.
    if (!NearZero(mo, std::sqrt(scale / double(n)))) s.RelativeRMSE = 100.0 * *s.RMSE / std::fabs(mo);
    const bool spreadO = !NearZeroSquared(sOO, scale), spreadS = !NearZeroSquared(sSS, scale);
    if (n >= 2 && spreadO && spreadS) {
        const double r = sOS / std::sqrt(sOO * sSS);
        // r * r can round slightly above 1, hence the cap. R2 needs at least two pairs and spread
        // in both series.
        s.R2 = std::min(1.0, r * r);
    }
    // NSE needs only the observed spread, so a constant simulation still gets a value.
    if (spreadO) s.NSE = 1.0 - sse / sOO;
    if (!NearZeroSquared(sWill, scale)) s.Willmott = 1.0 - sse / sWill;
    // Values so large that their squares overflow leave a statistic without a finite value:
    // it is then undefined rather than infinite or NaN.
    for (std::optional<double>* v : {&s.MeanObserved, &s.MeanSimulated, &s.Bias, &s.RMSE, &s.RelativeRMSE, &s.R2,
                                     &s.NSE, &s.Willmott})
        if (*v && !std::isfinite(**v)) v->reset();
    return s;
}

const std::vector<TFitStat>& AllFitStats()
{
    // This order sets the column order of exported tables and the order in which ParseFitStat
    // searches.
    static const std::vector<TFitStat> all{TFitStat::N,    TFitStat::MeanObserved, TFitStat::MeanSimulated,
                                           TFitStat::Bias, TFitStat::RMSE,         TFitStat::RelativeRMSE,
                                           TFitStat::R2,   TFitStat::NSE,          TFitStat::Willmott};
    return all;
}

std::string FitStatName(TFitStat stat)
{
    switch (stat) {
    case TFitStat::N: return "n";
    case TFitStat::MeanObserved: return "obs_mean";
    case TFitStat::MeanSimulated: return "sim_mean";
    case TFitStat::Bias: return "bias";
    case TFitStat::RMSE: return "rmse";
    case TFitStat::RelativeRMSE: return "rrmse";
    case TFitStat::R2: return "r2";
    case TFitStat::NSE: return "nse";
    case TFitStat::Willmott: return "d";
    }
    return {};
}

std::string FitStatCaption(TFitStat stat)
{
    switch (stat) {
    case TFitStat::N: return "n";
    case TFitStat::MeanObserved: return "Mean observed";
    case TFitStat::MeanSimulated: return "Mean simulated";
    case TFitStat::Bias: return "Bias";
    case TFitStat::RMSE: return "RMSE";
    case TFitStat::RelativeRMSE: return "RRMSE (%)";
    case TFitStat::R2: return "R\xC2\xB2";
    case TFitStat::NSE: return "NSE";
    case TFitStat::Willmott: return "d";
    }
    return {};
}

std::optional<TFitStat> ParseFitStat(std::string_view name)
{
    for (TFitStat s : AllFitStats())
        if (dx::SameText(FitStatName(s), name)) return s;
    return std::nullopt;
}

bool CanRankBy(TFitStat stat)
{
    // Counts and means say nothing about fit, so they cannot rank runs. RankingStatNames must list
    // exactly the remaining six statistics.
    return stat != TFitStat::N && stat != TFitStat::MeanObserved && stat != TFitStat::MeanSimulated;
}

std::string RankingStatNames() { return "bias, rmse, rrmse, r2, nse, d"; }

bool IsDimensionless(TFitStat stat)
{
    return stat == TFitStat::RelativeRMSE || stat == TFitStat::R2 || stat == TFitStat::NSE ||
           stat == TFitStat::Willmott || stat == TFitStat::N;
}

std::optional<double> FitStatValue(const TFitStatistics& s, TFitStat stat)
{
    switch (stat) {
    case TFitStat::N: return double(s.N);
    case TFitStat::MeanObserved: return s.MeanObserved;
    case TFitStat::MeanSimulated: return s.MeanSimulated;
    case TFitStat::Bias: return s.Bias;
    case TFitStat::RMSE: return s.RMSE;
    case TFitStat::RelativeRMSE: return s.RelativeRMSE;
    case TFitStat::R2: return s.R2;
    case TFitStat::NSE: return s.NSE;
    case TFitStat::Willmott: return s.Willmott;
    }
    return std::nullopt;
}

std::optional<double> FitStatLoss(const TFitStatistics& s, TFitStat stat)
{
    const std::optional<double> v = FitStatValue(s, stat);
    if (!v) return v;
    switch (stat) {
    // A bias of -3 and one of +3 both become a loss of 3, and an NSE of 0.8 becomes a loss of 0.2,
    // so every loss is smaller-is-better.
    case TFitStat::Bias: return std::fabs(*v);
    case TFitStat::R2:
    case TFitStat::NSE:
    case TFitStat::Willmott: return 1.0 - *v;
    default: return *v;
    }
}
