/*
 * Writes the run options file from the session and reads three of its settings back. The
 * start/stop option, production levels and type of water-limited growth come from the session, the
 * file names from the file manager, and SERIES and RQUIRD from the number of simulation years.
 * Reading checks the key lines with KeyLinesInPlace first. It then takes IOPT2 and the two lines
 * after it by position, so the writer must keep IPRODL and IOXWL directly after IOPT2.
 */
#include "modelio/RunOptionsFile.h"

#include <algorithm>

#include "core/SmSession.h"
#include "modelio/FileHeader.h"
#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"

namespace {
// The key is padded to 6 characters and the value to 25, followed by "! " and the comment, so the
// value stands right after "=" where the reader takes it as the line's third word.
std::string OptionLine(const char* key, const std::string& value, const char* comment)
{
    return Format("%-6s = %-25s ! %s", key, value.c_str(), comment) + CrLf;
}

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// Only these three lines are read; the rest is derived again at every writing.
constexpr const char* RunOptionsKeys[] = {"IOPT2", "IPRODL", "IOXWL"};
}  // namespace

// The longer of the weather's and the reruns' year counts decides.
int NrOfSimulationYears(const TSmSession& session)
{
    return std::max(session.Weather.GetNrOfSimulationYears(), session.Rerun.GetNrOfSimulationYears());
}

std::string RunOptionsFileBody(const TSmSession& session)
{
    const TSmFileManager& fm = session.FileManager;
    const int years = NrOfSimulationYears(session);
    // Example: with 3 years SERIES is 1, and RQUIRD is 1 only when reruns are in use; with 1 year
    // both are 0.
    const bool longTermMeans = years > 1 && session.Rerun.UseReRuns();
    std::string out;
    out += OptionLine("IOPT2", std::to_string(session.Rerun.StartStopOptions()), "Start/Stop options");
    out += OptionLine("IPRODL", std::to_string(session.General.ProductionLevels()), "Production levels");
    out += OptionLine("IOXWL", std::to_string(session.General.TypeOfWaterLimitedCropGrowth()),
                      "Type of water-linited crop growth");
    out += OptionLine("TIMFIL", Quoted(fm.TimerName()), "Timer filename");
    out += OptionLine("SITFIL", Quoted(fm.SiteName()), "Site filename");
    out += OptionLine("SMRRER", Quoted(fm.ReRunName()), "Rerun filename");
    out += OptionLine("SMROUT", Quoted(fm.OutName()), "Filename detailed output");
    out += OptionLine("SERIES", years < 2 ? "0" : "1", "Final results for series of years");
    out += OptionLine("REPORT", "1", "Report: one line per year and statist");
    out += OptionLine("FIXNAM", Quoted(fm.SMXWerkName()), "Output filename (max 8, no ext.)");
    out += OptionLine("RQUIRD", longTermMeans ? "1" : "0", "Long term means results");
    return out;
}

void WriteRunOptionsFile(const TSmSession& session)
{
    WriteInputFile(session.FileManager.RunFullName(), RunOptionsFileBody(session));
}

bool ReadRunOptionsFile(TSmSession& session) { return ReadRunOptionsFile(session, session.FileManager.RunFullName()); }

std::string RunOptionsFileError(const std::string& fileName) { return KeyLinesError(fileName, RunOptionsKeys); }

bool ReadRunOptionsFile(TSmSession& session, const std::string& fileName)
{
    // When the key lines are not in place this returns before anything in the session changes.
    if (!KeyLinesInPlace(fileName, RunOptionsKeys)) return false;
    TDxTextFile file(fileName);
    if (!file.SkipUntil({"IOPT2"})) return false;
    const int startStop = StrToIntOrZero(file.Line().Words(3));
    // A session saved with its reruns in use opens with them in use; otherwise the next save
    // or run would quietly drop them.
    if (startStop == 4) session.Rerun.SetUseReRuns(true);
    session.Rerun.SetStartStopOptions(startStop);
    // IPRODL and IOXWL are read from the two lines right after IOPT2 without checking their keys,
    // relying on the written order and on KeyLinesInPlace.
    file.NextLine();
    session.General.SetProductionLevels(StrToIntOrZero(file.Line().Words(3)));
    file.NextLine();
    session.General.SetTypeOfWaterLimitedCropGrowth(StrToIntOrZero(file.Line().Words(3)));
    return true;
}
