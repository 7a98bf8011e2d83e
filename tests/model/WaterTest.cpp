// The soil water balance, the QUEFTS nutrient model and the steps of the FAO-56 reference
// evapotranspiration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "model/DataFile.h"
#include "model/Quefts.h"
#include "model/SoilWater.h"
#include "model/Weather.h"
#include "tests/model/SourceDir.h"

namespace {

TSoilParameters Soil(const char* name)
{
    return TSoilParameters::Read(TDataFile::Load((SourceDir() / "data" / "soild" / name).string(), "soil"));
}

double Uniform(std::uint64_t& s)
{
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return (s >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace

// Whatever the weather, the site and the soil: both balances close every day, moisture stays
// between air dry and saturation, surface storage within its maximum.
TEST(SoilWater, BalancesCloseEveryDay)
{
    struct Case {
        const char* soil;
        TSiteWater site;
    };
    auto site = [](auto f) {
        TSiteWater s;
        f(s);
        return s;
    };
    const Case cases[] = {
        {"LOAM.SOL", site([](TSiteWater&) {})},
        {"SAND.SOL", site([](TSiteWater& s) { s.SSMAX = 1, s.SSI = 0.5, s.NOTINF = 0.3, s.IFUNRN = 1, s.WAV = 2; })},
        {"CLAY.SOL", site([](TSiteWater& s) { s.NOTINF = 0.2, s.SMLIM = 0.9, s.WAV = 200, s.IOXWL = 1; })},
        {"LOAM.SOL", site([](TSiteWater& s) { s.IZT = 1, s.ZTI = 80; })},
        {"SAND.SOL", site([](TSiteWater& s) { s.IZT = 1, s.ZTI = 150, s.IDRAIN = 1, s.DD = 120, s.SSMAX = 2; })},
        {"CLAY.SOL", site([](TSiteWater& s) { s.IZT = 1, s.ZTI = 30, s.IDRAIN = 1, s.DD = 80, s.IOXWL = 1; })},
        {"PEAT.SOL", site([](TSiteWater& s) { s.IZT = 1, s.ZTI = 999; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.soil) + " IZT " + std::to_string(c.site.IZT));
        const TSoilParameters soil = Soil(c.soil);
        TSoilWater w(soil, c.site, 10, 120);
        std::uint64_t seed = 42;
        for (int day = 0; day < 500; ++day) {
            TWaterDay d;
            d.Rain = Uniform(seed) < 0.4 ? -0.6 * std::log(1.0 - Uniform(seed)) : 0.0;
            if (day % 97 == 0) d.Rain = 8.0;  // a storm
            d.ET0 = 0.05 + 0.45 * Uniform(seed);
            d.Crop = day > 60 && day < 330;
            d.SoilCover = d.Crop ? std::min(0.95, (day - 60) / 60.0) : 0.0;
            d.PotTra = d.ET0 * d.SoilCover;
            d.RootDepth = d.Crop ? std::min(120.0, 10.0 + 1.2 * (day - 60)) : 10.0;
            const double ta = w.Step(d);
            ASSERT_LE(ta, d.PotTra + 1e-12);
            ASSERT_LT(std::fabs(w.CheckSumSystem()), 1e-6) << "day " << day;
            ASSERT_LT(std::fabs(w.CheckSumRoot()), 1e-6) << "day " << day;
            ASSERT_GE(w.SM(), soil.SMW / 3.0 - 1e-9);
            ASSERT_LE(w.SM(), soil.SM0 + 1e-9);
            ASSERT_GE(w.SurfaceStorage(), 0.0);
            ASSERT_LE(w.SurfaceStorage(), c.site.SSMAX + 1e-9);
            ASSERT_GE(w.GroundwaterDepth(), 0.0);
        }
        EXPECT_GT(w.Totals().Transpiration, 0.0);
    }
}

// A drying soil: transpiration falls below its potential; a groundwater table within reach
// of capillary rise keeps more of it going.
TEST(SoilWater, DroughtReducesTranspirationAndGroundwaterRelievesIt)
{
    const TSoilParameters soil = Soil("LOAM.SOL");
    TSiteWater free, gw;
    free.WAV = 8;
    gw.IZT = 1;
    gw.ZTI = 150;
    TSoilWater a(soil, free, 60, 60), b(soil, gw, 60, 60);
    double sumA = 0, sumB = 0, last = 1.0;
    bool stressed = false;
    for (int day = 0; day < 60; ++day) {
        TWaterDay d;
        d.ET0 = 0.5;
        d.Crop = true;
        d.SoilCover = 0.9;
        d.PotTra = 0.45;
        d.RootDepth = 60;
        const double ta = a.Step(d);
        EXPECT_LE(ta / d.PotTra, last + 1e-12) << "transpiration recovers without rain";
        last = ta / d.PotTra;
        stressed = stressed || a.WaterStress();
        sumA += ta;
        sumB += b.Step(d);
    }
    EXPECT_TRUE(stressed);
    EXPECT_LT(last, 0.3);
    EXPECT_GT(sumB, sumA * 1.2);
    EXPECT_GT(b.Totals().CapillaryRise, 0.0);
    EXPECT_EQ(a.Totals().CapillaryRise, 0.0);
}

// The canopy shades the soil: the day after a wetting rain the soil evaporates its potential
// rate, ET0 times the bare fraction: 0.2 x ET0 under 80 % cover, the full ET0 when bare.
TEST(SoilWater, CanopyShadesSoilEvaporation)
{
    for (const double cover : {0.8, 0.0}) {
        SCOPED_TRACE(cover);
        TSiteWater site;
        site.WAV = 5;
        TSoilWater w(Soil("LOAM.SOL"), site, 30, 30);
        TWaterDay d;
        d.ET0 = 0.4;
        d.SoilCover = cover;
        d.RootDepth = 30;
        d.Rain = 2.0;  // wets the topsoil
        w.Step(d);
        d.Rain = 0;
        w.Step(d);
        EXPECT_NEAR(w.LastEvaporation(), (1.0 - cover) * 0.4, 1e-9);
    }
}

// Without groundwater, rain that percolates out of the rooted zone of a profile at the wilting
// point wets the soil just below it to field capacity (a wetting front), and roots that grow
// into it take that water; the soil beyond the front stays dry and no root grows into it.
TEST(SoilWater, RainWetsTheSoilBelowTheRootsFromTheTop)
{
    const TSoilParameters soil = Soil("LOAM.SOL");
    TSiteWater site;
    site.WAV = 0;
    TSoilWater w(soil, site, 10, 120);
    EXPECT_NEAR(w.WetDepthBelowRoots(), 0.0, 1e-9);
    TWaterDay d;
    d.Rain = 1.5;  // cm a day for four days, no evaporation
    d.ET0 = 0;
    d.RootDepth = 10;
    for (int i = 0; i < 4; ++i)
        w.Step(d);
    const double fill = soil.SMFCF - soil.SMW;
    // 6 cm of rain: the rooted 10 cm take 10 * fill, the rest wets the soil below it.
    const double below = (6.0 - 10 * fill) / fill;
    EXPECT_NEAR(w.WetDepthBelowRoots(), below, 1e-6);
    d.Rain = 0;
    d.RootDepth = 10 + below / 2;
    w.Step(d);
    EXPECT_NEAR(w.SM(), soil.SMFCF, 1e-6);  // the new roots are in soil at field capacity
    EXPECT_NEAR(w.WetDepthBelowRoots(), below / 2, 1e-6);
    d.RootDepth = 100;
    w.Step(d);
    EXPECT_NEAR(w.Available(), 6.0, 1e-6);  // beyond the front: no more water
    EXPECT_NEAR(w.CheckSumRoot(), 0.0, 1e-9);
}

// Heavy rain beyond what the soil takes runs off, unless the surface can store it; stored
// water infiltrates later.
TEST(SoilWater, SurfaceStorageAndRunoff)
{
    const TSoilParameters soil = Soil("CLAY.SOL");
    TSiteWater bare, ponds;
    ponds.SSMAX = 20;
    TSoilWater a(soil, bare, 30, 120), b(soil, ponds, 30, 120);
    TWaterDay storm;
    storm.Rain = 12.0;
    storm.RootDepth = 30;
    a.Step(storm);
    b.Step(storm);
    EXPECT_GT(a.Totals().Runoff, 12.0 - soil.K0 - 1e-9 - soil.SM0 * 30);
    EXPECT_GT(a.Totals().Runoff, 0.0);
    EXPECT_EQ(b.Totals().Runoff, 0.0);
    const double stored = b.SurfaceStorage();
    EXPECT_GT(stored, 0.0);
    TWaterDay dry;
    dry.RootDepth = 30;
    for (int i = 0; i < 10; ++i)
        b.Step(dry);
    EXPECT_LT(b.SurfaceStorage(), stored);
    EXPECT_GT(b.Totals().Infiltration, a.Totals().Infiltration);
}

// Drains lower a high groundwater table; their water leaves the system as drainage.
TEST(SoilWater, DrainsLowerTheTable)
{
    const TSoilParameters soil = Soil("SAND.SOL");
    TSiteWater drained, undrained;
    drained.IZT = undrained.IZT = 1;
    drained.ZTI = undrained.ZTI = 40;
    drained.IDRAIN = 1;
    drained.DD = 100;
    TSoilWater a(soil, drained, 20, 20), b(soil, undrained, 20, 20);
    TWaterDay d;
    d.RootDepth = 20;
    for (int i = 0; i < 30; ++i) {
        a.Step(d);
        b.Step(d);
    }
    EXPECT_GT(a.GroundwaterDepth(), b.GroundwaterDepth() + 10);
    EXPECT_LE(a.GroundwaterDepth(), 100.0 + 1e-6);
    EXPECT_GT(a.Totals().Lost, 0.0);
    EXPECT_EQ(b.Totals().Lost, 0.0);
}

// Oxygen shortage in a waterlogged rooted zone reduces transpiration only with IOXWL 1.
TEST(SoilWater, OxygenShortageOnlyWhenAskedFor)
{
    const TSoilParameters soil = Soil("CLAY.SOL");
    for (int ioxwl : {0, 1}) {
        TSiteWater s;
        s.IZT = 1;
        s.ZTI = 25;
        s.IOXWL = ioxwl;
        TSoilWater w(soil, s, 30, 30);
        TWaterDay d;
        d.Rain = 3.0;
        d.ET0 = 0.3;
        d.Crop = true;
        d.SoilCover = 0.8;
        d.PotTra = 0.24;
        d.RootDepth = 30;
        double ta = 0;
        for (int i = 0; i < 6; ++i)
            ta = w.Step(d);
        if (ioxwl == 1) {
            EXPECT_LT(ta, 0.5 * d.PotTra);
            EXPECT_TRUE(w.WetStress());
        } else {
            EXPECT_DOUBLE_EQ(ta, d.PotTra);
            EXPECT_FALSE(w.WetStress());
        }
    }
}

// Crops differ in their response to waterlogging: in the same wet soil potato transpires least,
// sugar beet and maize more, winter wheat most (Kozlowski 1984, Flooding and Plant Growth;
// Setter & Waters 2003, Plant Soil 253: 1-34); in cold weather roots need little oxygen, so
// winter waterlogging costs wheat little (Cannell et al. 1980, J. Sci. Food Agric. 31:
// 117-132). A soil at field capacity is aired enough for the most sensitive crop.
TEST(SoilWater, OxygenShortageByCropAndTemperature)
{
    auto crop = [](const char* name) {
        return TCropParameters::Read(TDataFile::Load((SourceDir() / "data" / "cropd" / name).string(), "crop"));
    };
    const TSoilParameters clay = Soil("CLAY.SOL");
    auto transpired = [&](const TCropParameters& p, double temp, int days) {
        TSiteWater s;
        s.IZT = 1;
        s.ZTI = 25;
        s.IOXWL = 1;
        TSoilWater w(clay, s, 30, 30);
        TWaterDay d;
        d.Rain = 3.0;
        d.ET0 = 0.3;
        d.Crop = true;
        d.SoilCover = 0.8;
        d.PotTra = 0.24;
        d.RootDepth = 30;
        d.DEPNR = p.DEPNR;
        d.AirFactor = p.CRAIRF;
        d.OxygenDays = p.OXDAYS;
        d.Temp = temp;
        double sum = 0;
        for (int i = 0; i < days; ++i)
            sum += w.Step(d);
        return sum / (days * d.PotTra);
    };
    struct Case {
        const char* crop;
        double temp;
        bool suffers;  // transpires less than 95 % of its potential over the first 3 days
    };
    const Case cases[] = {{"POTATO.CRP", 15, true},  {"SUGBEET.CRP", 15, true}, {"MAIZE.CRP", 15, true},
                          {"WWHEAT.CRP", 15, true},  {"WWHEAT.CRP", 2, false},  {"POTATO.CRP", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.crop) + " at " + std::to_string(c.temp));
        EXPECT_EQ(transpired(crop(c.crop), c.temp, 3) < 0.95, c.suffers);
    }
    const double potato = transpired(crop("POTATO.CRP"), 15, 6), beet = transpired(crop("SUGBEET.CRP"), 15, 6),
                 maize = transpired(crop("MAIZE.CRP"), 15, 6), wheat = transpired(crop("WWHEAT.CRP"), 15, 6),
                 barley = transpired(crop("SBARLEY.CRP"), 15, 6);
    EXPECT_LT(potato, beet);
    EXPECT_LE(beet, maize + 1e-9);
    EXPECT_LT(maize, wheat);
    EXPECT_NEAR(barley, wheat, 1e-9);
    // A fractional number of days still reaches the full effect: on the sixth day a crop of 2.5
    // days transpires as one of 1 day.
    TCropParameters quick = crop("POTATO.CRP"), slow = quick;
    slow.OXDAYS = 2.5;
    EXPECT_NEAR(transpired(slow, 15, 6) * 6 - transpired(slow, 15, 5) * 5,
                transpired(quick, 15, 6) * 6 - transpired(quick, 15, 5) * 5, 1e-9);
    // At field capacity without groundwater no crop lacks air, on any sample soil.
    for (const char* soilName : {"SAND.SOL", "LOAM.SOL", "CLAY.SOL", "PEAT.SOL"}) {
        SCOPED_TRACE(soilName);
        const TSoilParameters soil = Soil(soilName);
        TSiteWater s;
        s.IOXWL = 1;
        s.WAV = 100 * (soil.SMFCF - soil.SMW);  // fills 100 cm to field capacity
        TSoilWater w(soil, s, 100, 100);
        TWaterDay d;
        d.ET0 = 0.3;
        d.Crop = true;
        d.SoilCover = 0.8;
        d.PotTra = 0.24;
        d.RootDepth = 100;
        d.AirFactor = crop("POTATO.CRP").CRAIRF;
        d.OxygenDays = 1;
        w.Step(d);
        EXPECT_FALSE(w.WetStress());
    }
}

// QUEFTS: uptake never exceeds supply, the yield grows with every supply up to the maximum
// and vanishes when nothing is taken up beyond the minimum.
TEST(Quefts, UptakeAndYieldRespondToSupply)
{
    const TQueftsCrop maize;  // Janssen et al. (1990)
    const double ymax = 10000;
    const double levels[] = {0, 5, 20, 60, 150, 400};
    for (double n : levels)
        for (double p : {0.5, 5.0, 20.0, 60.0})
            for (double k : {1.0, 20.0, 80.0, 300.0}) {
                const std::array<double, 3> s{n, p, k};
                const auto u = QueftsUptake(maize, s);
                for (int i = 0; i < 3; ++i)
                    EXPECT_LE(u[i], s[i] + 1e-9);
                const double y = QueftsYield(maize, s, ymax);
                EXPECT_GE(y, 0.0);
                EXPECT_LE(y, ymax);
                EXPECT_GE(QueftsYield(maize, {n * 1.5 + 1, p, k}, ymax), y - 1e-6);
                EXPECT_GE(QueftsYield(maize, {n, p * 1.5 + 0.1, k}, ymax), y - 1e-6);
                EXPECT_GE(QueftsYield(maize, {n, p, k * 1.5 + 1}, ymax), y - 1e-6);
            }
    EXPECT_EQ(QueftsYield(maize, {maize.R[0], 50, 100}, ymax), 0.0);
    EXPECT_NEAR(QueftsYield(maize, {1000, 500, 1000}, ymax), ymax, 1e-6);
    // Balanced supply at the midpoint of dilution and accumulation gives a yield in between.
    const double y = 5000;
    const std::array<double, 3> mid{5 + y / 50, 0.4 + y / 400, 2 + y / 75};
    EXPECT_NEAR(QueftsYield(maize, mid, ymax), y, 0.15 * y);
}

// The fertiliser requirement: the balanced uptake of the target (halfway between maximum
// dilution and maximum accumulation) less the soil supply, over the recovery. It rises with
// the target and falls with the soil supply and with the recovery; applied, it lets QUEFTS
// come close to the target; nothing when the soil alone suffices or a nutrient is not recovered.
TEST(Quefts, FertiliserRequirementFollowsTargetSupplyAndRecovery)
{
    TQueftsCrop wheat;  // Pathak et al. (2003), as in the sample winter wheat
    wheat.A = {28, 140, 24};
    wheat.D = {62, 450, 96};
    TNutrientSupply soil;
    soil.Base = {100, 25, 120};
    soil.Rec = {0.6, 0.25, 0.6};
    const double ymax = 12000, target = 9500;
    const auto base = QueftsFertiliser(wheat, soil, target, ymax);
    // N: (5 + 9500 / 45 - 100) / 0.6; P: (0.4 + 9500 / 295 - 25) / 0.25; K: (2 + 9500 / 60 - 120) / 0.6.
    EXPECT_NEAR(base[0], (5 + target / 45 - 100) / 0.6, 1e-6);
    EXPECT_NEAR(base[1], (0.4 + target / 295 - 25) / 0.25, 1e-6);
    EXPECT_NEAR(base[2], (2 + target / 60 - 120) / 0.6, 1e-6);
    struct Case {
        const char* what;
        double target;
        std::array<double, 3> base, rec;
        int sign;  // of the change against the base case, for every nutrient
    };
    const Case cases[] = {
        {"higher target", 10500, soil.Base, soil.Rec, +1},
        {"lower target", 8000, soil.Base, soil.Rec, -1},
        {"richer soil", target, {130, 30, 140}, soil.Rec, -1},
        {"poorer soil", target, {70, 15, 90}, soil.Rec, +1},
        {"better recovery", target, soil.Base, {0.8, 0.4, 0.8}, -1},
        {"worse recovery", target, soil.Base, {0.4, 0.15, 0.4}, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto f = QueftsFertiliser(wheat, {c.base, c.rec}, c.target, ymax);
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(c.sign * (f[i] - base[i]), 0.5) << "nutrient " << i;
    }
    // Applied, the requirement brings the QUEFTS yield close to the target (QUEFTS dilutes and
    // accumulates around the balanced uptake, so within 15 %) while the target lies clearly
    // below the maximum.
    for (double y : {7000.0, 8000.0, 9000.0}) {
        const auto f = QueftsFertiliser(wheat, soil, y, ymax);
        std::array<double, 3> s{};
        for (int i = 0; i < 3; ++i)
            s[i] = soil.Base[i] + soil.Rec[i] * f[i];
        EXPECT_NEAR(QueftsYield(wheat, s, ymax), y, 0.15 * y);
    }
    const double own = QueftsYield(wheat, soil.Base, ymax);
    EXPECT_EQ(QueftsFertiliser(wheat, soil, own * 0.99, ymax), (std::array<double, 3>{0, 0, 0}));
    TNutrientSupply noP = soil;
    noP.Rec[1] = 0;
    EXPECT_EQ(QueftsFertiliser(wheat, noP, target, ymax)[1], 0.0);
}

// Advice: N is the requirement, P and K the balanced uptake less the soil supply (not over the
// recovery); each is cut to its advisory maximum, which is flagged; nothing when the soil suffices.
TEST(Quefts, AdviceIsMaintenanceWithinBounds)
{
    TQueftsCrop wheat;
    wheat.A = {28, 140, 24};
    wheat.D = {62, 450, 96};
    const double ymax = 12000, target = 9500;
    struct Case {
        const char* what;
        TNutrientSupply soil;
        std::array<double, 3> amount;
        std::array<bool, 3> capped;
    };
    const double n = (5 + target / 45 - 100) / 0.6, p = 0.4 + target / 295 - 25, k = 2 + target / 60 - 120;
    const Case cases[] = {
        {"sample soil", {{100, 25, 120}, {0.6, 0.25, 0.6}}, {n, p, k}, {false, false, false}},
        {"P recovery 0.1", {{100, 25, 120}, {0.6, 0.1, 0.6}}, {n, p, k}, {false, false, false}},
        {"poor soil", {{10, 1, 5}, {0.5, 0.1, 0.5}}, {250, 0.4 + target / 295 - 1, 2 + target / 60 - 5}, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TFertiliserAdvice a = QueftsAdvice(wheat, c.soil, target, ymax);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(a.Amount[i], c.amount[i], 0.1) << i;
            EXPECT_EQ(a.Capped[i], c.capped[i]) << i;
        }
    }
    const TNutrientSupply rich{{100, 25, 120}, {0.6, 0.25, 0.6}};
    const TFertiliserAdvice none = QueftsAdvice(wheat, rich, QueftsYield(wheat, rich.Base, ymax) * 0.99, ymax);
    EXPECT_EQ(none.Amount, (std::array<double, 3>{0, 0, 0}));
    EXPECT_NE(AdviceBoundText(none, none).find("bound applied: none"), std::string::npos);
    TFertiliserAdvice capped;
    capped.Capped = {false, true, false};
    EXPECT_NE(AdviceBoundText(none, capped).find("P at its maximum of 60 kg/ha (water-limited)"), std::string::npos);
}

// FAO Irrigation and Drainage Paper 56, the worked examples of the daily method.
TEST(ReferenceEvapotranspiration, Fao56WorkedExamples)
{
    // Example 2: atmospheric pressure and psychrometric constant at 1800 m.
    EXPECT_NEAR(fao56::AtmosphericPressure(1800), 81.8, 0.05);
    EXPECT_NEAR(fao56::PsychrometricConstant(fao56::AtmosphericPressure(1800)), 0.054, 0.0005);
    // Example 3: saturation vapour pressure at 24.5 and 15 degC.
    EXPECT_NEAR(fao56::SaturationVapourPressure(24.5), 3.075, 0.001);
    EXPECT_NEAR(fao56::SaturationVapourPressure(15.0), 1.705, 0.001);
    // Examples 8 and 9: 3 September at 20 degrees south.
    EXPECT_NEAR(fao56::ExtraterrestrialRadiation(-20.0, 246), 32.2, 0.05);
    EXPECT_NEAR(fao56::DaylightHours(-20.0, 246), 11.7, 0.05);
    // Example 10: Rio de Janeiro (22 deg 54 min S), 15 May.
    EXPECT_NEAR(fao56::ExtraterrestrialRadiation(-22.9, 135), 25.1, 0.05);
    EXPECT_NEAR(fao56::DaylightHours(-22.9, 135), 10.9, 0.05);
    // Example 11: net long-wave radiation in Rio de Janeiro in May.
    EXPECT_NEAR(fao56::NetLongwaveRadiation(25.1, 19.1, 2.1, 14.5, 18.8), 3.5, 0.05);
    // Example 18: Brussels, 6 July, with the intermediate values of the example.
    EXPECT_NEAR(fao56::ExtraterrestrialRadiation(50.8, 187), 41.09, 0.05);
    EXPECT_NEAR(fao56::AtmosphericPressure(100), 100.1, 0.05);
    TDayWeather w;
    w.Doy = 187;
    w.TMax = 21.5;
    w.TMin = 12.3;
    w.Rad = 22070.0;
    w.Wind = 2.078;
    w.Vap = 1.409;
    EXPECT_NEAR(ReferenceET0(w, 50.8, 100.0), 3.9, 0.05);
}
