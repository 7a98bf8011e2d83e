/*
 * Checks how TDetailedOutput reads a run output file into TRunOutput: potential and water-limited
 * runs in file order, their header fields, day tables and summaries, water balances of two
 * layouts, nutrient blocks and the presence flags. Each test builds text from the fixture helpers
 * (Run, Header, Table, Lines, Nutrients), writes it to a temporary folder through Read and
 * inspects out.Data, which a later read replaces. Values longer than 16 characters are cut in the
 * fields and kept whole through Whole, Text or the long-value lists. ScanBesideFromBytes sets when
 * the presence scan moves to a second reader, and is restored by the test that changes it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "OutputFixtures.h"
#include "output/DetailedOutput.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"

using fixture::TRunSpec;

namespace {

class DetailedOutputTest : public ::testing::Test {
protected:
    // Writes text as the file name and reads it.
    const TRunOutput& Read(const std::string& text, const std::string& name = "SMX.OUT")
    {
        // Write returns the full path of the file it made, which ReadOutputFile then takes.
        const std::string file = dir.Write(name, text);
        EXPECT_TRUE(out.ReadOutputFile(file));
        return out.Data;
    }

    // The tests read its busyDepth, busyCalls and shown to see the busy cursor and any dialog.
    TFakeDialogs dialogs;
    TTempDir dir;
    TDetailedOutput out{"smx.out"};
};

std::vector<std::string> Keys(const auto& list)
{
    std::vector<std::string> keys;
    // The keys are collected in list order, so comparisons also check the order of runs.
    for (const auto& e : list) keys.emplace_back(e.Key);
    return keys;
}

std::vector<std::string> Values(const TOutputLine& line)
{
    std::vector<std::string> v;
    // Slots 1 to Count are read (slot 0 is skipped) and trailing empty slots are dropped, so a row
    // compares by its words only.
    for (int k = 1; k <= TOutputLine::Count; ++k) v.push_back(line.Value[static_cast<std::size_t>(k)].str());
    while (!v.empty() && v.back().empty()) v.pop_back();
    return v;
}

TRunSpec Water(std::string name, bool groundwater = false)
{
    TRunSpec r;
    r.name = std::move(name);
    r.water = true;
    r.groundwater = groundwater;
    return r;
}

// water stays false, so the fixture writes a potential run alone.
TRunSpec Pot(std::string name)
{
    TRunSpec r;
    r.name = std::move(name);
    return r;
}

}  // namespace

// Three reruns of both levels give three entries each, in file order; equal names stay apart.
TEST_F(DetailedOutputTest, RunsOfBothLevelsInFileOrder)
{
    std::string text;
    // R1 appears twice; each rerun gets its own entry instead of being merged under one key.
    for (const char* name : {"R1", "R2", "R1"}) text += fixture::Run(Pot(name)) + fixture::Run(Water(name));
    const TRunOutput& d = Read(text);
    EXPECT_EQ(Keys(d.PotentialList), (std::vector<std::string>{"R1", "R2", "R1"}));
    EXPECT_EQ(Keys(d.WaterList), (std::vector<std::string>{"R1", "R2", "R1"}));
    EXPECT_EQ(Keys(d.BalanceList), (std::vector<std::string>{"R1", "R2", "R1"}));
    EXPECT_TRUE(d.HasWaterLimited);
    EXPECT_TRUE(d.HasWaterBalance);
    EXPECT_TRUE(d.HasRootZone);
    EXPECT_FALSE(d.HasGroundwater);
    EXPECT_FALSE(d.HasNutrients);
    EXPECT_TRUE(d.NutrientsList.empty());
    EXPECT_EQ(out.FileName, dir.str() + "SMX.OUT");
    // Every busy cursor set while reading must be undone by the end.
    EXPECT_EQ(dialogs.busyDepth, 0);  // the busy cursor of the presence scan is restored
    EXPECT_GT(dialogs.busyCalls, 0);
}

TEST_F(DetailedOutputTest, HeaderFieldsOfPotentialAndWaterLimitedRuns)
{
    TRunSpec w = Water("Wet run");
    w.threeLineRain = true;
    w.year = "1991";
    const TRunOutput& d = Read(fixture::Run(Pot("Dry run")) + fixture::Run(w));
    ASSERT_EQ(d.PotentialList.size(), 1u);
    ASSERT_EQ(d.WaterList.size(), 1u);

    const THeader& p = d.PotentialList[0].Object.Header;
    EXPECT_EQ(p.RunName, "Dry run");
    // "1990" and the weather, crop and soil values below are the fixture's defaults.
    EXPECT_EQ(p.RunYear, "1990");
    EXPECT_EQ(p.WeatherName, "Hupsel (NL) station");
    EXPECT_EQ(p.WeatherFile, "../meteo/nivawe/HUP1");
    EXPECT_EQ(p.RainName, "Hupsel rain data of year 1990");
    EXPECT_EQ(p.RainYear, "1990");
    EXPECT_EQ(p.RainFile, "");
    EXPECT_EQ(p.CropName, "Winter wheat");
    EXPECT_EQ(p.CropFile, "../cropd/WHEAT1.CAB");
    EXPECT_EQ(p.SoilName, "Clay loam");
    EXPECT_EQ(p.SoilFile, "../soild/CLAY.SOL");
    EXPECT_EQ(p.Start, "at sowing day 280");
    EXPECT_EQ(p.StartDay, "270");
    EXPECT_EQ(p.SowingDate, "280");
    EXPECT_EQ(p.EmergenceDate, "295");

    // The water-limited dates line has one word more before each date.
    const TWaterLimitedOutput& wl = d.WaterList[0].Object;
    EXPECT_EQ(wl.Header.RunName, "Wet run");
    EXPECT_EQ(wl.Header.RunYear, "1991");
    EXPECT_EQ(wl.Header.RainName, "Generated rain");
    EXPECT_EQ(wl.Header.RainFile, "../meteo/rain/GEN RAIN.RAI");
    EXPECT_EQ(wl.Header.RainYear, "1985");
    EXPECT_EQ(wl.Header.SowingDate, "280");
    EXPECT_EQ(wl.Header.EmergenceDate, "295");
    EXPECT_EQ(wl.Info[1], "WATER LIMITED CROP PRODUCTION");
    EXPECT_EQ(wl.Info[2], "  free drainage");
    EXPECT_EQ(wl.Info[3], "  soil moisture at field capacity");
    EXPECT_TRUE(wl.RainYear.empty());
}

// The run line and the weather file line, one case per row.
struct THeaderLineCase {
    const char* what;
    std::string runLine;
    std::string weatherFileLine;
    std::string runName, weatherFile, runYear;
    friend void PrintTo(const THeaderLineCase& c, std::ostream* os) { *os << c.what; }
};

class HeaderLineTest : public DetailedOutputTest, public ::testing::WithParamInterface<THeaderLineCase> {};

TEST_P(HeaderLineTest, Fields)
{
    const THeaderLineCase& c = GetParam();
    std::string text = fixture::Run(Pot("X"));
    // Replaces the first line, up to its CRLF, with the case's run line.
    text.replace(0, text.find("\r\n"), c.runLine);
    const std::size_t wf = text.find("file: ../meteo");
    // Replaces the weather file line, from "file: ../meteo" up to its CRLF.
    text.replace(wf, text.find("\r\n", wf) - wf, c.weatherFileLine);
    const TRunOutput& d = Read(text);
    ASSERT_EQ(d.PotentialList.size(), 1u);
    const THeader& h = d.PotentialList[0].Object.Header;
    EXPECT_EQ(h.RunName, c.runName);
    EXPECT_EQ(d.PotentialList[0].Key, c.runName);
    EXPECT_EQ(h.WeatherFile, c.weatherFile);
    EXPECT_EQ(h.RunYear, c.runYear);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderLineTest,
    ::testing::Values(
        THeaderLineCase{"PathWithBlank", "RUNNAM = R1", "file: C:/My Data/HUP1 start year: 1990", "R1",
                        "C:/My Data/HUP1", "1990"},
        THeaderLineCase{"NoStart", "RUNNAM = R1", "file: ../meteo/HUP1", "R1", "../meteo/HUP1", "9999"},
        THeaderLineCase{"StartWithoutYear", "RUNNAM = R1", "file: HUP1 start year:", "R1", "HUP1", "9999"},
        THeaderLineCase{"NameWithBlanks", "RUNNAM =   early  sowing  ", "file: HUP1 start year: 1990",
                        "early  sowing", "HUP1", "1990"},
        THeaderLineCase{"NameCutAt16", "RUNNAM = ABCDEFGHIJKLMNOPQRST", "file: HUP1 start year: 1990",
                        "ABCDEFGHIJKLMNOP", "HUP1", "1990"},
        THeaderLineCase{"NoName", "RUNNAM", "file: HUP1 start year: 1990", "", "HUP1", "1990"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DetailedOutputTest, DayRowsArePaddedAndTheSummaryIsNot)
{
    TRunSpec r = Pot("R1");
    r.days = {"100 1990 3.4", "101 1990 12345678 123456789012345678"};
    r.summary = "320 1500 2.5";
    const TRunOutput& d = Read(fixture::Run(r));
    const TPotentialOutput& p = d.PotentialList.at(0).Object;
    EXPECT_EQ(Keys(p.Days), (std::vector<std::string>{"100", "101"}));
    // Day words are right-aligned to 8 characters: "100" becomes five blanks and "100".
    EXPECT_EQ(Values(p.Days[0].Object), (std::vector<std::string>{"     100", "    1990", "     3.4"}));
    // A word of 8 characters or more stays whole, then everything is cut to 16.
    EXPECT_EQ(Values(p.Days[1].Object), (std::vector<std::string>{"     101", "    1990", "12345678", "1234567890123456"}));
    // Summary words keep their own length.
    EXPECT_EQ(Values(p.Summary), (std::vector<std::string>{"320", "1500", "2.5"}));
}

// Values longer than 16 characters: the windows' values are cut, and the whole ones stay in the
// row's text, which the table holds once, beside one number a row, and no copy of any word.
TEST_F(DetailedOutputTest, LongValuesStayInTheRowTextAlone)
{
    TRunSpec r = Pot("SanJavier_wheat01");
    r.days.clear();
    std::size_t text = 0;
    // 3000 rows, each with a 20-character number and a 40-character word, so every row has values
    // to cut.
    for (int day = 0; day < 3000; ++day) {
        r.days.push_back(std::to_string(day) + " 1990 12345678901234567890 " + std::string(40, 'x') + " 0.1 7");
        text += r.days.back().size();
    }
    r.summary = "320 12345678901234567890 2.5";
    const TRunOutput& d = Read(fixture::Run(r));
    const TPotentialOutput& p = d.PotentialList.at(0).Object;
    // The 17-character name is cut to 16 in the key and the header; Whole returns it in full.
    EXPECT_EQ(d.PotentialList.at(0).Key, "SanJavier_wheat0");
    EXPECT_EQ(p.Header.RunName, "SanJavier_wheat0");
    EXPECT_EQ(p.Header.Whole(&THeader::RunName), "SanJavier_wheat01");
    // Row 5, column 3 gives the first 16 characters of the 20-digit number.
    EXPECT_EQ(p.Days.Value(5, 3), "1234567890123456");
    EXPECT_EQ(p.Days.Text(5), r.days[5]);
    EXPECT_EQ(Values(p.Summary), (std::vector<std::string>{"320", "1234567890123456", "2.5"}));
    // SummaryLong pairs column 2 with its whole value.
    EXPECT_EQ(p.SummaryLong, (TLongValues{{2, "12345678901234567890"}}));

    ASSERT_EQ(p.Days.size(), r.days.size());
    EXPECT_EQ(p.Days.TextSize(), text);
    // What the table may keep: its text and one end a row, with the little room that shrinking
    // to fit leaves.
    const std::size_t rows = p.Days.size();
    // The budget is the text plus an eighth plus 64 bytes, and one 8-byte row end per row with an
    // eighth plus 8 spare. For 3000 rows that is (3000 + 375 + 8) * 8 = 27064 bytes of row ends.
    EXPECT_LE(p.Days.Bytes(), text + text / 8 + 64 + (rows + rows / 8 + 8) * sizeof(std::uint64_t));
}

// The windows' balance and nutrient values stay cut; the whole ones are kept beside them.
TEST_F(DetailedOutputTest, LongBalanceAndNutrientValuesAreKeptWhole)
{
    std::string water = fixture::Run(Water("R1"));
    // "rainfall: 30.5" is 14 characters, so the replacement takes the value alone.
    water.replace(water.find("rainfall: 30.5"), 14, "rainfall: 12345678901234567890");
    std::string nutrients = fixture::Nutrients(100);
    // "Harvest index : 150" is 19 characters.
    nutrients.replace(nutrients.find("Harvest index : 150"), 19, "Harvest index : SanJavier_wheat01");
    const TRunOutput& d = Read(fixture::Run(Pot("R1")) + water + nutrients);
    const TWaterBalance& b = d.BalanceList.at(0).Object;
    EXPECT_EQ(b.Rainfall, "1234567890123456");
    EXPECT_EQ(b.Whole(&TWaterBalance::Rainfall), "12345678901234567890");
    // For a value that was not cut, Whole returns the value itself.
    EXPECT_EQ(b.Whole(&TWaterBalance::EvapSoilSurface), "8.2");
    const TNutrients& n = d.NutrientsList.at(0).Object;
    EXPECT_EQ(n.HarvestIndex[1], "SanJavier_wheat0");
    EXPECT_EQ(n.Whole(&TNutrients::HarvestIndex, 1), "SanJavier_wheat01");
    EXPECT_EQ(n.Whole(&TNutrients::HarvestIndex, 2), "151");
    EXPECT_EQ(n.Whole(&TNutrients::Ratio, 1), "140");
}

// Runs whose names differ only after 16 characters have nutrient blocks of their own.
TEST_F(DetailedOutputTest, NutrientBlocksOfRunsAlikeInTheirFirst16Characters)
{
    const TRunOutput& d = Read(fixture::Run(Pot("SanJavier_wheat01")) + fixture::Run(Pot("SanJavier_wheat02")) +
                               fixture::Nutrients(100) + fixture::Nutrients(200));
    // The names differ only in their 17th character, yet each run gets its own nutrient entry.
    ASSERT_EQ(d.NutrientsList.size(), 2u);
    EXPECT_EQ(d.NutrientsList.at(0).Object.LongRunName, "SanJavier_wheat01");
    EXPECT_EQ(d.NutrientsList.at(1).Object.LongRunName, "SanJavier_wheat02");
    // The second block is Nutrients(200), whose leaves are 200 + 10 = 210, so blocks pair with
    // runs in file order.
    EXPECT_EQ(d.NutrientsList.at(1).Object.Whole(&TNutrients::Leaves, 1), "210");
}

TEST_F(DetailedOutputTest, RowOfMoreThan25WordsKeepsTheFirst25)
{
    std::string row;
    // 40 words, "1" to "40", in one row used for both the day table and the summary.
    for (int k = 1; k <= 40; ++k) row += std::to_string(k) + " ";
    TRunSpec r = Pot("R1");
    r.days = {row};
    r.summary = row;
    const TRunOutput& d = Read(fixture::Run(r));
    const TPotentialOutput& p = d.PotentialList.at(0).Object;
    const auto days = Values(p.Days.at(0).Object);
    ASSERT_EQ(days.size(), 25u);
    // The 25th word is padded to 8 like any day value.
    EXPECT_EQ(days[24], "      25");
    EXPECT_EQ(Values(p.Summary).size(), 25u);
}

TEST_F(DetailedOutputTest, TableThatEndsTheFileHasNoSummary)
{
    // The table runs to the end of the file, so no line follows that could be read as a summary.
    std::string text = fixture::Header(Pot("R1")) + fixture::Lines({"  YEAR DAY", "280 1990 1.0", "281 1990 2.0"});
    const TRunOutput& d = Read(text);
    const TPotentialOutput& p = d.PotentialList.at(0).Object;
    EXPECT_EQ(p.Days.size(), 2u);
    EXPECT_TRUE(Values(p.Summary).empty());
}

// With groundwater, W7 takes word 4 and R4 gives capillary rise and percolation; without,
// W7 takes word 5 and capillary rise is "0.0".
struct TBalanceCase {
    bool groundwater;
    const char* lost;
    const char* capillary;
    const char* percolation;
    friend void PrintTo(const TBalanceCase& c, std::ostream* os) { *os << (c.groundwater ? "groundwater" : "free"); }
};

class BalanceLayoutTest : public DetailedOutputTest, public ::testing::WithParamInterface<TBalanceCase> {};

TEST_P(BalanceLayoutTest, Values)
{
    const TBalanceCase& c = GetParam();
    const TRunOutput& d = Read(fixture::Run(Pot("R1")) + fixture::Run(Water("R1", c.groundwater)));
    EXPECT_EQ(d.HasGroundwater, c.groundwater);
    ASSERT_EQ(d.BalanceList.size(), 1u);
    const TWaterBalance& b = d.BalanceList[0].Object;
    EXPECT_EQ(b.RunName, "R1");
    EXPECT_EQ(b.RunYear, "1990");
    EXPECT_EQ(b.RainYear, "1990");
    EXPECT_EQ(b.Title, "WATER BALANCE WHOLE SYSTEM  (1 dimens. column; cm)");
    EXPECT_EQ(b.InitMaxRootZone, "25.3");
    EXPECT_EQ(b.FinalMaxRootZone, "12.1");
    EXPECT_EQ(b.Change1, "-13.2");
    EXPECT_EQ(b.InitSurfStorage, "0.1");
    EXPECT_EQ(b.FinalSurfStorage, "0.2");
    EXPECT_EQ(b.Change2, "0.1");
    EXPECT_EQ(b.Irrigation, "0.0");
    EXPECT_EQ(b.EvapWaterSurface, "0.3");
    EXPECT_EQ(b.Rainfall, "30.5");
    EXPECT_EQ(b.EvapSoilSurface, "8.2");
    EXPECT_EQ(b.Transpiration, "20.1");
    EXPECT_EQ(b.ToAtmos, "28.6");
    EXPECT_EQ(b.SurfaceRunoff, "0.4");
    EXPECT_EQ(b.LostToDeepSoil, c.lost);
    EXPECT_EQ(b.TotalInitIn, "55.8");
    EXPECT_EQ(b.TotalFinalOut, "55.7");
    EXPECT_EQ(b.CheckSum1, "0.1");
    EXPECT_EQ(b.InitialWaterStock, "10.2");
    EXPECT_EQ(b.FinalWaterStock, "8.1");
    EXPECT_EQ(b.Infiltration, "25.0");
    EXPECT_EQ(b.EvapSoilSurfaceRoot, "8.3");
    EXPECT_EQ(b.AddedByRootGrowth, "3.1");
    EXPECT_EQ(b.TranspirationRoot, "20.2");
    EXPECT_EQ(b.CapillaryRise, c.capillary);
    EXPECT_EQ(b.Perculation, c.percolation);
    EXPECT_EQ(b.TotalInitInRoot, "38.3");
    EXPECT_EQ(b.FinalOut, "38.4");
    EXPECT_EQ(b.Checksum2, "-0.1");
}

// With groundwater, the lost-to-deep-soil value is 1.2, capillary rise 2.0 and percolation 1.0;
// with free drainage they are 1.3, "0.0" and 1.1.
INSTANTIATE_TEST_SUITE_P(Layouts, BalanceLayoutTest,
                         ::testing::Values(TBalanceCase{true, "1.2", "2.0", "1.0"},
                                           TBalanceCase{false, "1.3", "0.0", "1.1"}),
                         [](const auto& info) { return info.param.groundwater ? "Groundwater" : "FreeDrainage"; });

// The presence flags describe the whole file.
struct TPresenceCase {
    const char* what;
    bool water, balance, rootZone, groundwater, nutrients;
    bool hasWaterLimited, hasWaterBalance, hasRootZone, hasGroundwater, hasNutrients;
    friend void PrintTo(const TPresenceCase& c, std::ostream* os) { *os << c.what; }
};

class PresenceTest : public DetailedOutputTest, public ::testing::WithParamInterface<TPresenceCase> {};

TEST_P(PresenceTest, Flags)
{
    const TPresenceCase& c = GetParam();
    std::string text = fixture::Run(Pot("R1"));
    if (c.water) {
        TRunSpec w = Water("R1", c.groundwater);
        w.balance = c.balance;
        w.rootZone = c.rootZone;
        text += fixture::Run(w);
    }
    if (c.nutrients) text += fixture::Nutrients(100);
    const TRunOutput& d = Read(text);
    EXPECT_EQ(d.HasWaterLimited, c.hasWaterLimited);
    EXPECT_EQ(d.HasWaterBalance, c.hasWaterBalance);
    EXPECT_EQ(d.HasRootZone, c.hasRootZone);
    EXPECT_EQ(d.HasGroundwater, c.hasGroundwater);
    EXPECT_EQ(d.HasNutrients, c.hasNutrients);
    // A balance entry exists when either the whole-system or the root-zone block is there.
    EXPECT_EQ(d.BalanceList.size(), c.hasWaterBalance || c.hasRootZone ? 1u : 0u);
}

// The root-zone and nutrient searches share one scan of the file; each still sees only the
// lines its own search would: capillary rise counts after the first root zone only, and
// nutrients anywhere, also before the first run.
TEST_F(DetailedOutputTest, PresenceSearchesSharingAScanKeepTheirOwnStarts)
{
    struct TCase {
        const char* what;
        std::string text;
        bool groundwater, nutrients;
    };
    const TCase cases[] = {
        {"NutrientsFirst", fixture::Nutrients(100) + fixture::Run(Pot("R1")) + fixture::Run(Water("R1", true)), true, true},
        {"CapillaryBeforeTheRootZone",
         fixture::Lines({"capillary rise 1.0", ""}) + fixture::Run(Pot("R1")) + fixture::Run(Water("R1", false)), false, false},
        {"CapillaryAndNutrientsAfterTheLastRun",
         fixture::Run(Water("R1", false)) + fixture::Lines({"", "  capillary rise 2.0"}) + fixture::Nutrients(7), true, true},
    };
    for (const TCase& c : cases) {
        const TRunOutput& d = Read(c.text);
        EXPECT_TRUE(d.HasRootZone) << c.what;
        EXPECT_EQ(d.HasGroundwater, c.groundwater) << c.what;
        EXPECT_EQ(d.HasNutrients, c.nutrients) << c.what;
    }
}

// Large files have the presence passes that cross them read beside the runs, on a second
// reader; what is read must be what reading one pass after the other gives. The fixture's
// water-limited tables have names of neither layout, so their balances wait for the flag.
TEST_F(DetailedOutputTest, PresenceScanBesideTheRunsReadsTheSame)
{
    // Restores the shared threshold on every exit, including an ASSERT that returns from the test
    // early.
    struct TThreshold {
        std::uint64_t saved = TRunOutput::ScanBesideFromBytes;
        ~TThreshold() { TRunOutput::ScanBesideFromBytes = saved; }
    } restore;
    const std::string texts[] = {
        fixture::Run(Pot("R1")) + fixture::Run(Water("R1", true)) + fixture::Run(Water("R2", true)) + fixture::Nutrients(100),
        fixture::Run(Water("R1", false)) + fixture::Lines({"", "  capillary rise 2.0"}) + fixture::Nutrients(7),
        fixture::Run(Water("R1", false)) + fixture::Run(Water("R2", false)),
        fixture::Run(Pot("R1")) + fixture::Nutrients(5),
    };
    for (const std::string& text : texts) {
        // UINT64_MAX keeps the scan from moving to the second reader; 0 moves it for any size.
        TRunOutput::ScanBesideFromBytes = UINT64_MAX;
        // The copy is needed because Read returns out.Data, which the second read overwrites.
        const TRunOutput inTurn = Read(text);
        TRunOutput::ScanBesideFromBytes = 0;
        const TRunOutput& beside = Read(text);
        EXPECT_EQ(beside.HasGroundwater, inTurn.HasGroundwater);
        EXPECT_EQ(beside.HasRootZone, inTurn.HasRootZone);
        EXPECT_EQ(beside.HasNutrients, inTurn.HasNutrients);
        ASSERT_EQ(beside.BalanceList.size(), inTurn.BalanceList.size());
        for (std::size_t i = 0; i < inTurn.BalanceList.size(); ++i) {
            EXPECT_EQ(beside.BalanceList[i].Object.LostToDeepSoil, inTurn.BalanceList[i].Object.LostToDeepSoil) << i;
            EXPECT_EQ(beside.BalanceList[i].Object.CapillaryRise, inTurn.BalanceList[i].Object.CapillaryRise) << i;
        }
        ASSERT_EQ(beside.NutrientsList.size(), inTurn.NutrientsList.size());
        for (std::size_t i = 0; i < inTurn.NutrientsList.size(); ++i)
            EXPECT_EQ(beside.NutrientsList[i].Object.bas[1], inTurn.NutrientsList[i].Object.bas[1]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresenceTest,
    ::testing::Values(
        TPresenceCase{"PotentialOnly", false, false, false, false, false, false, false, false, false, false},
        TPresenceCase{"PotentialAndNutrients", false, false, false, false, true, false, false, false, false, true},
        TPresenceCase{"WaterWithoutBalance", true, false, false, false, false, true, false, false, false, false},
        TPresenceCase{"WholeSystemOnly", true, true, false, false, false, true, true, false, false, false},
        // Without a root-zone block the groundwater flag comes from the whole-system block.
        TPresenceCase{"WholeSystemOnlyGroundwater", true, true, false, true, false, true, true, false, true, false},
        TPresenceCase{"RootZoneOnly", true, false, true, false, false, true, false, true, false, false},
        TPresenceCase{"RootZoneOnlyGroundwater", true, false, true, true, false, true, false, true, true, false},
        TPresenceCase{"Everything", true, true, true, true, true, true, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DetailedOutputTest, RootZoneWithoutWholeSystemLeavesWholeSystemFieldsEmpty)
{
    // Balance off and root zone on, as the fixture defaults leave it: only the root-zone block is
    // written.
    TRunSpec w = Water("R1");
    w.balance = false;
    const TRunOutput& d = Read(fixture::Run(w));
    ASSERT_EQ(d.BalanceList.size(), 1u);
    const TWaterBalance& b = d.BalanceList[0].Object;
    EXPECT_TRUE(b.Title.empty());
    EXPECT_TRUE(b.InitMaxRootZone.empty());
    EXPECT_TRUE(b.CheckSum1.empty());
    EXPECT_EQ(b.InitialWaterStock, "10.2");
    EXPECT_EQ(b.Checksum2, "-0.1");
}

TEST_F(DetailedOutputTest, BalanceCutShortByTheEndOfTheFileKeepsEmptyValues)
{
    // The file ends after the second balance line of the whole-system block.
    std::string text = fixture::Header(Water("R1")) + fixture::Table(Water("R1")) +
                       fixture::Lines({"WATER BALANCE WHOLE SYSTEM", "init max root zone: 25.3 final max root zone: 12.1 change: -13.2",
                                       "init surf storage: 0.1 final surf storage: 0.2 change: 0.1"});
    const TRunOutput& d = Read(text);
    ASSERT_EQ(d.BalanceList.size(), 1u);
    const TWaterBalance& b = d.BalanceList[0].Object;
    EXPECT_EQ(b.Change1, "-13.2");
    EXPECT_EQ(b.Change2, "0.1");
    // Not the words of the file's last line over again.
    EXPECT_TRUE(b.Irrigation.empty());
    EXPECT_TRUE(b.TotalInitIn.empty());
}

TEST_F(DetailedOutputTest, NutrientBlocksBelongToDistinctPotentialRunNames)
{
    // "r1" differs from "R1" only in case: one nutrient entry between them, under "R1".
    std::string text = fixture::Run(Pot("R1")) + fixture::Run(Pot("r1")) + fixture::Run(Pot("R2")) +
                       fixture::Run(Water("R1")) + fixture::Nutrients(100) + fixture::Nutrients(200) +
                       fixture::Nutrients(300);
    const TRunOutput& d = Read(text);
    ASSERT_TRUE(d.HasNutrients);
    EXPECT_EQ(Keys(d.NutrientsList), (std::vector<std::string>{"R1", "R2"}));
    const TNutrients& n1 = d.NutrientsList[0].Object;
    EXPECT_EQ(n1.RunName, "R1");
    EXPECT_EQ(n1.bas[1], "Nbas = 100");
    EXPECT_EQ(n1.bas[2], " Pbas = 101");  // comma fields keep their blanks
    EXPECT_EQ(n1.rec[3], " Krec = 105");
    EXPECT_EQ(n1.Leaves[1], "110");
    EXPECT_EQ(n1.Leaves[3], "112");
    EXPECT_EQ(n1.Stems[2], "121");
    EXPECT_EQ(n1.StorageOrgan[1], "130");
    EXPECT_EQ(n1.Ratio[2], "141");
    EXPECT_EQ(n1.HarvestIndex[3], "152");
    EXPECT_EQ(n1.FertilizerN[1], "160");
    EXPECT_EQ(n1.FertilizerP[2], "171");
    EXPECT_EQ(n1.FertilizerK[3], "182");
    EXPECT_EQ(d.NutrientsList[1].Object.bas[1], "Nbas = 200");
    EXPECT_EQ(d.NutrientsList[1].Object.FertilizerK[3], "282");
}

TEST_F(DetailedOutputTest, LongCommaFieldKeepsItsFirst16Characters)
{
    std::string text = fixture::Run(Pot("R1")) + fixture::Nutrients(100);
    const std::size_t at = text.find("Nbas = 100");
    // Replaces the 10 characters of "Nbas = 100" with a field of 20.
    text.replace(at, 10, "    Nbas = 12345.678");  // 20 characters
    const TRunOutput& d = Read(text);
    // Four blanks plus "Nbas = 12345" is 16 characters; the leading blanks count toward the cut.
    EXPECT_EQ(d.NutrientsList.at(0).Object.bas[1], "    Nbas = 12345");
    EXPECT_EQ(d.NutrientsList.at(0).Object.Leaves[1], "110");  // blank separation again after N2
}

TEST_F(DetailedOutputTest, RunWithoutNutrientBlockKeepsEmptyValues)
{
    // R2 has no block of its own, so its entry holds R2's name and empty values.
    const TRunOutput& d = Read(fixture::Run(Pot("R1")) + fixture::Run(Pot("R2")) + fixture::Nutrients(100));
    ASSERT_EQ(d.NutrientsList.size(), 2u);
    EXPECT_EQ(d.NutrientsList[0].Object.Leaves[1], "110");
    EXPECT_EQ(d.NutrientsList[1].Object.RunName, "R2");
    EXPECT_TRUE(d.NutrientsList[1].Object.bas[1].empty());
    EXPECT_TRUE(d.NutrientsList[1].Object.Leaves[1].empty());
}

TEST_F(DetailedOutputTest, UnknownProductionLevelEndsTheRunsButNotTheNutrients)
{
    std::string bad = fixture::Run(Pot("R2"));
    // Replacing the 9 letters of "POTENTIAL" gives "NUTRIENT- CROP", which is no known level.
    bad.replace(bad.find("POTENTIAL CROP"), 9, "NUTRIENT-");
    const TRunOutput& d =
        Read(fixture::Run(Pot("R1")) + bad + fixture::Run(Pot("R3")) + fixture::Nutrients(100));
    // Reading runs stops at the bad R2, so R3 is not listed, while the nutrient block is still
    // given to R1.
    EXPECT_EQ(Keys(d.PotentialList), (std::vector<std::string>{"R1"}));
    EXPECT_EQ(Keys(d.NutrientsList), (std::vector<std::string>{"R1"}));
}

TEST_F(DetailedOutputTest, MissingFileRaisesAndKeepsThePreviousContents)
{
    Read(fixture::Run(Pot("R1")));
    const std::string first = out.FileName;
    const std::string missing = dir.str() + "none.out";
    try {
        out.ReadOutputFile(missing);
        FAIL() << "no exception";
    } catch (const ESmError& e) {
        // The message is the fixed text followed by the path asked for.
        EXPECT_STREQ(e.what(), ("Error reading outputfile: " + missing).c_str());
    }
    // A failed read leaves the earlier data and file name as they were.
    EXPECT_EQ(out.Data.PotentialList.size(), 1u);
    EXPECT_EQ(out.FileName, first);
    EXPECT_THROW(out.ReadOutputFile(dir.str()), ESmError);  // a folder is no file
    // Errors are raised as exceptions; no dialog is shown.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DetailedOutputTest, NameIsFoundWhateverItsCase)
{
    dir.Write("smx.out", fixture::Run(Pot("R1")));
    // The file on disk is "smx.out", and it is asked for as "SMX.OUT".
    EXPECT_TRUE(out.ReadOutputFile(dir.str() + "SMX.OUT"));
    EXPECT_EQ(out.Data.PotentialList.size(), 1u);
}

TEST_F(DetailedOutputTest, SecondReadReplacesTheFirst)
{
    Read(fixture::Run(Pot("R1")) + fixture::Run(Water("R1")) + fixture::Nutrients(1));
    // The second file holds a potential run only, so everything from the first read must be gone.
    const TRunOutput& d = Read(fixture::Run(Pot("R9")), "other.out");
    EXPECT_EQ(Keys(d.PotentialList), (std::vector<std::string>{"R9"}));
    EXPECT_TRUE(d.WaterList.empty());
    EXPECT_TRUE(d.BalanceList.empty());
    EXPECT_TRUE(d.NutrientsList.empty());
    EXPECT_FALSE(d.HasWaterLimited);
}

TEST_F(DetailedOutputTest, LineEndsDoNotMatter)
{
    const std::string crlf = fixture::Run(Pot("R1")) + fixture::Run(Water("R1", true)) + fixture::Nutrients(5);
    std::string lf;
    // Drops every CR, which turns the CRLF line ends into LF.
    for (char c : crlf)
        if (c != '\r') lf += c;
    const TRunOutput& a = Read(crlf, "a.out");
    const auto days = Values(a.WaterList.at(0).Object.Days.at(1).Object);
    const auto lost = a.BalanceList.at(0).Object.LostToDeepSoil.str();
    const auto bas = a.NutrientsList.at(0).Object.bas[3].str();
    const TRunOutput& b = Read(lf, "b.out");
    EXPECT_EQ(Values(b.WaterList.at(0).Object.Days.at(1).Object), days);
    EXPECT_EQ(b.BalanceList.at(0).Object.LostToDeepSoil, lost);
    EXPECT_EQ(b.NutrientsList.at(0).Object.bas[3], bas);
    // Nutrients(5) puts Kbas at 5 + 2 = 7; the field keeps its leading blank.
    EXPECT_EQ(bas, " Kbas = 7");
}

TEST_F(DetailedOutputTest, EmptyAndWordlessFilesHaveNoRuns)
{
    for (const std::string& text : {std::string(), std::string("\r\n\r\n   \r\n"), std::string("RUNNAM"),
                                   std::string(300, 'x'), std::string("\0\0\n\0", 4)}) {
        const TRunOutput& d = Read(text);
        EXPECT_TRUE(d.PotentialList.empty());
        EXPECT_TRUE(d.WaterList.empty());
        EXPECT_FALSE(d.HasWaterLimited);
        EXPECT_FALSE(d.HasNutrients);
    }
}

// Every prefix of a full file, cut at any line, reads without fault and finds no more than the
// whole file has; the runs that are complete are found whole.
TEST_F(DetailedOutputTest, TruncatedFilesReadWhatIsThere)
{
    const std::string full = fixture::Run(Pot("R1")) + fixture::Run(Water("R1", true)) + fixture::Run(Pot("R2")) +
                             fixture::Run(Water("R2", true)) + fixture::Nutrients(100) + fixture::Nutrients(200);
    const std::string firstRunEnd = fixture::Run(Pot("R1"));
    // Cuts at 0 and at the full length, after every line end, and 4 characters before each line
    // end.
    std::vector<std::size_t> cuts{0, full.size()};
    for (std::size_t i = 0; i < full.size(); ++i)
        if (full[i] == '\n') {
            cuts.push_back(i + 1);
            // i >= 4 keeps i - 4 from wrapping around below zero.
            if (i >= 4) cuts.push_back(i - 4);  // within a line
        }
    for (const std::size_t cut : cuts) {
        const std::string text = full.substr(0, cut);
        const TRunOutput& d = Read(text);
        EXPECT_LE(d.PotentialList.size(), 2u) << cut;
        EXPECT_LE(d.WaterList.size(), 2u) << cut;
        EXPECT_LE(d.BalanceList.size(), 2u) << cut;
        EXPECT_LE(d.NutrientsList.size(), 2u) << cut;
        // Once the cut lies past the first potential run's text, that run must have both of its
        // fixture day rows and all 3 summary words.
        if (cut > firstRunEnd.size()) {
            ASSERT_FALSE(d.PotentialList.empty()) << cut;
            EXPECT_EQ(d.PotentialList[0].Object.Days.size(), 2u) << cut;
            EXPECT_EQ(Values(d.PotentialList[0].Object.Summary).size(), 3u) << cut;
        }
    }
}
