/*
 * Tests TSmSession and its parts: the defaults of a new session, the ranges read from the variable
 * table, Reset, rerun naming, file names by group, and adding rerun variables. It also tests the
 * weather rules for rainfall options, the number of simulated years, and pairing rain years with
 * weather years. Each fixture loads SessionTable into the program-wide VariableTable first,
 * because a session reads its ranges when it is created. Parameterised suites run tables of cases
 * through one test body, and the PrintTo overloads give gtest a short readable label for each
 * case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "core/SmSession.h"
#include "tests/session/SessionTestTable.h"
#include "tests/session/SessionWorkspace.h"
#include "tests/support/FakeDialogs.h"
#include "textio/DxErrors.h"

namespace {
class SmSessionTest : public testing::Test {
protected:
    void SetUp() override { ws.LoadTable(SessionTable); }
    TSessionWorkspace ws;
    TFakeDialogs dialogs;
};

TEST_F(SmSessionTest, ANewSessionHoldsTheDefaults)
{
    // The session is const, so only getters are used; this checks the state right after
    // construction.
    const TSmSession s(ws.Program());
    EXPECT_EQ(s.General.ProductionLevels(), 2);
    EXPECT_EQ(s.General.TypeOfWaterLimitedCropGrowth(), 0);
    EXPECT_EQ(s.General.SummarySeasonalSoilWaterBalance(), 1);
    EXPECT_EQ(s.General.OutputInterval(), 20.0);
    EXPECT_EQ(s.General.WaterbalanceStartDay(), 1);
    EXPECT_EQ(s.Crop.StartDay(), 1);
    EXPECT_EQ(s.Crop.FixedEmergenceDate(), 1);
    EXPECT_EQ(s.Crop.FixedSowingDate(), 1);
    EXPECT_EQ(s.Crop.EarliestSowingDate(), 100);
    EXPECT_EQ(s.Crop.UltimateSowingDate(), 140);
    EXPECT_EQ(s.Crop.FixedEndDate(), 270);
    EXPECT_EQ(s.Crop.EndDay(), 2);
    EXPECT_EQ(s.Crop.MaximumDuration(), 260);
    EXPECT_EQ(s.Crop.CropFile() + s.Crop.CropDescription() + s.Soil.SoilFile() + s.Soil.SoilDescription(), "");
    EXPECT_EQ(s.Weather.WeatherFormat(), 0);
    EXPECT_EQ(s.Weather.Year(), 1980);
    EXPECT_EQ(s.Weather.ConsecutiveYears(), 1);
    EXPECT_EQ(s.Weather.NoOfRunsWithRandomizedRain(), 1);
    EXPECT_EQ(s.Weather.RainfallDataOptions(), 1);
    EXPECT_EQ(s.Weather.RainfallStationDescription(), "<none>");
    EXPECT_EQ(s.Weather.RainfallStationFile(), "<none>");
    EXPECT_EQ(s.Weather.RainfallYear(), 0);
    EXPECT_EQ(s.Weather.RainfallConsecutiveYears(), 1);
    // Three weather formats, each at the index equal to its FormatNo.
    ASSERT_EQ(s.Weather.SlFormat.size(), 3u);
    EXPECT_EQ(s.Weather.SlFormat[2].FormatNo, 2);
    EXPECT_EQ(s.Weather.SlFormat[2].Description, "NIVA format weather");
    EXPECT_EQ(s.Hydrology.InitialGroundWaterTable(), 999.0);
    EXPECT_EQ(s.Hydrology.InitialAvailableSoilWater(), 20.0);
    EXPECT_EQ(s.Hydrology.DrainageDepth(), 20.0);
    EXPECT_EQ(s.Hydrology.MaximumRootDepthOfSoil(), 120.0);
    EXPECT_EQ(s.Nutrients.NBase(), 60.0);
    EXPECT_EQ(s.Nutrients.Nrec(), 0.5);
    EXPECT_EQ(s.Nutrients.PBase(), 10.0);
    EXPECT_EQ(s.Nutrients.Prec(), 0.1);
    EXPECT_EQ(s.Nutrients.KBase(), 60.0);
    EXPECT_EQ(s.Nutrients.Krec(), 0.5);
    EXPECT_EQ(s.Rerun.RerunList.size(), 1u);
    // A new session has one rerun. Its first variable holds the name "SMX1", built from the
    // session name SMX.
    EXPECT_EQ(s.Rerun.RerunList[0].Vars[0].Var.Value(), "SMX1");
    EXPECT_EQ(s.FileManager.SMXName(), "SMX");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SmSessionTest, RangesAreTheTablesBoundsRoundedHalfToEven)
{
    const TSmSession s(ws.Program());
    EXPECT_EQ(s.General.OutputIntervalMin(), 0);   // 0.5
    EXPECT_EQ(s.General.OutputIntervalMax(), 30);  // 30.5
    EXPECT_EQ(s.General.WaterbalanceStartDayMax(), 365);
    // Each integer range comes from the table's bound rounded half to even: 1.5 becomes 2 and
    // 365.5 becomes 366, while 0.5 and 30.5 go down to 0 and 30.
    EXPECT_EQ(s.Crop.MinFixedEmergenceDate(), 2);    // 1.5
    EXPECT_EQ(s.Crop.MaxFixedEmergenceDate(), 366);  // 365.5
    EXPECT_EQ(s.Crop.MinFixedSowingDate(), 2);
    EXPECT_EQ(s.Crop.MaxEarliestSowingDate(), 363);
    EXPECT_EQ(s.Crop.MinUltimateSowingDate(), 4);
    EXPECT_EQ(s.Crop.MaxFixedEndDate(), 361);
    EXPECT_EQ(s.Crop.MinMaximumDuration(), 6);
    EXPECT_EQ(s.Weather.MaxNoOfRunsWithRandomizedRain(), 99);
    EXPECT_EQ(s.Weather.MinRainfallConsecutiveYears(), 1);
    EXPECT_EQ(s.Weather.MaxRainfallConsecutiveYears(), 99);
    EXPECT_EQ(s.Hydrology.MaxMaximumSurfaceStorage(), 11);
    // Fractional bounds lose their meaning as integers: 0.05 and 0.5 both give 0, so this range is
    // 0 to 0.
    EXPECT_EQ(s.Hydrology.MinMaximumMoisture(), 0);  // 0.05
    EXPECT_EQ(s.Hydrology.MaxMaximumMoisture(), 0);  // 0.5
    EXPECT_EQ(s.Hydrology.MaxInitialGroundWaterTable(), 999);
    EXPECT_EQ(s.Hydrology.MinMaximumRootDepthOfSoil(), 10);
    EXPECT_EQ(s.Hydrology.MaxMaxNonInfiltratingFractionOfRain(), 1);  // 0.9
    EXPECT_EQ(s.Nutrients.NBaseMax(), 200);
    EXPECT_EQ(s.Nutrients.KBaseMax(), 300);
    EXPECT_EQ(s.Nutrients.PRecMax(), 1);
}

TEST_F(SmSessionTest, ResetReadsTheRangesAgainOnlyWhereTheyAreNotFixedAtCreation)
{
    TSmSession s(ws.Program());
    // The new table has rows for IDEM, NBASE and PRDEL, with bounds other than those of
    // SessionTable.
    ws.LoadTable("h\nIDEM,7,8,I,TD,x\nNBASE,0,10,R,SD,n\nPRDEL,1,2,R,TD,p\n");
    s.Reset();
    EXPECT_EQ(s.Crop.MinFixedEmergenceDate(), 7);
    EXPECT_EQ(s.Crop.MaxFixedEmergenceDate(), 8);
    // Ranges fixed at creation keep their old values after Reset, unlike the emergence date range.
    EXPECT_EQ(s.General.OutputIntervalMax(), 30);
    EXPECT_EQ(s.Nutrients.NBaseMax(), 200);
}

TEST_F(SmSessionTest, AVariableMissingFromTheTableGivesARangeOfZeroAndAMessage)
{
    // A header-only table holds no variables. Every range reads as 0, and each missing variable is
    // named in an Info message.
    ws.LoadTable("h\n");
    const TSmSession s(ws.Program());
    EXPECT_EQ(s.Crop.MaxMaximumDuration(), 0);
    EXPECT_EQ(s.Nutrients.NBaseMin(), 0);
    const std::vector<std::string> info = dialogs.Texts("Info");
    EXPECT_NE(std::find(info.begin(), info.end(), "not found: PRDEL"), info.end());
    EXPECT_NE(std::find(info.begin(), info.end(), "not found: IDURMX"), info.end());
    EXPECT_NE(std::find(info.begin(), info.end(), "not found: KREC"), info.end());
}

// Writing a nutrient value stores it only within its range, both ends included.
struct TNutrientCase {
    const char* label;
    // Pointers to the setter and getter let one test body serve all six nutrient values.
    void (TSmNutrients::*set)(double);
    double (TSmNutrients::*get)() const;
    double min, max, before;
};
void PrintTo(const TNutrientCase& c, std::ostream* os) { *os << c.label; }

class SmNutrientsRange : public SmSessionTest, public testing::WithParamInterface<TNutrientCase> {};

TEST_P(SmNutrientsRange, StoresOnlyValuesWithinTheRange)
{
    const TNutrientCase& c = GetParam();
    TSmNutrients n;
    // Each case first checks the value a new TSmNutrients holds.
    EXPECT_EQ((n.*c.get)(), c.before);
    (n.*c.set)(c.min - 0.001);
    // A value 0.001 below the minimum is not stored, and the same holds above the maximum.
    EXPECT_EQ((n.*c.get)(), c.before);
    (n.*c.set)(c.max + 0.001);
    EXPECT_EQ((n.*c.get)(), c.before);
    (n.*c.set)(c.min);
    EXPECT_EQ((n.*c.get)(), c.min);
    (n.*c.set)(c.max);
    // Both ends of the range are stored.
    EXPECT_EQ((n.*c.get)(), c.max);
    (n.*c.set)(std::nan(""));
    // NaN is not stored either; the value stays at the maximum set just before.
    EXPECT_EQ((n.*c.get)(), c.max);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmNutrientsRange,
    testing::Values(TNutrientCase{"NBase", &TSmNutrients::SetNBase, &TSmNutrients::NBase, 0, 200, 60},
                    TNutrientCase{"Nrec", &TSmNutrients::SetNrec, &TSmNutrients::Nrec, 0, 1, 0.5},
                    TNutrientCase{"PBase", &TSmNutrients::SetPBase, &TSmNutrients::PBase, 0, 100, 10},
                    TNutrientCase{"Prec", &TSmNutrients::SetPrec, &TSmNutrients::Prec, 0, 1, 0.1},
                    TNutrientCase{"KBase", &TSmNutrients::SetKBase, &TSmNutrients::KBase, 0, 300, 60},
                    TNutrientCase{"Krec", &TSmNutrients::SetKrec, &TSmNutrients::Krec, 0, 1, 0.5}),
    [](const testing::TestParamInfo<TNutrientCase>& info) { return std::string(info.param.label); });

// SetMinMaxSMLIM bounds the maximum moisture by SMW and SM0 of the soil file.
struct TMoistureCase {
    const char* soil;
    // before is the moisture set ahead of SetMinMaxSMLIM; after, min and max are the expected
    // value and bounds.
    double before, after, min, max;
};
void PrintTo(const TMoistureCase& c, std::ostream* os) { *os << c.before << " in " << c.soil; }

class SmSessionMoisture : public SmSessionTest, public testing::WithParamInterface<TMoistureCase> {};

TEST_P(SmSessionMoisture, BoundsTheMaximumMoisture)
{
    const TMoistureCase& c = GetParam();
    ws.Write("soild/clay.sol", c.soil);
    TSmSession s(ws.Program());
    // The soil file is named in upper case while it was written in lower case, and the test
    // expects it to be read.
    s.Soil.SetSoilFile(std::string("CLAY.SOL"));
    s.Hydrology.SetMaximumMoisture(c.before);
    s.SetMinMaxSMLIM();
    EXPECT_DOUBLE_EQ(s.Hydrology.MaximumMoisture(), c.after);
    EXPECT_DOUBLE_EQ(s.Hydrology.MinMaximumMoisture(), c.min);
    EXPECT_DOUBLE_EQ(s.Hydrology.MaxMaximumMoisture(), c.max);
}

// Worked cases with SMW 0.10 and SM0 0.40: 0 is raised to 0.10, 0.5 is lowered to 0.40 and 0.25 is
// kept. With SMW 0.50 above SM0 0.30, the value 0.1 ends at 0.30.
INSTANTIATE_TEST_SUITE_P(Cases, SmSessionMoisture,
                         testing::Values(TMoistureCase{"SMW = 0.10\r\nSM0 = 0.40\r\n", 0, 0.10, 0.10, 0.40},
                                         TMoistureCase{"SMW = 0.10\r\nSM0 = 0.40\r\n", 0.5, 0.40, 0.10, 0.40},
                                         TMoistureCase{"SMW = 0.10\r\nSM0 = 0.40\r\n", 0.25, 0.25, 0.10, 0.40},
                                         // crossed bounds: the upper one wins
                                         TMoistureCase{"SMW = 0.50\nSM0 = 0.30\n", 0.1, 0.30, 0.50, 0.30},
                                         // a value that is no number, or none at all, counts as 0
                                         TMoistureCase{"SMW = x\nSM0 = 0.40\n", 0.2, 0.2, 0, 0.40},
                                         TMoistureCase{"SM0 = 0.40\n", 0.5, 0.40, 0, 0.40}));

TEST_F(SmSessionTest, SetMinMaxSMLIMWithoutSoilFileRaisesAndChangesNothing)
{
    TSmSession s(ws.Program());
    s.Soil.SetSoilFile(std::string("none.sol"));
    s.Hydrology.SetMaximumMoisture(0.7);
    try {
        s.SetMinMaxSMLIM();
        FAIL() << "no error";
    } catch (const ESmError& e) {
        // The error names the full path of the selected soil file between quotes.
        EXPECT_EQ(std::string(e.what()), "'" + s.Soil.GetSelectedSoilFileName() + "' not found!");
    }
    EXPECT_EQ(s.Hydrology.MaximumMoisture(), 0.7);
    // The moisture and its upper bound are left as they were: 0.7, and the 0 from the table's 0.5.
    EXPECT_EQ(s.Hydrology.MaxMaximumMoisture(), 0);
    // Reset swallows the same error
    EXPECT_NO_THROW(s.Reset());
}

TEST_F(SmSessionTest, ResetReturnsToTheWorkingSessionAndTheDefaults)
{
    TSmSession s(ws.Program());
    s.FileManager.SetSMXFullName("../runio/wheat.smx");
    s.Crop.SetFixedEndDate(5);
    s.Weather.SetRainfallStationFile("rain.dat");
    s.Nutrients.SetNBase(100);
    s.Rerun.AddRerun();
    // Reset undoes each change made above: the session name, the end date, the rainfall station,
    // NBase and the extra rerun.
    s.Reset();
    EXPECT_EQ(s.FileManager.SMXName(), "SMX");
    EXPECT_EQ(s.Crop.FixedEndDate(), 270);
    EXPECT_EQ(s.Weather.RainfallStationFile(), "<none>");
    EXPECT_EQ(s.Nutrients.NBase(), 60);
    EXPECT_EQ(s.Rerun.RerunList.size(), 1u);
}

TEST_F(SmSessionTest, RerunsAreNamedAfterTheSession)
{
    TSmSession s(ws.Program());
    s.FileManager.SetSMXFullName("../runio/potato2024.smx");
    s.Rerun.AddRerun();
    // Each rerun's first variable gets a name built from the session name and the rerun's number.
    // After Reset only the first rerun remains.
    EXPECT_EQ(s.Rerun.RerunList[1].Vars[0].Var.Value(), "POTATO2");
    s.Rerun.Reset();
    EXPECT_EQ(s.Rerun.RerunList[0].Vars[0].Var.Value(), "POTAT1");
}

TEST_F(SmSessionTest, GetFileNameTypeNamesTheFileOfEachGroup)
{
    TSmSession s(ws.Program());
    s.Crop.SetCropFile(std::string("wheat.cab"));
    s.Soil.SetSoilFile(std::string("clay.sol"));
    // The TD and SD groups name the working timer and site files in upper case. CF and SF name the
    // chosen crop and soil files in their folders.
    EXPECT_EQ(s.GetFileNameType("TD"), "../runio/SMXTI.TIM");
    EXPECT_EQ(s.GetFileNameType("SD"), "../runio/SMXSI.SIT");
    EXPECT_EQ(s.GetFileNameType("CF"), "../cropd/wheat.cab");
    EXPECT_EQ(s.GetFileNameType("SF"), "../soild/clay.sol");
    EXPECT_EQ(s.Crop.GetSelectedCropFileName(), "../cropd/wheat.cab");
    EXPECT_EQ(s.GetFileNameType("XX"), "");
    // Groups are matched with their case, so "td" gives "" just as an unknown group does.
    EXPECT_EQ(s.GetFileNameType("td"), "");
    EXPECT_EQ(s.Rerun.GetFileNameType("CF"), "../cropd/wheat.cab");
}

TEST_F(SmSessionTest, AddRerunVarListReadsEachDefaultAndAddsAColumnToEveryRerun)
{
    // The timer file holds the IDEM default. The crop file holds AMAXTB as a table that runs over
    // two lines.
    ws.Write("runio/SMXti.tim", "IDEM = 120\r\nIDSOW = 90\r\n");
    ws.Write("cropd/wheat.cab", "AMAXTB = 0.0, 35.0,\r\n 1.0, 30.0\r\nTSUM1 = 800.\r\n");
    TSmSession s(ws.Program());
    s.Crop.SetCropFile(std::string("wheat.cab"));
    s.Rerun.AddRerun();
    TRerunVarList selection;
    // Built by hand rather than taken from the table, so the column keeps its own type, file group
    // and maximum of 70.
    TRerunVar amaxtb;
    amaxtb.SetVarType("SD");
    amaxtb.SetFileType("CF");
    amaxtb.SetMax(70);
    selection.push_back({"IDEM", *VariableTable.Find("IDEM")});
    selection.push_back({"AMAXTB", amaxtb});
    s.Rerun.AddRerunVarList(selection);
    // Every rerun, the first included, gets two columns after its name variable.
    for (const TRerunEntry& rerun : s.Rerun.RerunList) {
        ASSERT_EQ(rerun.Vars.size(), 3u);
        EXPECT_EQ(rerun.Vars[1].Key, "IDEM");
        EXPECT_EQ(rerun.Vars[1].Var.Value(), "120");
        EXPECT_EQ(rerun.Vars[1].Var.VarType(), "I");
        // The two-line AMAXTB table is joined into one comma-separated value with the spaces
        // dropped.
        EXPECT_EQ(rerun.Vars[2].Var.Value(), "0.0,35.0,1.0,30.0");
        EXPECT_EQ(rerun.Vars[2].Var.Max(), 70);
    }
}

TEST_F(SmSessionTest, AddRerunVarListChangesNothingWhenADefaultCannotBeRead)
{
    ws.Write("runio/SMXti.tim", "IDEM = 120\r\n");
    TSmSession s(ws.Program());
    TRerunVarList selection;
    selection.push_back({"IDEM", *VariableTable.Find("IDEM")});
    // With no soil chosen, the SMW default cannot be read. The call throws and the first rerun
    // keeps only its name variable, so IDEM is not added either.
    selection.push_back({"SMW", *VariableTable.Find("SMW")});  // no soil chosen
    EXPECT_THROW(s.Rerun.AddRerunVarList(selection), ESmError);
    EXPECT_EQ(s.Rerun.RerunList[0].Vars.size(), 1u);
}

struct TRainfallCase {
    int format, option, expected;
};
void PrintTo(const TRainfallCase& c, std::ostream* os) { *os << "format " << c.format << " option " << c.option; }

class SmWeatherResetRainfall : public SmSessionTest, public testing::WithParamInterface<TRainfallCase> {};

TEST_P(SmWeatherResetRainfall, AdjustsTheRainfallOptionToTheFormat)
{
    const TRainfallCase& c = GetParam();
    TSmWeather w;
    w.SetRainfallDataOptions(c.option);
    w.ResetRainfall(c.format);
    EXPECT_EQ(w.RainfallDataOptions(), c.expected);
}

// Format 0 turns options 0, 1 and 3 into 1 and keeps 2. Format 1 turns 3 into 1 and keeps 0 and 2.
// Formats 2 and 3 turn 0 and 1 into 3 and keep 2. Format 7 keeps 0.
INSTANTIATE_TEST_SUITE_P(Cases, SmWeatherResetRainfall,
                         testing::Values(TRainfallCase{0, 0, 1}, TRainfallCase{0, 3, 1}, TRainfallCase{0, 1, 1},
                                         TRainfallCase{0, 2, 2}, TRainfallCase{1, 3, 1}, TRainfallCase{1, 0, 0},
                                         TRainfallCase{1, 2, 2}, TRainfallCase{2, 1, 3}, TRainfallCase{2, 0, 3},
                                         TRainfallCase{3, 1, 3}, TRainfallCase{2, 2, 2}, TRainfallCase{7, 0, 0}));

struct TYearsCase {
    int format, years, option, randomized, rainfallYears, expected;
};
void PrintTo(const TYearsCase& c, std::ostream* os) { *os << "format " << c.format << " option " << c.option; }

class SmWeatherYears : public SmSessionTest, public testing::WithParamInterface<TYearsCase> {};

TEST_P(SmWeatherYears, CountsTheSimulatedYears)
{
    const TYearsCase& c = GetParam();
    TSmWeather w;
    w.SetWeatherFormatNo(c.format);
    w.SetConsecutiveYears(c.years);
    w.SetRainfallDataOptions(c.option);
    w.SetNoOfRunsWithRandomizedRain(c.randomized);
    w.SetRainfallConsecutiveYears(c.rainfallYears);
    EXPECT_EQ(w.GetNrOfSimulationYears(), c.expected);
}

// Worked cases: format 0 with option 0 counts the 10 randomized runs, and with option 1 the 12
// consecutive years. Format 2 with option 2 counts the 8 rainfall years, and with option 3 the 4
// weather years. Format 1 gives 1 in both cases.
INSTANTIATE_TEST_SUITE_P(Cases, SmWeatherYears,
                         testing::Values(TYearsCase{1, 5, 3, 9, 9, 1}, TYearsCase{0, 2, 0, 10, 1, 10},
                                         TYearsCase{0, 12, 1, 10, 1, 12}, TYearsCase{2, 3, 2, 10, 8, 8},
                                         TYearsCase{1, 5, 2, 10, 0, 1}, TYearsCase{2, 4, 3, 10, 8, 4}));
}  // namespace

// Rain from a separate station is paired year by year with the weather; when the counts differ
// the model cycles one of them, and the user is told which season drifts.
TEST_F(SmSessionTest, RainYearsThatDoNotPairWithTheWeatherYearsAreNamed)
{
    // Each case sets the weather format, rainfall option, first weather year and count, first rain
    // year and count, and the expected note, which is empty when nothing drifts.
    const struct {
        const char* name;
        int format, option, year, years, rainYear, rainYears;
        const char* note;
    } cases[] = {
        {"same count", 0, 2, 2000, 6, 1990, 6, ""},
        {"rain from the weather file", 2, 3, 2000, 6, 1990, 10, ""},
        {"generated rain", 1, 0, 2000, 6, 1990, 10, ""},
        {"monthly averages", 1, 2, 2000, 1, 1990, 10, ""},
        {"more rain years", 0, 2, 2000, 6, 2004, 10,
         "Weather years 2000-2005 (6) and rain years 2004-2013 (10) do not pair one to one: season 7 runs weather 2000 "
         "with rain 2010. Give the rainfall data options 6 consecutive years."},
        {"fewer rain years", 2, 2, 2000, 6, 1990, 4,
         "Weather years 2000-2005 (6) and rain years 1990-1993 (4) do not pair one to one: season 5 runs weather 2004 "
         "with rain 1990. Give the rainfall data options 6 consecutive years."},
    };
    // Worked example: weather 2000 to 2005 against rain 2004 to 2013. The weather is cycled after
    // 6 seasons, so season 7 pairs weather 2000 with rain 2004 + 6 = 2010. With only 4 rain years
    // the rain is cycled instead, so season 5 pairs weather 2004 with rain 1990.
    for (const auto& c : cases) {
        TSmWeather w;
        w.SetWeatherFormatNo(c.format);
        w.SetRainfallDataOptions(c.option);
        w.SetYear(c.year);
        w.SetConsecutiveYears(c.years);
        w.SetRainfallYear(c.rainYear);
        w.SetRainfallConsecutiveYears(c.rainYears);
        EXPECT_EQ(w.RainYearsNotPaired(), c.note) << c.name;
    }
}
