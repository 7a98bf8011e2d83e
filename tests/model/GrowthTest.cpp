// Growth processes and the crop calendar.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <filesystem>
#include <sstream>
#include <vector>

#include "model/DataFile.h"
#include "model/ModelError.h"
#include "model/PotentialCrop.h"
#include "model/Season.h"
#include "tests/model/SourceDir.h"

// Canopy assimilation saturates with leaf area and light, and stops without light.
TEST(Assimilation, SaturatesWithLeafAreaAndLight)
{
    const double low = CanopyAssimilation(40, 0.45, 1.0, 0.6, 0.7, 300, 100);
    const double mid = CanopyAssimilation(40, 0.45, 3.0, 0.6, 0.7, 300, 100);
    const double high = CanopyAssimilation(40, 0.45, 6.0, 0.6, 0.7, 300, 100);
    EXPECT_LT(low, mid);
    EXPECT_LT(mid, high);
    EXPECT_LT(high - mid, mid - low);  // diminishing returns
    EXPECT_LT(high, 40 * 6.0);         // never more than AMAX for every leaf layer
    EXPECT_EQ(CanopyAssimilation(40, 0.45, 3.0, 0.6, 0.0, 300, 100), 0.0);
    EXPECT_LT(CanopyAssimilation(40, 0.45, 3.0, 0.6, 0.7, 50, 20),
              CanopyAssimilation(40, 0.45, 3.0, 0.6, 0.7, 500, 200));
}

// A closed canopy on a bright June day at 52 N assimilates some 600-900 kg CO2/ha/d
// (Goudriaan & van Laar 1994, ch. 4), a dull day far less.
TEST(Assimilation, DailyTotalsHaveTheKnownMagnitude)
{
    const TAstro a = ComputeAstro(172, 52.0);
    const double bright = DailyGrossAssimilation(a, 25e6, 40, 0.45, 5.0, 0.6);
    const double dull = DailyGrossAssimilation(a, 8e6, 40, 0.45, 5.0, 0.6);
    EXPECT_GT(bright, 550);
    EXPECT_LT(bright, 950);
    EXPECT_LT(dull, 0.7 * bright);
    EXPECT_EQ(DailyGrossAssimilation(a, 25e6, 40, 0.45, 0.0, 0.6), 0.0);
}

TEST(Tables, InterpolateAndClamp)
{
    const TTable t({0.0, 1.0, 1.0, 3.0, 2.0, 3.0});
    EXPECT_EQ(t(-5), 1.0);
    EXPECT_EQ(t(0.5), 2.0);
    EXPECT_EQ(t(1.5), 3.0);
    EXPECT_EQ(t(9), 3.0);
}

// A lookup that starts from the segment of the call before gives what the plain lookup gives,
// whichever way x moves, at the points themselves, beyond the ends, for a table whose x
// values do not rise (as a table can be built in code) and for a number that is none.
TEST(Tables, LookupFromTheLastSegmentAsThePlainOne)
{
    const TTable tables[] = {TTable({0.0, 1.0, 1.0, 3.0, 2.0, 3.0, 2.5, 0.5}), TTable({0.0, 0.1, 0.5, 0.2, 0.5, 0.9, 2.0, 1.0}),
                             TTable({1.0, 4.0, 0.5, 2.0, 2.0, 8.0}), TTable({0.0, 5.0}), TTable()};
    std::vector<double> xs;
    for (int k = -10; k <= 300; ++k)
        xs.push_back(k / 100.0);  // rising slowly, as a development stage does
    for (int k = 0; k < 200; ++k)
        xs.push_back(std::fmod(k * 0.37, 3.2) - 0.3);  // jumping both ways
    xs.insert(xs.end(), {2.5, 2.0, 1.0, 0.5, 0.0, 2.5, std::nan(""), 1.7, -1.0, 9.0, 1.0});
    for (const TTable& t : tables) {
        std::size_t segment = 0;
        for (double x : xs) {
            const double plain = t(x), hinted = t(x, segment);
            ASSERT_TRUE(plain == hinted || (std::isnan(plain) && std::isnan(hinted))) << x;
        }
    }
}

namespace {

// The test crop, with each "NAME = value" line of changes put in place of the line of that
// name (a crop file may give a name only once), or added at the end.
std::string TestCropText(const std::string& changes = "");

std::string BaseCropText()
{
    return R"(CRPNAM='Test crop'
TBASEM = 0
TEFFMX = 30
TSUMEM = 100
IDSL = 0
DLO = 16
DLC = 8
TSUM1 = 800
TSUM2 = 700
DTSMTB = 0, 0, 30, 30, 45, 30
DVSI = 0
DVSEND = 2
VERSAT = 0
VERBAS = 0
VERDVS = 0.3
VERRTB = -10, 0, 40, 0
TDWI = 100
LAIEM = 0.1
RGRLAI = 0.01
SLATB = 0, 0.002, 2, 0.002
SPAN = 30
TBASE = 0
KDIFTB = 0, 0.6, 2, 0.6
EFFTB = 0, 0.45, 40, 0.45
AMAXTB = 0, 35, 2, 35
TMPFTB = 0, 1, 40, 1
TMNFTB = -10, 1, 40, 1
CVL = 0.7
CVO = 0.7
CVR = 0.7
CVS = 0.7
Q10 = 2
RML = 0.03
RMO = 0.01
RMR = 0.015
RMS = 0.015
RFSETB = 0, 1, 2, 1
FRTB = 0, 0.3, 1, 0, 2, 0
FLTB = 0, 0.6, 1, 0, 2, 0
FSTB = 0, 0.4, 1, 0, 2, 0
FOTB = 0, 0, 1, 1, 2, 1
SOSINK = 0
RDRRTB = 0, 0, 2, 0
RDRSTB = 0, 0, 2, 0
RDI = 10
RRI = 1.2
RDMCR = 100
CFET = 1
DEPNR = 4.5
)";
}

std::string TestCropText(const std::string& changes)
{
    std::string text = BaseCropText();
    std::istringstream lines(changes);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::string name = line.substr(0, line.find_first_of(" ="));
        const std::size_t at = text.rfind("\n" + name + " ", text.size());
        if (at == std::string::npos) {
            text += line + "\r\n";
            continue;
        }
        const std::size_t end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, line);
    }
    return text;
}

TCropParameters TestCrop(const std::string& extra = "")
{
    return TCropParameters::Read(TDataFile::Parse(TestCropText(extra), "test.crp", "crop"));
}

TDayWeather Day(double tmin, double tmax, double rad)
{
    TDayWeather w;
    w.TMin = tmin;
    w.TMax = tmax;
    w.Rad = rad;
    w.ET0 = 3.0;
    return w;
}

}  // namespace

// Emergence waits for its temperature sum; development follows the temperature sum;
// dry matter is conserved between the organs.
TEST(PotentialCrop, EmergesDevelopsAndGrows)
{
    TPotentialCrop crop(TestCrop(), 120);
    crop.Sow();
    const TAstro a = ComputeAstro(160, 52);
    for (int d = 0; d < 9; ++d)
        crop.Step(Day(5, 15, 20000), a);  // 10 degree days a day
    EXPECT_FALSE(crop.Emerged());
    crop.Step(Day(5, 15, 20000), a);
    ASSERT_TRUE(crop.Emerged());
    EXPECT_NEAR(crop.WRT() + crop.WLV() + crop.WST() + crop.WSO(), 100.0, 1e-9);
    for (int d = 0; d < 40; ++d)
        crop.Step(Day(15, 25, 20000), a);  // 20 degree days a day
    EXPECT_NEAR(crop.DVS(), 1.0, 1e-9);
    EXPECT_NEAR(crop.TSUM(), 800.0, 1e-9);
    EXPECT_GT(crop.TAGP(), 2000.0);
    const double before = crop.TWSO();
    for (int d = 0; d < 10; ++d)
        crop.Step(Day(15, 25, 20000), a);
    EXPECT_GT(crop.TWSO(), before);  // after anthesis all above-ground growth goes to storage
    EXPECT_LE(crop.RootDepth(), 100.0);
    EXPECT_NEAR(crop.TRANSP(), 60 * 3.0, 180.0);
}

// Short days slow development before anthesis only when the crop is sensitive to them.
TEST(PotentialCrop, DayLengthSlowsSensitiveCrops)
{
    TPotentialCrop plain(TestCrop(), 120);
    TPotentialCrop sensitive(TestCrop("IDSL = 1\r\nDLC = 6\r\nDLO = 14\r\n"), 120);
    plain.Emerge();
    sensitive.Emerge();
    const TAstro winter = ComputeAstro(355, 52);  // about 9 h including twilight
    for (int d = 0; d < 10; ++d) {
        plain.Step(Day(5, 15, 5000), winter);
        sensitive.Step(Day(5, 15, 5000), winter);
    }
    EXPECT_NEAR(plain.DVS(), 100.0 / 800.0, 1e-9);
    EXPECT_GT(sensitive.DVS(), 0.0);
    EXPECT_LT(sensitive.DVS(), 0.5 * plain.DVS());
}

// Warmer nights cost more maintenance respiration (Q10 = 2: twice per 10 degrees).
TEST(PotentialCrop, MaintenanceFollowsQ10)
{
    TPotentialCrop cool(TestCrop(), 120), warm(TestCrop(), 120);
    cool.Emerge();
    warm.Emerge();
    const TAstro a = ComputeAstro(172, 52);
    cool.Step(Day(10, 20, 20000), a);
    warm.Step(Day(20, 30, 20000), a);
    EXPECT_NEAR(warm.Rates().MRES / cool.Rates().MRES, 2.0, 1e-6);
}

// The storage organs take no more than SOSINK times the above-ground dry matter at anthesis;
// without the limit they take more.
TEST(PotentialCrop, StorageOrgansFillTheirSinkOnly)
{
    TPotentialCrop limited(TestCrop("SOSINK = 1.0\r\n"), 120), free(TestCrop(), 120);
    limited.Emerge();
    free.Emerge();
    const TAstro a = ComputeAstro(172, 52);
    double atAnthesis = 0;
    for (int d = 0; d < 75; ++d) {
        limited.Step(Day(15, 25, 20000), a);
        free.Step(Day(15, 25, 20000), a);
        if (atAnthesis == 0 && limited.Flowered()) atAnthesis = limited.TAGP();
    }
    ASSERT_GT(atAnthesis, 0.0);
    EXPECT_NEAR(limited.TWSO(), 1.0 * atAnthesis, 1.0);
    EXPECT_GT(free.TWSO(), 1.2 * atAnthesis);
}

// The grain room is SOSINK times the crop at anthesis times the grain set: with TSUMTL the ears
// follow the degree days from emergence to TILDVS (here 200: 20 a day for 10 days), as their
// ratio to TSUMTL to the power 0.15, at most 1.1; the photothermal quotient (20 MJ/m2/d over
// 15.5 degrees, half of PTQREF 2.5806) then changes the room by a tenth of its relative change,
// and by half of it without TSUMTL, as crop files without it always have.
TEST(PotentialCrop, GrainRoomFollowsTilleringAndPhotothermalQuotient)
{
    const double fewerEars = std::pow(0.5, 0.15);
    struct Case {
        const char* extra;
        double room;  // kg grain per kg above-ground dry matter at anthesis
    };
    const Case cases[] = {{"", 1.0},
                          {"TSUMTL = 200\r\nTILDVS = 0.24\r\n", 1.0},
                          {"TSUMTL = 400\r\nTILDVS = 0.24\r\n", fewerEars},
                          {"TSUMTL = 150\r\nTILDVS = 0.24\r\n", std::pow(200.0 / 150.0, 0.15)},
                          {"TSUMTL = 100\r\nTILDVS = 0.24\r\n", 1.1},
                          {"TSUMTL = 0\r\nTILDVS = 0.24\r\n", 1.0},
                          {"PTQREF = 2.5806452\r\n", 0.75},
                          {"PTQREF = 2.5806452\r\nTSUMTL = 200\r\nTILDVS = 0.24\r\n", 0.95},
                          {"PTQREF = 2.5806452\r\nTSUMTL = 400\r\nTILDVS = 0.24\r\n", 0.95 * fewerEars}};
    const TAstro a = ComputeAstro(172, 52);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        TPotentialCrop crop(TestCrop(std::string("SOSINK = 1.0\r\n") + c.extra), 120);
        crop.Emerge();
        double atAnthesis = 0;
        for (int d = 0; d < 75; ++d) {
            crop.Step(Day(15, 25, 20000), a);
            if (atAnthesis == 0 && crop.Flowered()) atAnthesis = crop.TAGP();
        }
        ASSERT_GT(atAnthesis, 0.0);
        EXPECT_NEAR(crop.TWSO() / atAnthesis, c.room, 1e-3);
    }
}

// On a drying soil leaves expand more slowly once less than FTSWLE of the transpirable water
// is left and the stems take what the leaves do not; roots grow only as deep as the moist soil
// below them reaches.
TEST(PotentialCrop, DryingSoilSlowsLeavesAndRoots)
{
    struct Case {
        double ftsw, rootRoom;
        bool fewerLeaves;
        double rootDepth;  // after 20 days
    };
    const Case cases[] = {{1.0, 1e9, false, 10 + 20 * 1.2},
                          {0.6, 1e9, false, 10 + 20 * 1.2},
                          {0.3, 1e9, true, 10 + 20 * 1.2},
                          {1.0, 0.5, false, 10 + 20 * 0.5},
                          {1.0, 0.0, false, 10}};
    const TAstro a = ComputeAstro(172, 52);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ftsw) + " " + std::to_string(c.rootRoom));
        TPotentialCrop wet(TestCrop("FTSWLE = 0.6\r\n"), 120), dry(TestCrop("FTSWLE = 0.6\r\n"), 120);
        wet.Emerge();
        dry.Emerge();
        for (int d = 0; d < 20; ++d) {
            dry.SetTranspirableWater(c.ftsw);
            dry.SetRootRoom(c.rootRoom);
            wet.Step(Day(15, 25, 20000), a);
            dry.Step(Day(15, 25, 20000), a);
        }
        if (c.fewerLeaves) {
            EXPECT_LT(dry.LAI(), 0.8 * wet.LAI());
            EXPECT_GT(dry.WST() / dry.WLV(), 1.3 * wet.WST() / wet.WLV());
        } else {
            EXPECT_NEAR(dry.LAI(), wet.LAI(), 1e-9);
        }
        EXPECT_NEAR(dry.RootDepth(), c.rootDepth, 1e-6);
    }
}

// After anthesis stem reserves make up what a droughted crop's assimilates leave of the grain
// growth of the unstressed crop: a fraction STMRES of the stems at anthesis, converted into
// grain as assimilates are (CVO 0.7), a kg of reserve (fructans) being 180/162 kg of hexose.
// Without reserves, or with no unstressed crop to follow (potential production), the grain
// gets nothing from the stems.
TEST(PotentialCrop, StemReservesFillTheGrainUnderDrought)
{
    constexpr double Hexose = 180.0 / 162.0;
    struct Case {
        const char* extra;
        double maxDmi;    // grain growth of the unstressed crop, kg/ha/d
        double fraction;  // of the stems at anthesis moved
    };
    const Case cases[] = {{"STMRES = 0.3\r\n", 150, 0.3},
                          {"STMRES = 0.3\r\n", 3, 30 * 3 / (0.7 * Hexose)},  // the demand bounds it (kg, not a fraction)
                          {"STMRES = 0.0\r\n", 150, 0.0},
                          {"STMRES = 0.3\r\n", std::numeric_limits<double>::infinity(), 0.0}};
    const TAstro a = ComputeAstro(172, 52);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extra) + " " + std::to_string(c.maxDmi));
        TPotentialCrop crop(TestCrop(c.extra), 120);
        crop.Emerge();
        while (!crop.Flowered())
            crop.Step(Day(15, 25, 20000), a);
        const double wst = crop.WST(), wso = crop.WSO();
        for (int d = 0; d < 30; ++d)
            crop.Step(Day(15, 25, 20000), a, 0.0, c.maxDmi);  // no water: no assimilates
        const double moved = c.fraction > 1 ? c.fraction : c.fraction * wst;
        EXPECT_NEAR(wst - crop.WST(), moved, 1.0);
        EXPECT_NEAR(crop.WSO() - wso, 0.7 * Hexose * moved, 1.0);
    }
}

// A crop file from before vernalisation and the grain sink existed still reads, as a crop that
// needs no vernalisation and whose grain room is not limited; a vernalising crop needs them all.
TEST(CropParameters, OlderFilesWithoutVernalisationOrSinkStillRead)
{
    std::string older;
    std::istringstream lines(TestCropText());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("VER", 0) != 0 && line.rfind("SOSINK", 0) != 0) older += line + "\n";
    const TCropParameters p = TCropParameters::Read(TDataFile::Parse(older, "old.crp", "crop"));
    EXPECT_EQ(p.VERSAT, 0.0);
    EXPECT_EQ(p.SOSINK, 0.0);
    EXPECT_THROW(TCropParameters::Read(TDataFile::Parse(older + "VERSAT = 40\n", "old.crp", "crop")), EModelError);
}

// The stage that ends tillering must come after emergence and be given whenever TSUMTL is;
// a file without TSUMTL reads as a crop whose ears do not depend on it.
TEST(CropParameters, TilleringNeedsAStageAfterEmergence)
{
    struct Case {
        const char* extra;
        const char* error;  // "" when the file reads
    };
    const Case cases[] = {{"", ""},
                          {"TILDVS = 0.3\r\n", ""},
                          {"TSUMTL = 900\r\nTILDVS = 0.3\r\n", ""},
                          {"TSUMTL = 900\r\n", "TILDVS"},
                          {"TSUMTL = 900\r\nTILDVS = 0\r\n", "TILDVS = 0 is outside its range"},
                          {"TSUMTL = -1\r\nTILDVS = 0.3\r\n", "TSUMTL = -1 is outside its range"},
                          {"DVSI = 0.3\r\nTSUMTL = 900\r\nTILDVS = 0.3\r\n", "TILDVS must be larger than DVSI"},
                          {"DVSI = 0.3\r\nTILDVS = 0.2\r\n", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        try {
            const TCropParameters p = TestCrop(c.extra);
            EXPECT_STREQ(c.error, "");
            if (std::string(c.extra).find("TSUMTL") == std::string::npos) {
                EXPECT_EQ(p.TSUMTL, 0.0);
            }
        } catch (const EModelError& e) {
            EXPECT_NE(*c.error, '\0') << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("test.crp"), std::string::npos) << e.what();
        }
    }
}

// Partitioning tables that do not add up are refused, naming file and variable.
TEST(CropParameters, RefusesInconsistentOrOutOfRangeValues)
{
    try {
        TestCrop("FOTB = 0, 0, 1, 0.5, 2, 1\r\n");
        FAIL();
    } catch (const EModelError& e) {
        EXPECT_NE(std::string(e.what()).find("test.crp"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("FLTB"), std::string::npos);
    }
    try {
        TestCrop("TSUM1 = -5\r\n");
        FAIL();
    } catch (const EModelError& e) {
        EXPECT_NE(std::string(e.what()).find("line 8: variable TSUM1 = -5 is outside its range"), std::string::npos)
            << e.what();
    }
}

// Calendar: dates across the year boundary, winter crops ending next year.
TEST(Calendar, DatesAndWinterCrops)
{
    EXPECT_EQ(AddDays({2000, 366}, 1), (TDate{2001, 1}));
    EXPECT_EQ(AddDays({2001, 300}, 100), (TDate{2002, 35}));
    EXPECT_EQ(FormatDate({2000, 60}), "2000-02-29");
    EXPECT_EQ(FormatDate({}), "-");
    TCropCalendar c;
    c.IDAYEN = 220;
    EXPECT_EQ(FixedEnd(c, {2000, 288}), (TDate{2001, 220}));
    EXPECT_EQ(FixedEnd(c, {2000, 100}), (TDate{2000, 220}));
}

// Partitioning neither creates nor loses dry matter: every day the increase of roots, leaves,
// stems and storage organs, living and dead, is that day's dry matter increase, for every
// crop of the sample workspace, from emergence to the end of a long season.
TEST(PotentialCrop, PartitioningConservesDryMatterForEverySampleCrop)
{
    int crops = 0;
    for (const auto& e : std::filesystem::directory_iterator(SourceDir() / "data" / "cropd")) {
        SCOPED_TRACE(e.path().filename().string());
        const TCropParameters p = TCropParameters::Read(TDataFile::Load(e.path().string(), "crop"));
        TPotentialCrop crop(p, 120);
        crop.Emerge();
        ++crops;
        auto total = [&] { return crop.TWRT() + crop.TWLV() + crop.TWST() + crop.TWSO(); };
        double growth = 0;
        for (int day = 0; day < 330; ++day) {
            // A season of mild to warm days, so that every crop passes all its stages.
            const int doy = 60 + day;
            const double t = 14.0 + 8.0 * std::sin((doy - 110) * 2.0 * 3.14159265 / 365.0);
            const double before = total();
            crop.Step(Day(t - 5, t + 5, 12000 + 8000 * std::sin((doy - 80) * 3.14159265 / 365.0)),
                      ComputeAstro(doy > 365 ? doy - 365 : doy, 45));
            EXPECT_NEAR(total() - before, crop.Rates().DMI, 1e-6 * std::max(1.0, crop.Rates().DMI)) << "day " << day;
            growth += crop.Rates().DMI;
        }
        EXPECT_GT(growth, 5000.0);  // the crop grew, so the check had something to check
        EXPECT_GT(crop.DVS(), 1.2);
    }
    EXPECT_GE(crops, 5);
}

// A crop that follows another's days takes only what fits its own state: the terms of its own
// development stage and the canopy assimilation of its own leaves. Followers that emerge later
// (another stage) or lack water (other leaves) grow exactly as crops that follow none.
TEST(PotentialCrop, FollowsAnotherCropOnlyWhereItsStateIsTheSame)
{
    std::vector<TPotentialCrop::TDayRecord> days;
    TPotentialCrop leader(TestCrop(), 120);
    leader.Record(&days);
    leader.Emerge();
    struct TPair {
        TPotentialCrop Following, Alone;
        double Ratio;
    };
    TPair pairs[] = {{TPotentialCrop(TestCrop(), 120), TPotentialCrop(TestCrop(), 120), 1.0},   // sown: later stage
                     {TPotentialCrop(TestCrop(), 120), TPotentialCrop(TestCrop(), 120), 0.6},   // short of water
                     {TPotentialCrop(TestCrop(), 120), TPotentialCrop(TestCrop(), 120), 1.0}};  // the same crop
    pairs[0].Following.Sow(), pairs[0].Alone.Sow();
    pairs[1].Following.Emerge(), pairs[1].Alone.Emerge();
    pairs[2].Following.Emerge(), pairs[2].Alone.Emerge();
    for (TPair& p : pairs)
        p.Following.Follow(&days);
    const TAstro a = ComputeAstro(150, 52);
    int otherStage = 0;
    for (int d = 0; d < 120; ++d) {
        const TDayWeather w = Day(8 + d % 7, 18 + d % 11, 12000 + 700 * (d % 13));
        leader.Step(w, a);
        for (TPair& p : pairs) {
            p.Following.Step(w, a, p.Ratio);
            p.Alone.Step(w, a, p.Ratio);
            ASSERT_EQ(p.Following.DVS(), p.Alone.DVS()) << "day " << d;
            ASSERT_EQ(p.Following.LAI(), p.Alone.LAI()) << "day " << d;
            ASSERT_EQ(p.Following.TAGP(), p.Alone.TAGP()) << "day " << d;
            ASSERT_EQ(p.Following.Rates().GASS, p.Alone.Rates().GASS) << "day " << d;
        }
        if (pairs[0].Alone.Emerged() && pairs[0].Alone.DVS() != leader.DVS()) ++otherStage;
    }
    EXPECT_GT(days.size(), 60u);  // to the leader's maturity
    EXPECT_GT(otherStage, 30);
    EXPECT_LT(pairs[1].Alone.TAGP(), 0.9 * leader.TAGP());
    EXPECT_EQ(pairs[2].Alone.TAGP(), leader.TAGP());
}
