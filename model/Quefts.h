#pragma once
// Nutrient-limited yield by QUEFTS (Janssen, B.H., Guiking, F.C.T., van der Eijk, D., Smaling,
// E.M.A., Wolf, J., van Reuler, H. 1990. A system for quantitative evaluation of the fertility
// of tropical soils (QUEFTS). Geoderma 46: 299-318), with the yield bounded by the maximum
// yield of the site as in Sattari et al. (2014, Field Crops Research 157: 35-46):
//   1. supply of N, P and K: basic soil supply plus fertiliser times its recovery fraction;
//   2. actual uptake of each nutrient from its own supply and those of the other two;
//   3. yield ranges between maximum accumulation and maximum dilution of each nutrient;
//   4. the yield: the mean of the six pairwise yield estimates.
// The fertiliser needed for a target yield is found with the same model: the uptake of every
// nutrient is raised from maximum dilution towards maximum accumulation of the target yield,
// all three at the same pace, until the QUEFTS yield reaches the target. A target equal to the
// maximum yield needs maximum accumulation: QUEFTS reaches its maximum only there.
#include <array>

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
// Fertiliser N, P, K (kg/ha) that lets the yield reach `target` (ymax: the site's maximum);
// zero when the soil alone reaches it. A nutrient whose recovery is 0 gets none.
std::array<double, 3> QueftsFertiliser(const TQueftsCrop& c, const TNutrientSupply& s, double target, double ymax);
