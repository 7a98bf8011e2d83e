// The sample crops judged as an agronomist would: fertiliser advice, crops for southern Spain
// and vernalisation, beet that grows until it is lifted, and partitioning. Each range names
// its source.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "output/DetailedOutput.h"
#include "output/SummaryOutput.h"
#include "tests/model/Workspace.h"
#include "textio/StrUtils.h"

namespace {

double Num(const Str16& s) { return StrToFloatOrZero(s.str()); }

// Sets `KEY = value` in an input file of the staged workspace.
void Set(TTempDir& dir, const std::string& file, const std::string& key, const std::string& value)
{
    const std::string text = dir.Read(file);
    const std::regex line("(^|\n)" + key + "( *)= *[^\r\n]*");
    ASSERT_TRUE(std::regex_search(text, line)) << key << " in " << file;
    dir.Write(file, std::regex_replace(text, line, "$1" + key + "$2= " + value));
}

struct TYears {
    std::vector<double> Twso, Anthesis;
    std::vector<double> Hindex, Rain;  // water-limited only: harvest index, rain of the season (mm)
    double Mean(const std::vector<double>& v) const
    {
        double s = 0;
        for (double x : v)
            s += x / v.size();
        return v.empty() ? 0.0 : s;
    }
    // Year-to-year coefficient of variation (%), of the years themselves (not of a sample).
    double Cv(const std::vector<double>& v) const
    {
        const double mean = Mean(v);
        double var = 0;
        for (double x : v)
            var += (x - mean) * (x - mean) / v.size();
        return mean > 0 ? 100 * std::sqrt(var) / mean : 0.0;
    }
};

// Year rows of the first run of ".pps" (potential) or ".wps" (water-limited).
TYears Years(const TTempDir& dir, bool water)
{
    TSummaryOutput sum;
    sum.ReadOutputFiles(OutputFile(dir));
    TYears y;
    if (water ? sum.WaterLimitedOutputList.empty() : sum.PotentialOutputList.empty()) return y;
    const TPotentialOutputSum& first =
        water ? static_cast<const TPotentialOutputSum&>(sum.WaterLimitedOutputList[0].Object)
              : sum.PotentialOutputList[0].Object;
    for (const auto& r : first.Years) {
        y.Twso.push_back(Num(r.Object.Value[water ? 9 : 14]));
        if (!water) y.Anthesis.push_back(Num(r.Object.Value[7]));
        if (water) {
            y.Hindex.push_back(Num(r.Object.Value[12]));
            y.Rain.push_back(Num(r.Object.Value[14]));
        }
    }
    return y;
}

}  // namespace

// Fertiliser advice for winter wheat at De Bilt (some 10-11 t/ha potential grain dry matter)
// with the sample soil supply: 100-250 kg N, under 60 kg P and under 200 kg K per ha
// (Dutch advice for winter wheat, about 150-250 kg N; P and K only to maintain soils of
// adequate status), and the small step from water-limited to potential yield costs only the
// uptake of that extra yield (22 kg N per t at the balanced internal efficiency of 45 kg/kg).
TEST(CropPlausibility, FertiliserAdviceForWinterWheat)
{
    TTempDir dir;
    StageWorkspace(dir);
    Set(dir, "runio/runopt.dat", "IPRODL", "3");
    RunStaged(dir);
    TDetailedOutput out;
    out.ReadOutputFile(OutputFile(dir));
    ASSERT_EQ(out.Data.NutrientsList.size(), 1u);
    const TNutrients& n = out.Data.NutrientsList[0].Object;
    for (int c : {1, 3}) {  // potential, water-limited
        SCOPED_TRACE(c);
        EXPECT_GE(Num(n.StorageOrgan[c]), 9000);
        EXPECT_GE(Num(n.FertilizerN[c]), 100);
        EXPECT_LE(Num(n.FertilizerN[c]), 250);
        EXPECT_LT(Num(n.FertilizerP[c]), 60);
        EXPECT_LT(Num(n.FertilizerK[c]), 200);
    }
    const double extra = Num(n.StorageOrgan[1]) - Num(n.StorageOrgan[3]);
    EXPECT_LE(Num(n.FertilizerN[1]) - Num(n.FertilizerN[3]), extra / 45 / 0.6 + 2);
    EXPECT_LE(Num(n.FertilizerP[1]) - Num(n.FertilizerP[3]), extra / 295 / 0.25 + 2);
}

// Crops for southern Spain at Sevilla 1991-2010. Potential grain maize 11-16 t/ha dry matter
// (irrigated long-season hybrids: Farre & Faci 2006, Agric. Water Manage. 83: 135-143, 12-15
// t/ha at 14 % moisture); potential bread wheat 6-9 t/ha; rain-fed wheat on the sample loam
// 2-5 t/ha (Lopez-Bellido et al. 2005, Field Crops Res. 94: 86-97, Cordoba), each season
// bounded by the water productivity of SevillaWheatInDryYears.
TEST(CropPlausibility, CropsForSouthernSpain)
{
    struct Case {
        const char* session;
        bool water;
        double low, high;
    };
    const Case cases[] = {{"SEVMZ", false, 11000, 16000}, {"SEVWW", false, 6000, 9000}, {"SEVWW", true, 2000, 5000}};
    std::map<std::string, std::unique_ptr<TTempDir>> runs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.session) + (c.water ? " water-limited" : " potential"));
        auto& dir = runs[c.session];
        if (!dir) {
            dir = std::make_unique<TTempDir>();
            StageWorkspace(*dir, c.session);
            RunStaged(*dir);
        }
        const TYears y = Years(*dir, c.water);
        ASSERT_EQ(y.Twso.size(), 20u);
        EXPECT_GE(y.Mean(y.Twso), c.low);
        EXPECT_LE(y.Mean(y.Twso), c.high);
    }
}

// A winter wheat sown in spring in the Netherlands is not vernalised in time: it heads
// weeks late or not at all and yields far less (Wang & Engel 1998, Agric. Syst. 58: 1-24;
// Porter & Gawith 1999, Eur. J. Agron. 10: 23-36). Without its vernalisation need the same
// spring sowing heads in the normal season.
TEST(CropPlausibility, SpringSownWinterWheatDoesNotHeadNormally)
{
    auto run = [](int sowing, const char* vernsat) {
        TTempDir dir;
        StageWorkspace(dir);
        Set(dir, "runio/runopt.dat", "IPRODL", "1");
        Set(dir, "runio/SMXTI.TIM", "IDSOW", std::to_string(sowing));
        Set(dir, "cropd/WWHEAT.CRP", "VERSAT", vernsat);
        RunStaged(dir);
        return Years(dir, false);
    };
    const TYears autumn = run(288, "50.0"), spring = run(90, "50.0"), noNeed = run(90, "0.0");
    ASSERT_EQ(spring.Anthesis.size(), 20u);
    // Anthesis in the harvest year: day of the year; -99 when it did not come.
    auto lateOrNone = [](const TYears& y) {
        int n = 0;
        for (double a : y.Anthesis)
            n += a < 0 || a > 200 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lateOrNone(autumn), 0);
    EXPECT_GE(lateOrNone(spring), 15);
    EXPECT_LE(lateOrNone(noNeed), 2);
    EXPECT_LT(spring.Mean(spring.Twso), 0.6 * autumn.Mean(autumn.Twso));
}

// Sugar beet keeps growing until it is lifted: every later harvest date gives more root
// (Dutch practice: lifting from late September to November, yields rising to the end).
TEST(CropPlausibility, LaterBeetHarvestGivesMoreRoot)
{
    std::vector<double> yields;
    for (int harvest : {274, 288, 305, 320}) {
        TTempDir dir;
        StageWorkspace(dir, "DBCROP");
        Set(dir, "runio/runopt.dat", "IOPT2", "2");
        Set(dir, "runio/runopt.dat", "IPRODL", "1");
        Set(dir, "runio/SMXTI.TIM", "CRFILE", "'SUGBEET.CRP'");
        Set(dir, "runio/SMXTI.TIM", "IDSOW", "95");
        Set(dir, "runio/SMXTI.TIM", "IENCHO", "1");
        Set(dir, "runio/SMXTI.TIM", "IDAYEN", std::to_string(harvest));
        Set(dir, "runio/SMXTI.TIM", "INYEAR", "10");
        RunStaged(dir);
        const TYears y = Years(dir, false);
        ASSERT_EQ(y.Twso.size(), 10u);
        yields.push_back(y.Mean(y.Twso));
    }
    for (std::size_t i = 1; i < yields.size(); ++i)
        EXPECT_GT(yields[i], yields[i - 1] * 1.005) << i;
}

// Partitioning at De Bilt, 2001-2020 potential production: harvest index (storage organ over
// above-ground dry matter) wheat 0.45-0.55, maize 0.45-0.55, potato 0.75-0.85, beet 0.65-0.8;
// maximum LAI wheat 5-8, maize 4-6 (Hay 1995, Ann. Appl. Biol. 126: 197-216, harvest index of
// cereals; Haverkort & MacKerron 2000, potato; Hay & Porter 2006, The Physiology of Crop Yield).
TEST(CropPlausibility, HarvestIndexAndLeafAreaAtDeBilt)
{
    TTempDir dir;
    StageWorkspace(dir, "DBCROP");
    RunStaged(dir);
    TSummaryOutput sum;
    sum.ReadOutputFiles(OutputFile(dir));
    struct Range {
        double hiLow, hiHigh, laiLow, laiHigh;
    };
    const std::map<std::string, Range> ranges = {{"WHEAT", {0.45, 0.55, 5, 8}},
                                                 {"MAIZE", {0.45, 0.55, 4, 6}},
                                                 {"POTATO", {0.75, 0.85, 0, 99}},
                                                 {"BEET", {0.65, 0.80, 0, 99}}};
    int checked = 0;
    for (const auto& row : sum.Summary.Years) {
        const TOutputLine& v = row.Object;
        const auto it = ranges.find(TrimBlanks(v.Value[2].str()));
        if (row.Key != "1" || it == ranges.end()) continue;
        SCOPED_TRACE(it->first);
        EXPECT_GE(Num(v.Value[14]), it->second.hiLow);
        EXPECT_LE(Num(v.Value[14]), it->second.hiHigh);
        EXPECT_GE(Num(v.Value[13]), it->second.laiLow);
        EXPECT_LE(Num(v.Value[13]), it->second.laiHigh);
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

// Winter wheat sown on 1 December (day 335) instead of mid October (day 288) at De Bilt yields
// 5-15 % less potential grain: a shorter season before anthesis leaves a smaller crop to set
// grains (sowing-date trials in England, Spink et al. 2000, Ann. Appl. Biol. 137: 179-188).
TEST(CropPlausibility, LateSownWheatYieldsLess)
{
    auto mean = [](int sowing) {
        TTempDir dir;
        StageWorkspace(dir);
        Set(dir, "runio/runopt.dat", "IPRODL", "1");
        Set(dir, "runio/SMXTI.TIM", "IDSOW", std::to_string(sowing));
        RunStaged(dir);
        const TYears y = Years(dir, false);
        EXPECT_EQ(y.Twso.size(), 20u);
        return y.Mean(y.Twso);
    };
    const double early = mean(288), late = mean(335);
    EXPECT_GE(1.0 - late / early, 0.05);
    EXPECT_LE(1.0 - late / early, 0.15);
    RecordProperty("LossPercent", static_cast<int>(std::lround(100 * (1.0 - late / early))));
}

// Year-to-year variation of winter wheat at De Bilt (sown 2000-2019 on the silt loam; on the
// sand with groundwater and drains, 2000-2009): the weather alone moves the potential and
// water-limited yields by a population CV of 8-11 %, our reading of what the weather does to
// the yields of well-managed variety trials (Kristensen, K., Schelde, K., Olesen, J.E. 2011.
// Winter wheat yield response to climate variability in Denmark. J. Agric. Sci. 149: 33-47),
// not the 14 % of a grain number that follows the warmth of the weeks before anthesis in
// proportion; the ears that a late crop lacks (Spink et al. 2000) carry the sowing-date loss.
TEST(CropPlausibility, WheatYieldsVaryAsTrialsAtDeBilt)
{
    struct Case {
        const char* session;
        bool water;
        double cvLow, cvHigh;  // percent
    };
    const Case cases[] = {{"", false, 8, 11}, {"", true, 8, 11}, {"DBGW", true, 8, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.session) + (c.water ? " water-limited" : " potential"));
        TTempDir dir;
        StageWorkspace(dir, c.session);
        RunStaged(dir);
        const TYears y = Years(dir, c.water);
        ASSERT_GE(y.Twso.size(), 10u);
        EXPECT_GE(y.Cv(y.Twso), c.cvLow);
        EXPECT_LE(y.Cv(y.Twso), c.cvHigh);
        RecordProperty(std::string(*c.session ? c.session : "SMX") + (c.water ? "WaterCvPermille" : "CvPermille"),
                       static_cast<int>(std::lround(10 * y.Cv(y.Twso))));
    }
}

// Rain-fed wheat at Sevilla 1991-2010 in dry years. Under terminal drought stem reserves fill
// much of the grain (Blum 1998, Euphytica 100: 77-83), so a season with 280-400 mm of rain
// still yields 1 t/ha or more at a harvest index of some 0.2-0.35 rather than almost nothing,
// and even the driest seasons (150-240 mm, on a profile dried by the summer) keep a harvest
// index near 0.2 and some 0.7 t/ha. No season beats the water productivity of the best
// rain-fed wheat, 22 kg grain per ha per mm of rain beyond 60 mm (Sadras & Angus 2006, Aust.
// J. Agric. Res. 57: 847-856). Wet seasons (600 mm and more) reach the potential yield.
// Year-to-year CV of rain-fed wheat: 25-40 % in Andalusia (national agricultural statistics).
TEST(CropPlausibility, SevillaWheatInDryYears)
{
    TTempDir dir;
    StageWorkspace(dir, "SEVWW");
    RunStaged(dir);
    const TYears w = Years(dir, true), p = Years(dir, false);
    ASSERT_EQ(w.Twso.size(), 20u);
    ASSERT_EQ(p.Twso.size(), 20u);
    struct Band {
        const char* what;
        double rainLow, rainHigh;     // seasons with this much rain (mm)
        double minYield, minHi;       // each season at least
        double meanHiLow, meanHiHigh; // their mean harvest index
        double minOfPotential;        // each season's share of the potential yield at least
    };
    const Band bands[] = {{"severe drought", 0, 280, 700, 0.18, 0.20, 0.35, 0.0},
                          {"terminal drought", 280, 400, 1000, 0.18, 0.20, 0.35, 0.0},
                          {"wet", 600, 9999, 0, 0.30, 0.30, 0.50, 0.98}};
    for (const Band& b : bands) {
        SCOPED_TRACE(b.what);
        double hi = 0;
        int n = 0;
        for (std::size_t i = 0; i < w.Twso.size(); ++i) {
            if (w.Rain[i] < b.rainLow || w.Rain[i] >= b.rainHigh) continue;
            SCOPED_TRACE(1991 + static_cast<int>(i));
            EXPECT_GE(w.Twso[i], b.minYield);
            EXPECT_GE(w.Hindex[i], b.minHi);
            EXPECT_GE(w.Twso[i], b.minOfPotential * p.Twso[i]);
            EXPECT_LE(w.Twso[i], 22 * (w.Rain[i] - 60));
            hi += w.Hindex[i];
            ++n;
        }
        ASSERT_GE(n, 3);
        EXPECT_GE(hi / n, b.meanHiLow);
        EXPECT_LE(hi / n, b.meanHiHigh);
    }
    const double cv = w.Cv(w.Twso);
    EXPECT_GE(cv, 25);
    EXPECT_LE(cv, 40);
    RecordProperty("CvPercent", static_cast<int>(std::lround(cv)));
}

// The same rain-fed wheat on the same loam with the weather of San Javier, 1991-2010, whose
// seasons bring 107-488 mm of rain (250 mm on average). Dry seasons keep a harvest index of
// at least 0.18 through the stem reserves (Blum 1998), so that few seasons yield under 900
// kg/ha; none beats the water productivity of the best rain-fed wheat (Sadras & Angus 2006).
// The year-to-year CV stays above the 40-60 % of Murcia's rain-fed wheat (national
// agricultural statistics): yield rises with the rain beyond some 110 mm lost to evaporation
// (French, R.J., Schultz, J.E. 1984. Aust. J. Agric. Res. 35: 743-764), so a CV of the season's
// rain of 39 % over a mean 140 mm above that loss gives some 70 % at this coastal station.
TEST(CropPlausibility, SanJavierWheatInDryYears)
{
    TTempDir dir;
    StageWorkspace(dir, "SEVWW");
    Set(dir, "runio/SMXTI.TIM", "CLFILE", "'SJAVIER.'");
    RunStaged(dir);
    const TYears w = Years(dir, true);
    ASSERT_EQ(w.Twso.size(), 20u);
    int under900 = 0;
    for (std::size_t i = 0; i < w.Twso.size(); ++i) {
        SCOPED_TRACE(1991 + static_cast<int>(i));
        EXPECT_GE(w.Hindex[i], 0.18);
        EXPECT_LE(w.Twso[i], 22 * (w.Rain[i] - 60));
        under900 += w.Twso[i] < 900 ? 1 : 0;
    }
    EXPECT_LE(under900, 3);
    RecordProperty("CvPercent", static_cast<int>(std::lround(w.Cv(w.Twso))));
}

// Fertiliser advice stays within the ranges of advisory tables whatever the site: N 0-250,
// P 0-60, K 0-250 kg/ha (Sylvester-Bradley & Kindred 2009, J. Exp. Bot. 60: 1939-1951;
// Jordan-Meille et al. 2012, Soil Use Manage. 28: 419-435). P and K replace what the crop
// takes up less the soil supply, so a low first-year P recovery no longer multiplies them; the
// output says which bound applied.
TEST(CropPlausibility, FertiliserAdviceWithinAdvisoryRanges)
{
    struct Case {
        const char* what;
        const char* nbase;
        const char* pbase;
        const char* prec;
        const char* kbase;
        const char* bound;  // expected in the advice line
    };
    const Case cases[] = {{"sample site", "100", "25", "0.25", "120", "bound applied: none"},
                          {"P recovery 0.1", "100", "25", "0.1", "120", "bound applied: none"},
                          {"poor site", "10", "1", "0.1", "5", "N at its maximum of 250 kg/ha (potential"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        StageWorkspace(dir);
        Set(dir, "runio/runopt.dat", "IPRODL", "3");
        Set(dir, "runio/SMXSI.SIT", "NBASE", c.nbase);
        Set(dir, "runio/SMXSI.SIT", "PBASE", c.pbase);
        Set(dir, "runio/SMXSI.SIT", "PREC", c.prec);
        Set(dir, "runio/SMXSI.SIT", "KBASE", c.kbase);
        RunStaged(dir);
        TDetailedOutput out;
        out.ReadOutputFile(OutputFile(dir));
        ASSERT_EQ(out.Data.NutrientsList.size(), 1u);
        const TNutrients& n = out.Data.NutrientsList[0].Object;
        for (int col : {1, 3}) {
            EXPECT_LE(Num(n.FertilizerN[col]), 250);
            EXPECT_LE(Num(n.FertilizerP[col]), 60);
            EXPECT_LE(Num(n.FertilizerK[col]), 250);
            EXPECT_GE(Num(n.FertilizerP[col]), 0);
        }
        // P replaces the uptake of some 9 t of grain (about 31 kg P at 295 kg grain per kg P)
        // less the soil's supply, however poorly the fertiliser is recovered in its first year.
        const double pUptake = 0.4 + Num(n.StorageOrgan[1]) / 295;
        EXPECT_NEAR(Num(n.FertilizerP[1]), std::min(60.0, std::max(0.0, pUptake - std::stod(c.pbase))), 1.5);
        EXPECT_NE(dir.Read("output/SMX.OUT").find(c.bound), std::string::npos);
    }
}

// Each crop file states the latitudes its values were set for, and the model's log warns when
// a crop is used more than 5 degrees beyond them (the Dutch beet at San Javier, 37.8 N, but not
// the southern autumn-sown beet of the SJBEET session): Dutch barley at Sevilla (37.4 N) flowers in
// February and ripens in early April, seven weeks early. The southern autumn-sown barley at
// Sevilla flowers from mid March to mid April and ripens in May at a harvest index of
// 0.3-0.5 (Cantero-Martinez et al. 2003, Field Crops Res. 84: 341-357; Lopez-Castaneda &
// Richards 1994, Field Crops Res. 37: 51-62), without a warning.
TEST(CropPlausibility, CropsWarnFarFromTheirRegion)
{
    struct Case {
        const char* session;
        const char* crop;  // "" keeps the session's crop
        bool warns;
        double anthesisLow, anthesisHigh;  // day of the year; 0: not checked
    };
    const Case cases[] = {{"SEVWW", "BARLEYSP.CRP", false, 75, 105}, {"SEVWW", "SBARLEY.CRP", true, 0, 0},
                          {"SEVWW", "", false, 0, 0},                {"DBCROP", "", false, 0, 0},
                          {"SJBEET", "", false, 0, 0},               {"SJBEET", "SUGBEET.CRP", true, 0, 0},
                          {"", "WWHEATSP.CRP", true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.session) + " " + c.crop);
        TTempDir dir;
        StageWorkspace(dir, c.session);
        Set(dir, "runio/runopt.dat", "IPRODL", "1");
        if (*c.crop) Set(dir, "runio/SMXTI.TIM", "CRFILE", std::string("'") + c.crop + "'");
        std::string log;
        RunStaged(dir, 0, &log);
        EXPECT_EQ(log.find("Warning: the crop") != std::string::npos, c.warns) << log.substr(0, 400);
        if (c.anthesisLow == 0) continue;
        TSummaryOutput sum;
        sum.ReadOutputFiles(OutputFile(dir));
        ASSERT_FALSE(sum.PotentialOutputList.empty());
        int n = 0;
        for (const auto& r : sum.PotentialOutputList[0].Object.Years) {
            const TOutputLine& v = r.Object;
            EXPECT_GE(Num(v.Value[7]), c.anthesisLow);
            EXPECT_LE(Num(v.Value[7]), c.anthesisHigh);
            EXPECT_GE(Num(v.Value[10]), 120);  // maturity (HALT) in May
            EXPECT_LE(Num(v.Value[10]), 152);
            EXPECT_GE(Num(v.Value[17]), 0.30);  // harvest index
            EXPECT_LE(Num(v.Value[17]), 0.50);
            ++n;
        }
        EXPECT_EQ(n, 20);
    }
}

// Oxygen shortage with a shallow water table on the sand of DBGW (drains at the table's
// depth), 2000-2009 or 2001-2010: the yield lost against the same crop without the effect
// falls off gradually with the depth of the table and nearly vanishes at 1 m (drain-depth
// trials, Wesseling & van Wijk 1957, in Drainage of Agricultural Lands, Agronomy 7: 461-504).
// Winter wheat bears a wet winter (Cannell et al. 1980, J. Sci. Food Agric. 31: 117-132), and
// potato, the most sensitive crop per day of waterlogging, loses something too.
TEST(CropPlausibility, WaterloggingLossesByCropAndDepth)
{
    struct Case {
        const char* crop;
        int sowing, encho, endDay, startYear, depth;
        double lossLow, lossHigh;  // percent
    };
    const Case cases[] = {{"WWHEAT.CRP", 288, 2, 270, 2000, 40, 5, 40},   {"POTATO.CRP", 105, 3, 273, 2001, 40, 3, 40},
                          {"SUGBEET.CRP", 95, 1, 288, 2001, 60, 2, 30},  {"MAIZE.CRP", 115, 3, 300, 2001, 60, 1, 30},
                          {"WWHEAT.CRP", 288, 2, 270, 2000, 100, 0, 2},  {"SUGBEET.CRP", 95, 1, 288, 2001, 100, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.crop) + " table at " + std::to_string(c.depth));
        double yield[2] = {};
        for (int ox : {0, 1}) {
            TTempDir dir;
            StageWorkspace(dir, "DBGW");
            Set(dir, "runio/runopt.dat", "IOXWL", std::to_string(ox));
            Set(dir, "runio/SMXTI.TIM", "CRFILE", std::string("'") + c.crop + "'");
            Set(dir, "runio/SMXTI.TIM", "IDSOW", std::to_string(c.sowing));
            Set(dir, "runio/SMXTI.TIM", "IENCHO", std::to_string(c.encho));
            Set(dir, "runio/SMXTI.TIM", "IDAYEN", std::to_string(c.endDay));
            Set(dir, "runio/SMXTI.TIM", "ISYR", std::to_string(c.startYear));
            Set(dir, "runio/SMXSI.SIT", "ZTI", std::to_string(c.depth));
            Set(dir, "runio/SMXSI.SIT", "DD", std::to_string(c.depth));
            RunStaged(dir);
            const TYears y = Years(dir, true);
            ASSERT_EQ(y.Twso.size(), 10u);
            yield[ox] = y.Mean(y.Twso);
        }
        const double loss = 100 * (1 - yield[1] / yield[0]);
        EXPECT_GE(loss, c.lossLow);
        EXPECT_LE(loss, c.lossHigh);
    }
}

// Potential yields at De Bilt 2001-2020 at the level of field trials, not of national averages
// (potato some 45-60 t/ha fresh, sugar beet 80-90 t/ha): potato tubers 70-90 t/ha fresh at
// 22 % dry matter (Haverkort & Struik 2015, Field Crops Res. 182: 76-85), beet roots 95-120
// t/ha fresh at 23 % dry matter (Jaggard & Qi 2006, in Sugar Beet, Blackwell).
TEST(CropPlausibility, PotentialsAtFieldTrialLevels)
{
    TTempDir dir;
    StageWorkspace(dir, "DBCROP");
    Set(dir, "runio/runopt.dat", "IPRODL", "1");
    RunStaged(dir);
    TSummaryOutput sum;
    sum.ReadOutputFiles(OutputFile(dir));
    struct Range {
        double freshLow, freshHigh, dryMatter;  // t/ha fresh; dry matter fraction
    };
    const std::map<std::string, Range> ranges = {{"POTATO", {70, 90, 0.22}}, {"BEET", {95, 120, 0.23}}};
    int checked = 0;
    for (const auto& run : sum.PotentialOutputList) {
        const auto& years = run.Object.Years;
        if (years.empty()) continue;
        const auto it = ranges.find(TrimBlanks(years[0].Object.Value[2].str()));
        if (it == ranges.end()) continue;
        SCOPED_TRACE(it->first);
        double mean = 0;
        for (const auto& r : years)
            mean += Num(r.Object.Value[14]) / years.size();
        const double fresh = mean / it->second.dryMatter / 1000;
        EXPECT_GE(fresh, it->second.freshLow);
        EXPECT_LE(fresh, it->second.freshHigh);
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

// Winter wheat at De Bilt sown ever later: a month's delay from mid October costs 5-15 % of
// the potential yield, and the loss keeps growing with later sowing rather than shrinking
// again after 1 December (sowing-date trials, Spink et al. 2000, Ann. Appl. Biol. 137:
// 179-188; later crops flower in warmer weeks and set fewer grains, Fischer 1985).
TEST(CropPlausibility, LaterSownWheatLosesMore)
{
    std::vector<double> yields;
    for (int sowing : {288, 320, 335, 350, 365}) {
        TTempDir dir;
        StageWorkspace(dir);
        Set(dir, "runio/runopt.dat", "IPRODL", "1");
        Set(dir, "runio/SMXTI.TIM", "IDSOW", std::to_string(sowing));
        RunStaged(dir);
        const TYears y = Years(dir, false);
        ASSERT_EQ(y.Twso.size(), 20u);
        yields.push_back(y.Mean(y.Twso));
    }
    EXPECT_GE(1.0 - yields[1] / yields[0], 0.05);
    EXPECT_LE(1.0 - yields[1] / yields[0], 0.15);
    for (std::size_t i = 2; i < yields.size(); ++i)
        EXPECT_LT(yields[i], yields[i - 1]) << i;
}

// Autumn-sown sugar beet of southern Spain at San Javier (SJBEET, sown 1 November, lifted 19
// June): the canopy closes in spring and the roots bulk from March to June under the strong
// Murcian light. The potential band of 20-32 t/ha root dry matter (some 90-140 t/ha fresh at
// 23 % dry matter) is our judgement: it lies above the irrigated farm yields of 60-100 t/ha fresh
// (Rinaldi & Vonella 2006, Field Crops Res. 95: 103-114), which is all that the source gives.
// Rain-fed it yields less than its potential on every
// soil and at least half of it on the loam, which stores the most water.
TEST(CropPlausibility, AutumnSownBeetInMurcia)
{
    TTempDir dir;
    StageWorkspace(dir, "SJBEET");
    RunStaged(dir);
    TSummaryOutput sum;
    sum.ReadOutputFiles(OutputFile(dir));
    ASSERT_EQ(sum.PotentialOutputList.size(), 3u);
    ASSERT_EQ(sum.WaterLimitedOutputList.size(), 3u);
    for (std::size_t run = 0; run < 3; ++run) {
        const auto& pot = sum.PotentialOutputList[run].Object.Years;
        const auto& wat = sum.WaterLimitedOutputList[run].Object.Years;
        ASSERT_EQ(pot.size(), 10u);
        ASSERT_EQ(wat.size(), 10u);
        double yp = 0, yw = 0;
        for (std::size_t i = 0; i < 10; ++i) {
            yp += Num(pot[i].Object.Value[14]) / 10;
            yw += Num(wat[i].Object.Value[9]) / 10;
            EXPECT_EQ(Num(pot[i].Object.Value[10]), 170);  // lifted on 19 June of the next year
        }
        SCOPED_TRACE(TrimBlanks(pot[0].Object.Value[2].str()));
        EXPECT_GE(yp, 20000);
        EXPECT_LE(yp, 32000);
        EXPECT_LT(yw, yp);
        if (run == 1) {
            EXPECT_GE(yw, 0.5 * yp);
        }
    }
}
