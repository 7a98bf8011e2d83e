// The program on the sample workspace: its output as the control centre's readers take it,
// its error reports, and the plausibility of its potential yields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "model/Simulation.h"
#include "tests/model/Workspace.h"
#include "tests/support/TempDir.h"
#include "textio/DxTextFile.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"
#include "tests/support/TestPlatform.h"

namespace fs = std::filesystem;

namespace {

struct TRun {
    std::string name, year, crop, sowing, emergence;
    std::vector<std::string> summary;
    int rows = 0;
};

// Reads runs the way the detailed output reader does: by marker words and word positions.
std::vector<TRun> ReadRuns(const std::string& file)
{
    std::vector<TRun> runs;
    TDxTextFile f(file);
    while (f.SkipUntil({"RUNNAM"})) {
        TRun r;
        EXPECT_EQ(f.Line().GetWord(2), "->");
        r.name = TrimBlanks(f.Line().GetWordsFrom(3));
        EXPECT_TRUE(f.SkipUntil({"WEATHER->"}));
        f.NextLine();
        int i = 3;
        while (i <= f.Line().NoOfWords() && f.Line().GetWord(i) != "start") ++i;
        r.year = f.Line().GetWord(i + 2);
        EXPECT_EQ(r.year, f.Line().LastWord());
        f.NextLine();
        EXPECT_EQ(f.Line().GetWord(1), "RAIN");
        f.NextLine();
        r.crop = f.Line().GetWordsFrom(4);
        for (int k = 0; k < 4; ++k) f.NextLine();  // crop file, soil, soil file, start
        f.SkipBlankLines();
        const TDxLine dates = f.Line();
        f.SkipBlankLines();
        if (f.Line().GetWord(1) == "WATER") continue;  // water-limited runs: WaterLimitedProgramTest
        EXPECT_EQ(f.Line().GetWord(1), "POTENTIAL");
        r.sowing = dates.GetWord(8);
        r.emergence = dates.GetWord(12);
        f.NextLine();
        EXPECT_EQ(f.Line().WordList(), (std::vector<std::string>{"YEAR", "DAY", "IDSEM", "DVS", "TSUM", "WLV", "WST", "WSO", "TAGP",
                                                                 "LAI", "TRA", "GASS", "MRES", "DMI"}));
        f.SkipBlankLines();
        EXPECT_EQ(f.Line().NoOfWords(), 10);  // units of columns 5 to 14
        EXPECT_TRUE(f.SkipUntilInt());
        while (f.Line().NoOfWords() > 0) {
            EXPECT_EQ(f.Line().NoOfWords(), 14) << f.Line().Str();
            ++r.rows;
            if (!f.NextLine()) break;
        }
        EXPECT_TRUE(f.SkipUntilInt());
        r.summary = f.Line().WordList();
        EXPECT_EQ(r.summary.size(), 12u);
        runs.push_back(r);
    }
    return runs;
}

}  // namespace

// The working session: winter wheat at De Bilt, 20 seasons across the year boundary.
TEST(ModelProgram, WritesTheDetailedOutputThatTheReadersExpect)
{
    TTempDir dir;
    StageWorkspace(dir);
    std::ostringstream log;
    ASSERT_EQ(RunModelProgram((dir.path() / "program").string(), log), 0) << log.str();
    EXPECT_EQ(log.str().find("ERROR"), std::string::npos);
    const auto runs = ReadRuns((dir.path() / "output" / "SMX.OUT").string());
    ASSERT_EQ(runs.size(), 20u);
    EXPECT_EQ(runs.front().name, "SMX");
    EXPECT_EQ(runs.front().year, "2000");
    EXPECT_EQ(runs.back().year, "2019");
    EXPECT_EQ(runs.front().crop, "Winter wheat, Netherlands");
    EXPECT_EQ(runs.front().sowing, "2000-10-14");
    EXPECT_EQ(runs.front().emergence.substr(0, 7), "2000-10");
    for (const auto& r : runs) {
        EXPECT_GT(std::stoi(r.summary[1]), 120) << "anthesis in the harvest year";
        EXPECT_LT(std::stoi(r.summary[0]), 250) << "harvest before September";
        EXPECT_GT(r.rows, 25);  // PRDEL 10 over some 300 days
    }
}

// Mean potential storage organ dry matter at De Bilt over 2001-2020 (harvest years) lies in
// the published ranges for the Netherlands.
TEST(ModelProgram, PotentialYieldsAtDeBiltArePlausible)
{
    TTempDir dir;
    StageWorkspace(dir, "DBCROP");
    std::ostringstream log;
    ASSERT_EQ(RunModelProgram((dir.path() / "program").string(), log), 0) << log.str();
    std::map<std::string, std::vector<double>> twso;
    for (const auto& r : ReadRuns((dir.path() / "output" / "SMX.OUT").string())) twso[r.name].push_back(StrToFloatOrZero(r.summary[5]));
    const std::map<std::string, std::pair<double, double>> ranges = {
        {"WHEAT", {8000, 12000}}, {"BARLEY", {6000, 9000}}, {"MAIZE", {9000, 15000}}, {"POTATO", {12000, 20000}}, {"BEET", {15000, 25000}}};
    for (const auto& [crop, range] : ranges) {
        ASSERT_EQ(twso[crop].size(), 20u) << crop;
        double sum = 0;
        for (double v : twso[crop]) sum += v;
        const double mean = sum / 20;
        EXPECT_GE(mean, range.first) << crop;
        EXPECT_LE(mean, range.second) << crop;
        RecordProperty(crop, static_cast<int>(mean));
    }
}

// Every failure: one line with the word ERROR saying what and where, a non-zero status,
// no detailed output.
TEST(ModelProgram, ErrorsAreReportedAndNoOutputIsWritten)
{
    struct Edit {
        const char* file;
        const char* from;
        const char* to;
    };
    struct Case {
        std::vector<Edit> edits;
        const char* expect;
    };
    const Case cases[] = {
        {{{"cropd/WWHEAT.CRP", "TSUM1  = 950.0", "TSUM1  = -950.0"}},
         "variable TSUM1 = -950.0 is outside its range"},
        {{{"cropd/WWHEAT.CRP", "SPAN   = 35.0", "XSPAN  = 35.0"}}, "variable SPAN is missing"},
        {{{"runio/SMXTI.TIM", "ISYR    = 2000", "ISYR    = 2020"}}, "year 2022 is not in the weather data"},
        {{{"runio/SMXTI.TIM", "CRFILE  = 'WWHEAT.CRP'", "CRFILE  = 'NOCROP.CRP'"}}, "crop file not found"},
        {{{"meteo/nivawe/DEBILT.2001", "2001  50   3460   2.8", "2001  50   3460   -99"}},
         "line 65: missing value of TMIN"},
        {{{"runio/runopt.dat", "IOXWL  = 0", "IOXWL  = 3"}}, "variable IOXWL = 3 is outside its range"},
        {{{"runio/SMXSI.SIT", "WAV    = 20.000000", "WAV    = 900.000000"}},
         "variable WAV = 900.000000 is outside its range"},
        // A rerun value outside its physical range, also of a file name that does not exist.
        {{{"runio/runopt.dat", "IOPT2  = 2", "IOPT2  = 4"},
          {"runio/SMXRR.RER", "RUNNAM='SMX1' ", "RUNNAM='SMX1';\r\nRDMSOL=5.0 "}},
         "in rerun value of RDMSOL for site file"},
        {{{"runio/runopt.dat", "IOPT2  = 2", "IOPT2  = 4"},
          {"runio/SMXRR.RER", "RUNNAM='SMX1' ", "RUNNAM='SMX1';\r\nSOFILE='NOSOIL.SOL' "}},
         "soil file not found"},
        // Every key that the model uses is required, station lines included.
        {{{"meteo/nivawe/DEBILT.2000", "LAT = 52.10\r\n", ""}}, "DEBILT.2000: station line LAT is missing"},
        {{{"meteo/nivawe/DEBILT.2000", "ELEV = 2.0\r\n", ""}}, "DEBILT.2000: station line ELEV is missing"},
        {{{"cropd/WWHEAT.CRP", "CRPNAM=", "XCRPNAM="}}, "WWHEAT.CRP: variable CRPNAM is missing"},
        {{{"runio/runopt.dat", "IOPT2  = 2", "IOPT2  = 4"}, {"runio/runopt.dat", "SMRRER =", "XSMRRER ="}},
         "runopt.dat: variable SMRRER is missing"},
        // A key given twice would silently take the last value: the file, the key and both lines
        // ({L} is the line of the edit in the staged file).
        {{{"cropd/WWHEAT.CRP", "TSUM1  = 950.0", "TSUM1  = 950.0\r\nTSUM1 = 10"}},
         "WWHEAT.CRP: variable TSUM1 is given twice, on line {L} and on line {L+1}"},
        {{{"runio/SMXTI.TIM", "ISDAY   = 1", "ISDAY   = 1\r\nisday = 5"}},
         "SMXTI.TIM: variable isday is given twice, on line {L} and on line {L+1}"},
        {{{"soild/LOAM.SOL", "SM0    = 0.450", "SM0    = 0.450\r\nSM0 = 0.5"}},
         "LOAM.SOL: variable SM0 is given twice, on line {L} and on line {L+1}"},
        {{{"runio/SMXSI.SIT", "WAV    = 20.000000", "WAV    = 20.000000\r\nWAV = 1"}},
         "SMXSI.SIT: variable WAV is given twice"},
        // Day 366 of a year of 365 days is not passed over or taken for another day.
        {{{"meteo/nivawe/DEBILT.2001", "2001 365   3820  -5.8   5.1  0.477  1.4   0.9  5.4\r\n",
           "2001 365   3820  -5.8   5.1  0.477  1.4   0.9  5.4\r\n2001 366   3820  -5.8   5.1  0.477  1.4   0.9  5.4\r\n"}},
         "DEBILT.2001, line 381: day 366 in 2001, a year of 365 days"},
        {{{"runio/SMXTI.TIM", "ISDAY   = 1", "ISDAY   = 366"}}, "ISDAY = 366, but 2001 has 365 days"},
        {{{"runio/SMXTI.TIM", "IENCHO  = 2", "IENCHO  = 1"}, {"runio/SMXTI.TIM", "IDAYEN  = 270", "IDAYEN  = 366"}},
         "IDAYEN = 366, but 2001 has 365 days"},
        // The output's name must be a plain file name: no hidden files, nothing outside the folder.
        {{{"runio/runopt.dat", "FIXNAM = 'SMX'", "FIXNAM = '..'"}}, "variable FIXNAM is not a file name: '..'"},
        {{{"runio/runopt.dat", "FIXNAM = 'SMX'", "FIXNAM = '.SMX'"}}, "variable FIXNAM is not a file name: '.SMX'"},
    };
    for (const Case& c : cases) {
        TTempDir dir;
        StageWorkspace(dir);
        std::string expect = c.expect;
        for (const Edit& e : c.edits) {
            std::string text = dir.Read(e.file);
            const auto at = text.find(e.from);
            ASSERT_NE(at, std::string::npos) << e.file << ": " << e.from;
            const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
            for (const auto& [mark, value] : {std::pair{std::string("{L}"), line}, std::pair{std::string("{L+1}"), line + 1}})
                if (const auto p = expect.find(mark); p != std::string::npos) expect.replace(p, mark.size(), std::to_string(value));
            text.replace(at, std::string(e.from).size(), e.to);
            dir.Write(e.file, text);
        }
        std::ostringstream log;
        EXPECT_NE(RunModelProgram((dir.path() / "program").string(), log), 0) << expect;
        std::istringstream lines(log.str());
        std::string line, errorLine;
        while (std::getline(lines, line))
            if ((" " + line + " ").find(" ERROR ") != std::string::npos) errorLine = line;
        EXPECT_NE(errorLine.find(expect), std::string::npos) << expect << "\n" << log.str();
        EXPECT_FALSE(fs::exists(dir.path() / "output" / "SMX.OUT")) << expect;
    }
}

// A FIFO, a device or a folder in the place of an input file is an error that names it; the
// model neither waits for a writer nor reads without end.
TEST(ModelProgram, InputThatIsNotARegularFileIsAnError)
{
    struct Case {
        const char* what;
        const char* file;
        bool (*make)(const fs::path&);  // false where the system has no such thing
    };
    const Case cases[] = {
        {"FifoAsCrop", "cropd/WWHEAT.CRP", MakeFifo},
        {"DeviceAsWeather", "meteo/nivawe/DEBILT.2000", MakeEndlessDevice},
        {"FolderAsSoil", "soild/LOAM.SOL", [](const fs::path& p) { return fs::create_directory(p); }},
        {"FifoAsTimer", "runio/SMXTI.TIM", MakeFifo},
    };
    for (const Case& c : cases) {
        TTempDir dir;
        StageWorkspace(dir);
        const fs::path target = dx::ResolveCase(dir.path() / c.file);
        ASSERT_TRUE(fs::remove(target)) << c.what;
        // Windows has neither FIFOs nor devices to put in a file's place: those cases need POSIX.
        const bool made = c.make(target);
        if (!made && !HasSpecialFiles()) continue;
        ASSERT_TRUE(made) << c.what;
        Watchdog(120);  // a model that waits on the FIFO fails the test instead of hanging it
        std::ostringstream log;
        EXPECT_NE(RunModelProgram((dir.path() / "program").string(), log), 0) << c.what;
        Watchdog(0);
        EXPECT_NE(log.str().find("ERROR"), std::string::npos) << c.what;
        EXPECT_NE(log.str().find(target.filename().string() + " is not a regular file"), std::string::npos)
            << c.what << "\n"
            << log.str();
        EXPECT_FALSE(fs::exists(dir.path() / "output" / "SMX.OUT")) << c.what;
    }
}

// A sowing day 366 in a year of 365 days is taken as day 365, and the log says so.
TEST(ModelProgram, SowingOnDay366OfAShortYearIsWarnedAbout)
{
    TTempDir dir;
    StageWorkspace(dir);
    std::string timer = dir.Read("runio/SMXTI.TIM");
    timer.replace(timer.find("IDSOW   = 288"), 13, "IDSOW   = 366");
    dir.Write("runio/SMXTI.TIM", timer);
    std::ostringstream log;
    EXPECT_EQ(RunModelProgram((dir.path() / "program").string(), log), 0) << log.str();
    EXPECT_NE(log.str().find("WARNING run SMX: IDSOW = 366, but 2001 has 365 days; day 365 is taken there."),
              std::string::npos)
        << log.str();
    EXPECT_EQ(log.str().find("ERROR"), std::string::npos);
}
