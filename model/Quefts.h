#pragma once
// Nutrient-limited yield by QUEFTS (Janssen, B.H., Guiking, F.C.T., van der Eijk, D., Smaling,
// E.M.A., Wolf, J., van Reuler, H. 1990. A system for quantitative evaluation of the fertility
// of tropical soils (QUEFTS). Geoderma 46: 299-318), with the yield bounded by the maximum
// yield of the site as in Sattari et al. (2014, Field Crops Research 157: 35-46):
//   1. supply of N, P and K: basic soil supply plus fertiliser times its recovery fraction;
//   2. actual uptake of each nutrient from its own supply and those of the other two;
//   3. yield ranges between maximum accumulation and maximum dilution of each nutrient;
//   4. the yield: the mean of the six pairwise yield estimates.
// The fertiliser needed for a target yield: the uptake that the target needs with balanced
// nutrition, less the soil's own supply, divided by the recovery fraction. With balanced
// nutrition every nutrient is taken up at the internal efficiency halfway between maximum
// dilution and maximum accumulation (Witt et al. 1999, Field Crops Research 63: 113-138;
// Chuan et al. 2013, Field Crops Research 146: 96-104); with that supply QUEFTS itself comes
// within some 15 % of the target while the target stays clearly below the maximum. Only a
// target at the very maximum would need maximum accumulation, which no advice asks for.
#include <array>
#include <string>

class TDataFile;

struct TQueftsCrop {
    std::array<double, 3> A{30, 200, 30};   // kg storage organ / kg N, P, K at maximum accumulation
    std::array<double, 3> D{70, 600, 120};  // at maximum dilution
    std::array<double, 3> R{5, 0.4, 2};     // uptake without storage organ yield (kg/ha)
    static TQueftsCrop Read(const TDataFile& crop);
};

struct TNutrientSupply {
    std::array<double, 3> Base{60, 10, 60};    // NBASE, PBASE, KBASE (kg/ha)
    std::array<double, 3> Rec{0.5, 0.1, 0.5};  // NREC, PREC, KREC
};

// Actual uptake of N, P and K (kg/ha) from the supplies (kg/ha).
std::array<double, 3> QueftsUptake(const TQueftsCrop& c, const std::array<double, 3>& supply);
// Storage organ yield (kg/ha) from the supplies, at most ymax.
double QueftsYield(const TQueftsCrop& c, const std::array<double, 3>& supply, double ymax);
// Uptake of N, P and K (kg/ha) that a storage organ yield `target` (kg/ha) needs with balanced
// nutrition: R + target / ((A + D) / 2).
std::array<double, 3> QueftsBalancedUptake(const TQueftsCrop& c, double target);
// Fertiliser N, P, K (kg/ha) for a target yield (at most ymax, the site's maximum): zero when
// the soil alone reaches it by QUEFTS, otherwise per nutrient the balanced uptake less the
// soil supply, divided by the recovery. A nutrient whose recovery is 0 gets none.
std::array<double, 3> QueftsFertiliser(const TQueftsCrop& c, const TNutrientSupply& s, double target, double ymax);

// Fertiliser advice as advisory schemes give it. N: the requirement above. P and K: the
// maintenance approach, which replaces what the crop takes up less what the soil supplies;
// what the crop does not recover in the first year stays in the soil for later crops, so
// the first-year recovery does not divide it (Jordan-Meille et al. 2012, Soil Use and
// Management 28: 419-435; Mengel & Kirkby 2001, Principles of Plant Nutrition, 5th ed.).
// Each amount is bounded to the range of advisory tables: N 0-250 kg N/ha (economic optima of
// cereals, Sylvester-Bradley & Kindred 2009, Journal of Experimental Botany 60: 1939-1951),
// P 0-60 kg P/ha, K 0-250 kg K/ha (Jordan-Meille et al. 2012; Mengel & Kirkby 2001).
constexpr std::array<double, 3> AdviceMaximum{250, 60, 250};
struct TFertiliserAdvice {
    std::array<double, 3> Amount{};   // N, P, K (kg/ha)
    std::array<bool, 3> Capped{};     // the amount is the advisory maximum, not the calculation
};
TFertiliserAdvice QueftsAdvice(const TQueftsCrop& c, const TNutrientSupply& s, double target, double ymax);
// One line for the nutrient summary that says how P and K are advised and which bound applied
// in the potential and water-limited columns.
std::string AdviceBoundText(const TFertiliserAdvice& potential, const TFertiliserAdvice& water);
