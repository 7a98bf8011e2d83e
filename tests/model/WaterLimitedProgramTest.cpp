// The program on the sample sessions with water-limited and nutrient-limited production: its
// files as the control centre's readers take them, the closure of every water balance, the
// counting of years and reruns, the plausibility of the yields, and the independence of the
// files from the number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <sstream>

#include "output/DetailedOutput.h"
#include "output/SummaryOutput.h"
#include "tests/model/Workspace.h"
#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"
#include "tests/support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

double Num(const Str16& s) { return StrToFloatOrZero(s.str()); }

int CountValues(const TOutputLine& l)
{
    int n = 0;
    while (n < 25 && !l.Value[n + 1].empty())
        ++n;
    return n;
}

// The column names of every water-limited table header of a detailed output file.
std::vector<std::vector<std::string>> WaterTableHeads(const std::string& file)
{
    std::vector<std::vector<std::string>> heads;
    TDxTextFile f(file);
    while (f.SkipUntil({"WATER", "LIMITED"})) {
        for (int k = 0; k < 5; ++k)
            f.NextLine();  // rule, two info lines, blank, header
        heads.push_back(f.Line().WordList());
    }
    return heads;
}

struct TSessionCase {
    const char* session;
    int runs, seasons;  // seasons of all runs
    bool groundwater, wholeSystem, rootZone, nutrients;
};

const TSessionCase Sessions[] = {
    {"", 1, 20, false, true, false, false},         // working session: De Bilt winter wheat, IBAL 1
    {"DBCROP", 5, 100, false, true, false, false},  // five crops as reruns
    {"SEVMZ", 1, 20, false, true, true, true},      // Sevilla grain maize, IBAL 3, nutrients
    {"DBGW", 1, 10, true, true, true, false},       // groundwater and drains, oxygen shortage
    {"DBMON", 1, 10, false, true, false, false},    // monthly weather, generated rain
    {"SJBEET", 3, 30, false, false, true, true},    // climate averages, rain file, soils as reruns, IBAL 2
};

}  // namespace

// Every sample session runs; the detailed output has a water-limited run beside every
// potential run, the tables have the columns the windows head them with, every balance closes
// and water-limited production never exceeds potential production.
TEST(WaterLimitedProgram, EverySampleSessionRunsAndEveryBalanceCloses)
{
    const std::vector<std::string> withGw = {"YEAR", "DAY",  "WLV", "WST", "WSO", "LAI", "RD", "RAIN",
                                             "TRA",  "EVAP", "SM",  "SS",  "ZT",  "wet", "dry"};
    const std::vector<std::string> withoutGw = {"YEAR", "DAY",   "WLV",   "WST",  "WSO", "TAGP", "LAI", "RD",
                                                "SM",   "RESRV", "AVAIL", "RAIN", "TRA", "EVA",  "wet", "dry"};
    for (const TSessionCase& c : Sessions) {
        SCOPED_TRACE(c.session);
        TTempDir dir;
        StageWorkspace(dir, c.session);
        std::string log;
        const auto s = RunStaged(dir, 0, &log);
        EXPECT_EQ(s.Runs, c.runs);
        EXPECT_EQ(s.Seasons, c.seasons);
        EXPECT_EQ(log.find("ERROR"), std::string::npos);

        TDetailedOutput out;
        out.ReadOutputFile(OutputFile(dir));
        const TRunOutput& d = out.Data;
        EXPECT_TRUE(d.HasWaterLimited);
        EXPECT_EQ(d.HasGroundwater, c.groundwater);
        EXPECT_EQ(d.HasWaterBalance, c.wholeSystem);
        EXPECT_EQ(d.HasRootZone, c.rootZone);
        EXPECT_EQ(d.HasNutrients, c.nutrients);
        ASSERT_EQ(d.PotentialList.size(), static_cast<std::size_t>(c.seasons));
        ASSERT_EQ(d.WaterList.size(), static_cast<std::size_t>(c.seasons));
        ASSERT_EQ(d.BalanceList.size(), static_cast<std::size_t>(c.seasons));

        for (const auto& head : WaterTableHeads(OutputFile(dir)))
            EXPECT_EQ(head, c.groundwater ? withGw : withoutGw);
        for (std::size_t i = 0; i < d.WaterList.size(); ++i) {
            const auto& p = d.PotentialList[i].Object;
            const auto& w = d.WaterList[i].Object;
            EXPECT_EQ(w.Header.RunName, p.Header.RunName);
            EXPECT_EQ(w.Header.RunYear, p.Header.RunYear);
            EXPECT_EQ(w.Header.SowingDate, p.Header.SowingDate);
            EXPECT_EQ(w.Header.EmergenceDate, p.Header.EmergenceDate);
            EXPECT_EQ(w.Header.StartDay, p.Header.StartDay);
            ASSERT_FALSE(w.Days.empty());
            for (const auto& row : w.Days)
                EXPECT_EQ(CountValues(row.Object), c.groundwater ? 15 : 16);
            EXPECT_EQ(CountValues(w.Summary), 13);  // HALT ANTH TWRT TWLV TWST TWSO TAGP HINDEX TRC GASST MREST wet dry
            EXPECT_EQ(w.Summary.Value[1], p.Summary.Value[1]);  // same end of the season
            EXPECT_LE(Num(w.Summary.Value[6]), Num(p.Summary.Value[6]) + 0.5) << "TWSO above potential";
            EXPECT_LE(Num(w.Summary.Value[7]), Num(p.Summary.Value[7]) + 0.5) << "TAGP above potential";
            EXPECT_FALSE(w.Info[1].empty());
            EXPECT_FALSE(w.Info[2].empty());
            EXPECT_FALSE(w.Info[3].empty());
        }
        for (const auto& e : d.BalanceList) {
            const TWaterBalance& b = e.Object;
            if (c.wholeSystem) {
                ASSERT_FALSE(b.CheckSum1.empty());
                EXPECT_LT(std::fabs(Num(b.CheckSum1)), 0.1);
                EXPECT_NEAR(Num(b.TotalInitIn), Num(b.TotalFinalOut), 0.1);
                EXPECT_NEAR(Num(b.ToAtmos), Num(b.EvapWaterSurface) + Num(b.EvapSoilSurface) + Num(b.Transpiration),
                            0.02);
                EXPECT_GT(Num(b.Rainfall), 0.0);
            }
            if (c.rootZone) {
                ASSERT_FALSE(b.Checksum2.empty());
                EXPECT_LT(std::fabs(Num(b.Checksum2)), 0.1);
                EXPECT_NEAR(Num(b.TotalInitInRoot), Num(b.FinalOut), 0.1);
                if (!c.groundwater) {
                    EXPECT_EQ(b.CapillaryRise, "0.0");
                }
            }
        }
        if (c.nutrients) {
            ASSERT_EQ(d.NutrientsList.size(), static_cast<std::size_t>(c.runs));
            for (const auto& e : d.NutrientsList) {
                const TNutrients& n = e.Object;
                EXPECT_EQ(n.bas[1].str().substr(0, 6), "Nbas =");
                EXPECT_EQ(TrimBlanks(n.rec[3].str()).substr(0, 6), "Krec =");
                // Nutrient-limited at most water-limited, at most potential; no fertiliser in
                // the nutrient-limited column; more fertiliser for the potential than for the
                // water-limited yield.
                EXPECT_LE(Num(n.StorageOrgan[2]), Num(n.StorageOrgan[3]) + 0.5);
                EXPECT_LE(Num(n.StorageOrgan[3]), Num(n.StorageOrgan[1]) + 0.5);
                EXPECT_EQ(n.FertilizerN[2], "0");
                EXPECT_GE(Num(n.FertilizerN[1]), Num(n.FertilizerN[3]));
                EXPECT_GE(Num(n.FertilizerK[1]), Num(n.FertilizerK[3]));
            }
        }
    }
}

// Years are counted as the control centre counts them: monthly weather of 5 years with 10
// runs of generated rain gives 10 seasons cycling through the weather years; climate averages
// with 10 years of a rain file give 10 seasons of one weather year and consecutive rain
// years, per rerun, in rerun order.
TEST(WaterLimitedProgram, YearsAndRerunsAreCounted)
{
    {
        TTempDir dir;
        StageWorkspace(dir, "DBMON");
        RunStaged(dir);
        TDetailedOutput out;
        out.ReadOutputFile(OutputFile(dir));
        std::vector<std::string> years;
        for (const auto& e : out.Data.WaterList)
            years.push_back(e.Object.Header.RunYear.str());
        const std::vector<std::string> expect = {"2001", "2002", "2003", "2004", "2005",
                                                 "2001", "2002", "2003", "2004", "2005"};
        EXPECT_EQ(years, expect);
    }
    {
        // Daily weather of 4 years with 2 years of a rain file: 4 seasons, the rain years cycle.
        TTempDir dir;
        StageWorkspace(dir);
        std::string t = dir.Read("runio/SMXTI.TIM");
        for (auto [from, to] : {std::pair{"INYEAR  = 20", "INYEAR  = 4"},
                                {"IRNDAT  = 3", "IRNDAT  = 2"},
                                {"RAFILE  = '<none>'", "RAFILE  = 'DEBILT.RAI'"},
                                {"ISYRR   = -999", "ISYRR   = 2005"},
                                {"INYRG   = 1", "INYRG   = 2"}})
            t.replace(t.find(from), std::string(from).size(), to);
        dir.Write("runio/SMXTI.TIM", t);
        RunStaged(dir);
        TDetailedOutput out;
        out.ReadOutputFile(OutputFile(dir));
        std::vector<std::string> years;
        for (const auto& e : out.Data.WaterList)
            years.push_back(e.Object.Header.RunYear.str() + "/" + e.Object.Header.RainYear.str());
        const std::vector<std::string> expect = {"2000/2005", "2001/2006", "2002/2005", "2003/2006"};
        EXPECT_EQ(years, expect);
    }
    TTempDir dir;
    StageWorkspace(dir, "SJBEET");
    RunStaged(dir);
    TDetailedOutput out;
    out.ReadOutputFile(OutputFile(dir));
    const auto& w = out.Data.WaterList;
    ASSERT_EQ(w.size(), 30u);
    const char* names[] = {"SAND", "LOAM", "CLAY"};
    for (std::size_t i = 0; i < w.size(); ++i) {
        const THeader& h = w[i].Object.Header;
        EXPECT_EQ(h.RunName, names[i / 10]);
        EXPECT_EQ(h.RainYear, std::to_string(1991 + i % 10));
        EXPECT_NE(h.SoilFile.find(std::string(names[i / 10]) + ".SOL"), std::string::npos) << h.SoilFile;
        EXPECT_NE(h.RainName.find("San Javier"), std::string::npos);
    }
}

// The summary files as the summary window reads them: one entry per run with its years and
// means; the header on the first run only; the statistics rows after "**PS".
TEST(WaterLimitedProgram, SummaryFilesAsTheSummaryReaderTakesThem)
{
    TTempDir dir;
    StageWorkspace(dir, "DBCROP");
    const auto s = RunStaged(dir);
    EXPECT_EQ(s.SummaryFiles.size(), 3u);
    TSummaryOutput sum;
    sum.ReadOutputFiles(OutputFile(dir));
    const char* names[] = {"BARLEY", "MAIZE", "POTATO", "BEET", "WHEAT"};
    ASSERT_EQ(sum.PotentialOutputList.size(), 5u);
    ASSERT_EQ(sum.WaterLimitedOutputList.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        for (const TPotentialOutputSum* r :
             {static_cast<const TPotentialOutputSum*>(&sum.PotentialOutputList[k].Object),
              static_cast<const TPotentialOutputSum*>(&sum.WaterLimitedOutputList[k].Object)}) {
            EXPECT_EQ(r->RunName, names[k]);
            ASSERT_EQ(r->Years.size(), 20u);
            EXPECT_EQ(r->Years.front().Key, k == 4 ? "2000" : "2001");
            EXPECT_EQ(TrimBlanks(r->Years.front().Object.Value[2].str()), names[k]);
            EXPECT_EQ(k == 0, !r->CropName.empty());
            EXPECT_EQ(k == 0, !r->Groundwater.empty());
        }
        const auto& p = sum.PotentialOutputList[k].Object;
        const auto& w = sum.WaterLimitedOutputList[k].Object;
        EXPECT_EQ(CountValues(p.Years.front().Object), 22);  // YR .. EVSOL
        EXPECT_EQ(CountValues(w.Years.front().Object), 21);  // YEAR .. RAGP
        EXPECT_EQ(TrimBlanks(p.Years.front().Object.Value[5].str()), "-->");
        for (int m = 1; m <= 3; ++m) {
            EXPECT_EQ(CountValues(p.Summary[m]), 10);  // DUR .. EVSOL
            EXPECT_EQ(CountValues(w.Summary[m]), 15);  // DUR .. RAGP
        }
        // The means are those of the year rows: TWSO is value 14 of a potential row and
        // value 4 of the means; RYLD value 20 of a water-limited row and 14 of the means.
        double twso = 0, ryld = 0;
        for (const auto& y : p.Years)
            twso += Num(y.Object.Value[14]) / 20;
        for (const auto& y : w.Years)
            ryld += Num(y.Object.Value[20]) / 20;
        EXPECT_NEAR(Num(p.Summary[1].Value[4]), twso, 1.0);
        EXPECT_NEAR(Num(w.Summary[1].Value[14]), ryld, 0.01);
    }
    EXPECT_EQ(sum.PotentialOutputList[0].Object.CropName, "Spring barley, Netherlands");

    // Statistics: a row per run and production level; LAIM and HINDEX are values 13 and 14.
    const auto& rows = sum.Summary.Years;
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TOutputLine& v = rows[i].Object;
        EXPECT_EQ(rows[i].Key, i % 2 == 0 ? "1" : "2");
        EXPECT_EQ(TrimBlanks(v.Value[2].str()), names[i / 2]);
        EXPECT_EQ(CountValues(v), 18);
        const auto& wy = sum.WaterLimitedOutputList[i / 2].Object;
        const auto& py = sum.PotentialOutputList[i / 2].Object;
        EXPECT_NEAR(Num(v.Value[9]), Num((i % 2 ? wy : py).Summary[1].Value[4]), 1.0);     // TWSO
        EXPECT_NEAR(Num(v.Value[13]), Num((i % 2 ? wy : py).Summary[1].Value[6]), 0.011);  // LAIM
        EXPECT_NEAR(Num(v.Value[14]), Num((i % 2 ? wy : py).Summary[1].Value[7]), 0.002);  // HINDEX
    }
}

// Rain-fed grain maize at Sevilla yields far below its potential; rain-fed winter wheat at De
// Bilt comes close to its potential in most years.
TEST(WaterLimitedProgram, RainFedYieldsArePlausible)
{
    auto relativeYields = [](const char* session) {
        TTempDir dir;
        StageWorkspace(dir, session);
        RunStaged(dir);
        TSummaryOutput sum;
        sum.ReadOutputFiles(OutputFile(dir));
        std::vector<double> ryld;
        if (sum.WaterLimitedOutputList.empty()) return ryld;
        for (const auto& y : sum.WaterLimitedOutputList[0].Object.Years)
            ryld.push_back(Num(y.Object.Value[20]));
        return ryld;
    };
    const auto sevilla = relativeYields("SEVMZ");
    ASSERT_EQ(sevilla.size(), 20u);
    double mean = 0;
    for (double r : sevilla)
        mean += r / sevilla.size();
    EXPECT_LT(mean, 0.4);
    RecordProperty("SevillaMaizeRelativeYield", static_cast<int>(std::lround(100 * mean)));

    const auto debilt = relativeYields("");
    ASSERT_EQ(debilt.size(), 20u);
    int close = 0;
    for (double r : debilt)
        close += r >= 0.85 ? 1 : 0;
    EXPECT_GE(close, 15);
    for (double r : debilt)
        EXPECT_LE(r, 1.0);
}

// The files do not depend on the number of threads: the seasons are independent and are
// put together in run and year order.
TEST(WaterLimitedProgram, FilesAreTheSameWhateverTheNumberOfThreads)
{
    TTempDir dir;
    StageWorkspace(dir, "SJBEET");  // three reruns of ten years, all three summary files
    std::map<unsigned, std::vector<std::string>> files;
    for (unsigned threads : {1u, 2u, 3u, 8u, 0u}) {
        std::string log;
        RunStaged(dir, threads, &log);
        for (const char* ext : {"OUT", "PPS", "WPS", "SUM"}) {
            ASSERT_TRUE(fs::exists(OutputFile(dir, ext))) << ext;
            files[threads].push_back(dir.Read(std::string("output/SMX.") + ext));
            fs::remove(OutputFile(dir, ext));
        }
        log.erase(log.rfind(" on "));  // the thread count itself
        files[threads].push_back(log);
    }
    EXPECT_TRUE(files[1] == files[2]);
    EXPECT_TRUE(files[1] == files[3]);
    EXPECT_TRUE(files[1] == files[8]);
    EXPECT_TRUE(files[1] == files[0]);
}

// The failure reported is the first in run and year order, whatever the threads did: with
// 25 winter wheat seasons from 2000 the weather of 2022 is the first that is missing.
TEST(WaterLimitedProgram, FirstFailureInOrderWhateverTheNumberOfThreads)
{
    TTempDir dir;
    StageWorkspace(dir);
    std::string t = dir.Read("runio/SMXTI.TIM");
    t.replace(t.find("INYEAR  = 20"), 12, "INYEAR  = 25");
    dir.Write("runio/SMXTI.TIM", t);
    for (unsigned threads : {1u, 2u, 4u}) {
        try {
            RunStaged(dir, threads);
            ADD_FAILURE() << "no error with " << threads << " threads";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("year 2022 is not in the weather data"), std::string::npos)
                << e.what();
        }
        EXPECT_FALSE(fs::exists(OutputFile(dir)));
    }
}

// A process bound to one core (as a scheduler's task may be) simulates on one thread.
TEST(WaterLimitedProgram, UsableCoresFollowTheProcessesCpuSet)
{
    unsigned all = 0;
    if (!BindToOneCore(all)) GTEST_SKIP() << "this system cannot bind the process to one core";
    const unsigned bound = UsableCores();
    RestoreCores();
    EXPECT_EQ(bound, 1u);
    EXPECT_EQ(UsableCores(), all);
}

// The lowest failing index stays, in whatever order the failures are recorded.
TEST(WaterLimitedProgram, KeepLowestFailureKeepsTheLowestIndex)
{
    std::atomic<std::size_t> first{100};
    KeepLowestFailure(first, 5);
    EXPECT_EQ(first.load(), 5u);
    KeepLowestFailure(first, 7);
    EXPECT_EQ(first.load(), 5u);
    KeepLowestFailure(first, 2);
    EXPECT_EQ(first.load(), 2u);
}

namespace {
// One season per rerun, each ending on day 1 of the next year: a rerun whose next year is
// not in the weather data fails while it runs.
void StageSeasonsIntoTheNextYear(TTempDir& dir, const std::string& reruns)
{
    StageWorkspace(dir);
    std::string t = dir.Read("runio/SMXTI.TIM");
    for (auto [from, to] :
         {std::pair{"INYEAR  = 20", "INYEAR  = 1"}, {"IENCHO  = 2", "IENCHO  = 1"}, {"IDAYEN  = 270", "IDAYEN  = 1"}})
        t.replace(t.find(from), std::string(from).size(), to);
    dir.Write("runio/SMXTI.TIM", t);
    std::string o = dir.Read("runio/runopt.dat");
    o.replace(o.find("IOPT2  = 2"), 10, "IOPT2  = 4");
    dir.Write("runio/runopt.dat", o);
    dir.Write("runio/SMXRR.RER", reruns);
}
}  // namespace

// Seasons are logged as they are done (the control centre follows the log): a run that fails
// later has already told the seasons before it.
TEST(WaterLimitedProgram, SeasonsAreLoggedAsTheyAreDone)
{
    TTempDir dir;
    StageSeasonsIntoTheNextYear(dir,
                                "RUNNAM='GOOD';\r\nCLFILE='DEBILT.';\r\nISYR=2000;\r\nIDSOW=2 \r\n"
                                "RUNNAM='LATE';\r\nCLFILE='DEBILT.';\r\nISYR=2021;\r\nIDSOW=2 \r\n");
    std::ostringstream log;
    TModelRunOptions o;
    o.Threads = 1;
    EXPECT_THROW(RunModel((dir.path() / "program").string(), log, o), std::exception);
    EXPECT_NE(log.str().find("Run GOOD, year 2000"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("Run LATE"), std::string::npos) << log.str();
}

// Two reruns on two threads, both failing while they run: one season reaches a missing year
// after some 360 days, the other after some 65. Whichever fails first in time, the first
// rerun's failure is reported.
TEST(WaterLimitedProgram, FirstRerunsFailureWinsWhenBothFailWhileRunning)
{
    const std::string late = "RUNNAM='LATE';\r\nCLFILE='DEBILT.';\r\nISYR=2021;\r\nIDSOW=2 \r\n";
    const std::string soon = "RUNNAM='SOON';\r\nCLFILE='SEVILLA.';\r\nISYR=2011;\r\nIDSOW=300 \r\n";
    struct Case {
        std::string reruns;
        const char* expect;
    };
    const Case cases[] = {{late + soon, "year 2022 is not in the weather data"},
                          {soon + late, "year 2012 is not in the weather data"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        TTempDir dir;
        StageSeasonsIntoTheNextYear(dir, c.reruns);
        try {
            RunStaged(dir, 2);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// The detailed output is written while the seasons are simulated, but put in place only when
// all succeeded: a failing run leaves the earlier output as it was and no partial file.
TEST(WaterLimitedProgram, AFailingRunLeavesTheEarlierOutputWhole)
{
    TTempDir dir;
    StageWorkspace(dir);
    RunStaged(dir, 2);
    const std::string before = dir.Read("output/SMX.OUT");
    std::string t = dir.Read("runio/SMXTI.TIM");
    t.replace(t.find("INYEAR  = 20"), 12, "INYEAR  = 25");
    dir.Write("runio/SMXTI.TIM", t);
    EXPECT_THROW(RunStaged(dir, 2), std::exception);
    EXPECT_EQ(dir.Read("output/SMX.OUT"), before);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path() / "output"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SMX.OUT", "SMX.PPS", "SMX.WPS"}));
}

// The nutrient blocks belong to the run names as the reader pairs them: the k-th block to the
// k-th name that differs from the earlier ones regardless of case. A rerun named "sand" after
// "SAND" gets no block, so CLAY still gets its own.
TEST(WaterLimitedProgram, NutrientBlocksFollowTheDistinctRunNames)
{
    TTempDir dir;
    StageWorkspace(dir, "SJBEET");
    std::string rr = dir.Read("runio/SMXRR.RER");
    rr.replace(rr.find("RUNNAM='LOAM'"), 13, "RUNNAM='sand'");
    dir.Write("runio/SMXRR.RER", rr);
    RunStaged(dir);
    TDetailedOutput out;
    out.ReadOutputFile(OutputFile(dir));
    ASSERT_EQ(out.Data.NutrientsList.size(), 2u);
    EXPECT_EQ(out.Data.NutrientsList[1].Key, "CLAY");
    TSummaryOutput sum;
    sum.ReadOutputFiles(OutputFile(dir));
    ASSERT_EQ(sum.WaterLimitedOutputList.size(), 3u);
    // Water-limited storage organ: the CLAY block against the CLAY means of the ".wps" file.
    EXPECT_EQ(TrimBlanks(out.Data.NutrientsList[1].Object.StorageOrgan[3].str()),
              TrimBlanks(sum.WaterLimitedOutputList[2].Object.Summary[1].Value[4].str()));
    EXPECT_EQ(TrimBlanks(out.Data.NutrientsList[0].Object.StorageOrgan[3].str()),
              TrimBlanks(sum.WaterLimitedOutputList[0].Object.Summary[1].Value[4].str()));
}
