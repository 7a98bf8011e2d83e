/*
 * Tests RUNOPT.DAT: the body RunOptionsFileBody builds from a session, the written file with its
 * header, and reading it back. Each line pads its value to 25 characters after the key and " = ",
 * so the " ! " comment starts at column 34. SERIES, RQUIRD and IOPT2 follow the weather settings
 * and rerun use, while reading takes back only IOPT2, IPRODL and IOXWL.
 */
#include <gtest/gtest.h>

#include "modelio/RunOptionsFile.h"
#include "tests/modelio/InputsWorkspace.h"
#include "textio/StrUtils.h"

namespace {
// Expected body for a fresh session, each line holding key, value and comment and ending in CR LF.
const char* const DefaultRunOptionsBody =
    "IOPT2  = 2                         ! Start/Stop options\r\n"
    "IPRODL = 2                         ! Production levels\r\n"
    "IOXWL  = 0                         ! Type of water-linited crop growth\r\n"
    "TIMFIL = 'SMXTI.TIM'               ! Timer filename\r\n"
    "SITFIL = 'SMXSI.SIT'               ! Site filename\r\n"
    "SMRRER = 'SMXRR.RER'               ! Rerun filename\r\n"
    "SMROUT = 'SMX.OUT'                 ! Filename detailed output\r\n"
    "SERIES = 0                         ! Final results for series of years\r\n"
    "REPORT = 1                         ! Report: one line per year and statist\r\n"
    "FIXNAM = 'SMX'                     ! Output filename (max 8, no ext.)\r\n"
    "RQUIRD = 0                         ! Long term means results\r\n";

// Returns the first line starting with key, or an empty string when none does; rfind from position
// 0 matches only at the start.
std::string LineOf(const std::string& body, const std::string& key)
{
    for (const std::string& l : CrLfLines(body))
        if (l.rfind(key, 0) == 0) return l;
    return {};
}
}  // namespace

TEST(RunOptionsFile, WorkingSessionGivesTheExampleBody)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    EXPECT_EQ(RunOptionsFileBody(s), DefaultRunOptionsBody);
    WriteRunOptionsFile(s);
    const std::string text = ws.Read("runio/RUNOPT.DAT");
    EXPECT_EQ(CrLfLines(text).at(0), "** File        : ../runio/RUNOPT.DAT");
    EXPECT_EQ(BodyOf(text), DefaultRunOptionsBody);
}

TEST(RunOptionsFile, SeriesAndLongTermMeansFollowTheYearsAndReruns)
{
    // Each case sets the weather format, consecutive years, rainfall option, randomized rain runs
    // and rerun use, and gives SERIES and RQUIRD. RQUIRD is 1 only in the case with three years
    // and reruns; IOPT2 is 4 with reruns and 2 without.
    struct Case {
        const char* name;
        int format, years, option, randomRuns;
        bool reruns;
        const char* series;
        const char* required;
    } cases[] = {
        {"three years, no reruns", 0, 3, 1, 1, false, "1", "0"},
        {"three years with reruns", 0, 3, 1, 1, true, "1", "1"},
        {"climate averages, one run", 1, 5, 1, 1, false, "0", "0"},
        {"randomized rain runs count", 1, 1, 0, 4, false, "1", "0"},
        {"one year with reruns", 0, 1, 3, 1, true, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TInputsWorkspace ws;
        TSmSession& s = ws.NewSession();
        s.Weather.SetWeatherFormatNo(c.format);
        s.Weather.SetConsecutiveYears(c.years);
        s.Weather.SetRainfallDataOptions(c.option);
        s.Weather.SetNoOfRunsWithRandomizedRain(c.randomRuns);
        s.Rerun.SetUseReRuns(c.reruns);
        const std::string body = RunOptionsFileBody(s);
        // Format("%-25s") pads the expected value as the body does, so whole lines are compared.
        EXPECT_EQ(LineOf(body, "SERIES"), "SERIES = " + Format("%-25s", c.series) + " ! Final results for series of years");
        EXPECT_EQ(LineOf(body, "RQUIRD"), "RQUIRD = " + Format("%-25s", c.required) + " ! Long term means results");
        EXPECT_EQ(LineOf(body, "IOPT2"), "IOPT2  = " + Format("%-25s", c.reruns ? "4" : "2") + " ! Start/Stop options");
    }
}

TEST(RunOptionsFile, ValuesKeepTheirColumnsAndAreNeverCut)
{
    TInputsWorkspace ws;
    // A run directory written without its separator still names the folder.
    ws.Write("program/DIRECT.INI", "[Directory settings for SEMORA]\r\nRUNDIR=..\\runio\r\nOUTDIR=..\\output\\\r\n");
    TSmSession& s = ws.NewSession();
    // A ten-digit value and a negative one still fit before the comment, and TIMFIL stays the same
    // although the run directory lacks a trailing separator.
    s.General.SetProductionLevels(1234567890);
    s.General.SetTypeOfWaterLimitedCropGrowth(-1);
    const std::string body = RunOptionsFileBody(s);
    EXPECT_EQ(LineOf(body, "IPRODL"), "IPRODL = 1234567890                ! Production levels");
    EXPECT_EQ(LineOf(body, "IOXWL"), "IOXWL  = -1                        ! Type of water-linited crop growth");
    EXPECT_EQ(LineOf(body, "TIMFIL"), "TIMFIL = 'SMXTI.TIM'               ! Timer filename");
    // Each line has " ! " at columns 34 to 36: six-character key, " = ", then a 25-character
    // value.
    for (const std::string& l : CrLfLines(body)) EXPECT_EQ(l.substr(34, 3), " ! ") << l;
}

TEST(RunOptionsFile, ReadingTakesTheFirstThreeValues)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    ws.Write("runio/RUNOPT.DAT",
             "** File : x\r\n"
             "IOPT2  = 4                         ! Start/Stop options\r\n"
             "IPRODL = 3                         ! Production levels\r\n"
             "IOXWL  = one                       ! Type of water-linited crop growth\r\n"
             "TIMFIL = 'OTHER.TIM'               ! Timer filename\r\n");
    // IOXWL is set to 1 first, so reading "one" shows that a value which does not convert becomes
    // 0 rather than keeping the old one.
    s.General.SetTypeOfWaterLimitedCropGrowth(1);
    ReadRunOptionsFile(s);
    EXPECT_EQ(s.Rerun.StartStopOptions(), 4);
    EXPECT_TRUE(s.Rerun.UseReRuns()) << "a session saved with reruns opens with them in use";
    EXPECT_EQ(s.General.ProductionLevels(), 3);
    EXPECT_EQ(s.General.TypeOfWaterLimitedCropGrowth(), 0);
    EXPECT_EQ(s.FileManager.TimerName(), "SMXTI.TIM") << "file names are derived, not read";
}

TEST(RunOptionsFile, WriteThenReadAndMissingFile)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    s.General.SetProductionLevels(3);
    s.General.SetTypeOfWaterLimitedCropGrowth(1);
    s.Rerun.SetUseReRuns(true);
    WriteRunOptionsFile(s);
    // Reset between writing and reading, so the values can only come from the file.
    s.Reset();
    ReadRunOptionsFile(s);
    EXPECT_EQ(s.General.ProductionLevels(), 3);
    EXPECT_EQ(s.General.TypeOfWaterLimitedCropGrowth(), 1);
    EXPECT_EQ(s.Rerun.StartStopOptions(), 4);

    std::filesystem::remove(ws.Runio("RUNOPT.DAT"));
    s.Reset();
    // With no file, reading reports it and leaves the reset value, 2 production levels.
    ReadRunOptionsFile(s);
    EXPECT_EQ(ws.dialogs.Texts("Info"), std::vector<std::string>{"File not found: ../runio/RUNOPT.DAT"});
    EXPECT_EQ(s.General.ProductionLevels(), 2);
}
