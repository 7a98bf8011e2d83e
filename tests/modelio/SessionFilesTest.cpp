/*
 * Writes a session through WriteInputFiles and reads it into a second session, under a
 * decimal-comma locale when the system has one. TCommaLocale switches the C locale of the whole
 * process and restores it when it goes out of scope, so it is declared before everything it must
 * cover. The expected texts use a decimal point whichever locale was set.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "modelio/RerunFile.h"
#include "tests/modelio/InputsWorkspace.h"

namespace {
// Switches the whole program to a locale with a decimal comma, if the system has one.
class TCommaLocale {
public:
    // The old name is copied first because the string setlocale returns may be overwritten by the
    // next call; if de_DE.UTF-8 is missing the call fails, the locale stays unchanged and Active()
    // is false.
    TCommaLocale() : m_old(std::setlocale(LC_ALL, nullptr)) { m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr; }
    ~TCommaLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool Active() const { return m_active; }

private:
    std::string m_old;
    bool m_active = false;
};
}  // namespace

// The session's four writers and four readers together, under a decimal-comma locale.
TEST(SessionFiles, WriteInputFilesThenReadRestoresTheSession)
{
    TCommaLocale comma;
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    s.General.SetProductionLevels(3);
    s.General.SetOutputInterval(12.5);
    s.Weather.SetRainfallDataOptions(2);
    s.Weather.SetRainfallStationFile("RAIN.R01");
    s.Weather.SetRainfallYear(2001);
    s.Weather.SetRainfallConsecutiveYears(4);
    s.Weather.SetRainfallStationDescription("North gauge");
    s.Crop.SetFixedEndDate(250);
    s.Hydrology.SetDrainageDepth(33.25);
    s.Nutrients.SetNrec(0.65);
    s.Rerun.SetUseReRuns(true);
    ASSERT_TRUE(s.Rerun.AddRerunVar(0, "PRDEL=5"));
    s.Rerun.AddRerun();
    s.Rerun.RerunList[1].Vars[1].Var.SetValue("10.5");
    s.WriteInputFiles();

    const std::string timer = ws.Read("runio/SMXTI.TIM");
    // Six decimals and a point under either locale; the message tells which one applied.
    EXPECT_NE(timer.find("PRDEL   = 12.500000\r\n"), std::string::npos) << (comma.Active() ? "de_DE" : "C");
    EXPECT_NE(ws.Read("runio/SMXSI.SIT").find("DD     = 33.250000\r\n"), std::string::npos);
    EXPECT_NE(ws.Read("runio/RUNOPT.DAT").find("RQUIRD = 1 "), std::string::npos) << "four rainfall years, reruns on";

    TSmSession& t = ws.NewSession();
    t.Read(t.FileManager.SMXWerkFullName());
    EXPECT_TRUE(ws.dialogs.shown.empty());
    EXPECT_EQ(t.General.ProductionLevels(), 3);
    EXPECT_DOUBLE_EQ(t.General.OutputInterval(), 12.5);
    EXPECT_EQ(t.Weather.RainfallDataOptions(), 2);
    EXPECT_EQ(t.Weather.RainfallStationFile(), "RAIN.R01");
    EXPECT_EQ(t.Weather.RainfallYear(), 2001);
    EXPECT_EQ(t.Weather.RainfallConsecutiveYears(), 4);
    EXPECT_EQ(t.Weather.RainfallStationDescription(), "North gauge");
    EXPECT_EQ(t.Crop.FixedEndDate(), 250);
    EXPECT_DOUBLE_EQ(t.Hydrology.DrainageDepth(), 33.25);
    EXPECT_DOUBLE_EQ(t.Nutrients.Nrec(), 0.65);
    EXPECT_EQ(t.Rerun.StartStopOptions(), 4);
    ASSERT_EQ(t.Rerun.RerunList.size(), 2u);
    // PRDEL written as 5 comes back as 5.0, and the second rerun keeps the name SMX2 that AddRerun
    // gave it.
    EXPECT_EQ(t.Rerun.RerunList[0].Vars[1].Var.Value(), "5.0");
    EXPECT_EQ(t.Rerun.RerunList[1].Vars[0].Var.Value(), "SMX2");
    EXPECT_EQ(t.Rerun.RerunList[1].Vars[1].Var.Value(), "10.5");
    EXPECT_EQ(t.Rerun.RerunList[1].Vars[1].Var.VarType(), "R");
}
