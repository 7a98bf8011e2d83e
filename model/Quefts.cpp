/*
 * Works out QUEFTS uptake, yield and fertiliser for N, P and K, which are indexed 0, 1 and 2
 * throughout. QueftsYield passes the supplies through QueftsUptake, where each uptake is the
 * smaller of two pair curves against the other nutrients. It then averages six pairwise yield
 * curves and caps the result at ymax. When that yield falls short of the target, QueftsFertiliser
 * and QueftsAdvice invert the balanced-uptake line to find the fertiliser.
 */
#include "model/Quefts.h"

#include <algorithm>
#include <cmath>

#include "model/DataFile.h"

TQueftsCrop TQueftsCrop::Read(const TDataFile& crop)
{
    TQueftsCrop c;
    const char* names[3][3] = {{"QNA", "QND", "QNR"}, {"QPA", "QPD", "QPR"}, {"QKA", "QKD", "QKR"}};
    for (int i = 0; i < 3; ++i) {
        c.A[i] = crop.Real(names[i][0], 1, 5000);
        c.D[i] = crop.Real(names[i][1], 1, 10000);
        c.R[i] = crop.Real(names[i][2], 0, 100);
        // D must exceed A, because the curves below divide by differences of D and A.
        if (c.D[i] <= c.A[i])
            crop.Fail(crop.Find(names[i][1]), names[i][1], "must be larger than " + std::string(names[i][0]));
    }
    return c;
}

namespace {

// Uptake of nutrient i from its supply si as far as nutrient j (supply sj) lets it be used.
double PairUptake(const TQueftsCrop& c, int i, int j, double si, double sj)
{
    const double ri = c.R[i], rj = c.R[j];
    const double sjr = std::max(0.0, sj - rj);
    // Below low, all of si is taken up; above high, uptake stops at what j's usable supply sjr can
    // carry. With the defaults, N against P with sj 10 gives sjr 9.6, low 5 + 9.6*200/70 = 32.4
    // and high 361.6, so an N supply of 60 is all taken up.
    const double low = ri + sjr * c.A[j] / c.D[i];
    const double high = ri + sjr * (2.0 * c.D[j] / c.A[i] - c.A[j] / c.D[i]);
    if (si < low) return si;
    if (si > high) return ri + sjr * c.D[j] / c.A[i];
    const double span = sjr * (c.D[j] / c.A[i] - c.A[j] / c.D[i]);
    if (span <= 0) return si;
    // A parabola joins the two lines and meets the upper limit at si = high with zero slope; a
    // span of zero or less keeps si and so avoids dividing by zero.
    return si - 0.25 * (si - low) * (si - low) / span;
}

// Yield as nutrient i's uptake sets it within the range that nutrient j allows (top: the
// upper end of j's range).
double PairYield(const TQueftsCrop& c, int i, double ui, double yja, double top)
{
    const double x = std::max(0.0, ui - c.R[i]);
    yja = std::min(yja, top);
    if (x * c.D[i] <= yja) return x * c.D[i];
    if (x * c.A[i] >= top) return top;
    const double den = top / c.A[i] - yja / c.D[i];
    if (den <= 0) return top;
    // t runs from 0 where x*D[i] equals yja to 1 where x*A[i] equals top; for example, t 0.5 gives
    // yja + 0.75 (top - yja).
    const double t = (x - yja / c.D[i]) / den;
    return yja + (top - yja) * (2.0 * t - t * t);
}

}  // namespace

std::array<double, 3> QueftsUptake(const TQueftsCrop& c, const std::array<double, 3>& s)
{
    std::array<double, 3> u{};
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        // The more limiting of the two other nutrients sets the uptake.
        u[i] = std::max(0.0, std::min(PairUptake(c, i, j, s[i], s[j]), PairUptake(c, i, k, s[i], s[k])));
    }
    return u;
}

double QueftsYield(const TQueftsCrop& c, const std::array<double, 3>& s, double ymax)
{
    if (ymax <= 0) return 0.0;
    const auto u = QueftsUptake(c, s);
    std::array<double, 3> ya{}, yd{};
    for (int i = 0; i < 3; ++i) {
        ya[i] = std::min(ymax, c.A[i] * std::max(0.0, u[i] - c.R[i]));
        yd[i] = std::min(ymax, c.D[i] * std::max(0.0, u[i] - c.R[i]));
    }
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == j) continue;
            // The indices sum to 3, so k is the third nutrient; each ordered pair runs from j's
            // accumulation yield up to the lower dilution yield of j and k.
            const int k = 3 - i - j;
            const double top = std::min({yd[j], yd[k], ymax});
            sum += PairYield(c, i, u[i], ya[j], top);
        }
    return std::min(ymax, sum / 6.0);
}

std::array<double, 3> QueftsBalancedUptake(const TQueftsCrop& c, double target)
{
    std::array<double, 3> u{};
    for (int i = 0; i < 3; ++i)
        u[i] = c.R[i] + std::max(0.0, target) * 2.0 / (c.A[i] + c.D[i]);
    return u;
}

std::array<double, 3> QueftsFertiliser(const TQueftsCrop& c, const TNutrientSupply& s, double target, double ymax)
{
    target = std::min(target, ymax);
    // No fertiliser is given when the soil supplies alone come within 1e-6 kg/ha of the target by
    // QUEFTS.
    if (target <= 0 || QueftsYield(c, s.Base, ymax) >= target - 1e-6) return {0, 0, 0};
    const auto need = QueftsBalancedUptake(c, target);
    std::array<double, 3> f{};
    for (int i = 0; i < 3; ++i)
        if (s.Rec[i] > 0) f[i] = std::max(0.0, (need[i] - s.Base[i]) / s.Rec[i]);
    return f;
}

TFertiliserAdvice QueftsAdvice(const TQueftsCrop& c, const TNutrientSupply& s, double target, double ymax)
{
    TFertiliserAdvice a;
    const auto need = QueftsFertiliser(c, s, target, ymax);
    if (need == std::array<double, 3>{0, 0, 0}) return a;  // the soil alone reaches the target
    const auto uptake = QueftsBalancedUptake(c, std::min(target, ymax));
    for (int i = 0; i < 3; ++i) {
        // P and K are not divided by recovery: P for 5000 kg/ha with the defaults is 0.4 +
        // 10000/800 - 10 = 2.9 kg P/ha.
        const double calc = i == 0 ? need[0] : std::max(0.0, uptake[i] - s.Base[i]);
        a.Capped[i] = calc > AdviceMaximum[i];
        a.Amount[i] = std::min(calc, AdviceMaximum[i]);
    }
    return a;
}

std::string AdviceBoundText(const TFertiliserAdvice& potential, const TFertiliserAdvice& water)
{
    static const char* names[3] = {"N", "P", "K"};
    std::string capped;
    for (int i = 0; i < 3; ++i) {
        if (!potential.Capped[i] && !water.Capped[i]) continue;
        const char* where = potential.Capped[i] && water.Capped[i] ? "potential and water-limited"
                            : potential.Capped[i]                  ? "potential"
                                                                   : "water-limited";
        if (!capped.empty()) capped += "; ";
        capped += std::string(names[i]) + " at its maximum of " + std::to_string(static_cast<int>(AdviceMaximum[i])) +
                  " kg/ha (" + where + ")";
    }
    // These ranges are written out here, not read from AdviceMaximum, so the two must change
    // together.
    return "Advice: N for the target over its recovery, P and K the crop's uptake less the soil supply "
           "(maintenance), within N 0-250, P 0-60, K 0-250 kg/ha; bound applied: " +
           (capped.empty() ? std::string("none") : capped);
}
