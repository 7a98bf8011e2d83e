/*
 * Decides whether one part of a split session may have its output merged. ReadPartExpect reads the
 * part's run options, and sometimes its rerun file, into a TPartExpect. PartOutputFault then
 * checks the part's detailed and summary outputs against that record and returns the first fault
 * as text, or an empty string. The checks run in a fixed order: NUL bytes, incomplete detailed
 * runs, season count, run names, required summary files, run counts in .PPS and .WPS, and finally
 * incomplete summary runs. Both functions parse "NAME = value" text into ordered pairs and look a
 * name up by its first match.
 */
#include "run/PartCheck.h"

#include "output/DetailedOutput.h"
#include "output/OutputCheck.h"
#include "output/SummaryOutput.h"
#include "run/SplitFiles.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/StrUtils.h"

namespace fs = std::filesystem;

namespace {
// "NAME = value ! comment" lines: the values by upper-case name, quotes and ";" taken off.
std::vector<std::pair<std::string, std::string>> Assignments(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        const std::size_t eq = line.find('=');
        // Lines without "=" are skipped, and so are lines that start with "*" once trimmed, so "*
        // IPRODL = 2" sets nothing.
        if (eq == std::string::npos || TrimBlanks(line).rfind("*", 0) == 0) continue;
        std::string value = line.substr(eq + 1);
        value = value.substr(0, value.find('!'));
        value = TrimBlanks(value);
        if (!value.empty() && value.back() == ';') value.pop_back();
        // Names are upper-cased, so "iprodl = 2" is found under "IPRODL". Repeated names stay in
        // file order, and each lookup takes the first match.
        out.emplace_back(dx::UpperCase(TrimBlanks(line.substr(0, eq))), TrimBlanks(StripQuotes(TrimBlanks(value))));
    }
    return out;
}

int IntValue(const std::vector<std::pair<std::string, std::string>>& values, const char* name, int def)
{
    // The first entry of that name with an integer value wins. After "IPRODL = x" and then "IPRODL
    // = 2" the result is 2. With no integer entry, def is returned.
    for (const auto& [n, v] : values)
        if (n == name && IsInteger(v)) return StrToIntOrZero(v);
    return def;
}

std::string TextValue(const std::vector<std::pair<std::string, std::string>>& values, const char* name)
{
    // Takes the first entry of that name whatever its value; a name that is absent gives an empty
    // string.
    for (const auto& [n, v] : values)
        if (n == name) return v;
    return {};
}

// Consecutive equal names once: one per rerun, however many years it has.
std::vector<std::string> Collapse(const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    // Only neighbouring duplicates are dropped, so {A,A,B,A} becomes {A,B,A} and the order of
    // reruns still counts.
    for (const std::string& n : names)
        if (out.empty() || out.back() != n) out.push_back(n);
    return out;
}

std::string ReadIfThere(const fs::path& file)
{
    // A missing file reads as empty text. Its assignments are then empty, so every IntValue falls
    // back to its default.
    const fs::path p = dx::ResolveCase(file);
    return dx::FileExists(p) ? ReadTextFile(plat::PathText(p)) : std::string();
}

template <class TList>
int RunsWithYears(const TList& runs)
{
    int n = 0;
    // A run counts only when Object.Years is non-empty.
    for (const auto& r : runs)
        n += !r.Object.Years.empty();
    return n;
}
}  // namespace

TPartExpect ReadPartExpect(const fs::path& partFolder, int reruns, int seasons)
{
    TPartExpect e;
    e.Reruns = reruns;
    e.Seasons = seasons;
    const auto options = Assignments(ReadIfThere(partFolder / "runopt.dat"));
    // Without runopt.dat the defaults give level 1 with reporting on. Pps is then true, while Wps,
    // Sum and WaterLimited are false.
    const int level = IntValue(options, "IPRODL", 1);
    const bool report = IntValue(options, "REPORT", 1) == 1;
    e.WaterLimited = level >= 2;
    e.Pps = report;
    e.Wps = report && level >= 2;
    e.Sum = report && IntValue(options, "RQUIRD", 0) == 1;
    // Run names are collected only when IOPT2 is 4. The rerun file named by SMRRER is looked up by
    // its bare file name inside the part folder. Each RUNNAM is cut to 16 characters.
    if (IntValue(options, "IOPT2", 2) == 4)
        for (const auto& [name, value] :
             Assignments(ReadIfThere(partFolder / plat::PathOf(dx::ExtractFileName(TextValue(options, "SMRRER"))))))
            if (name == "RUNNAM") e.RunNames.push_back(value.substr(0, 16));
    return e;
}

std::string PartOutputFault(const fs::path& out, const TPartExpect& expect, const std::string& label)
{
    const std::string where = label + ": its output " + plat::PathText(out);
    // All four files are checked, whether they exist or not; a missing file reads empty and so
    // never counts as damaged.
    for (const char* ext : {".OUT", ".PPS", ".WPS", ".SUM"}) {
        const fs::path file = dx::ResolveCase(plat::PathOf(dx::ChangeFileExt(plat::PathText(out), ext)));
        if (ReadIfThere(file).find('\0') != std::string::npos)
            return label + ": its output " + plat::PathText(file) + " holds NUL bytes (damaged)";
    }
    TDetailedOutput detailed;
    detailed.ReadOutputFile(plat::PathText(out));
    const TRunOutput& d = detailed.Data;
    if (const std::vector<std::string> bad = IncompleteDetailedRuns(detailed); !bad.empty())
        return where + " is not whole: " + bad.front();
    const int potential = static_cast<int>(d.PotentialList.size());
    const int water = static_cast<int>(d.WaterList.size());
    // Season counts come from the potential list. The water-limited list must match too, but only
    // when IPRODL is 2 or more.
    if (potential != expect.Seasons || (expect.WaterLimited && water != expect.Seasons))
        return where + " holds " + std::to_string(potential) + " season(s) where its slice has " +
               std::to_string(expect.Seasons) + " (cut short, or another part's)";
    // Both sides are collapsed, so a rerun with several seasons counts once. Potential keys A,A,B
    // match expected names A,B.
    if (!expect.RunNames.empty()) {
        std::vector<std::string> names;
        for (const auto& run : d.PotentialList)
            names.push_back(TrimBlanks(run.Key));
        if (Collapse(names) != Collapse(expect.RunNames))
            return where + " holds other runs than its slice (" + (names.empty() ? "" : names.front()) +
                   " where " + expect.RunNames.front() +
                   " was expected): it is another part's or another split's output";
    }
    TSummaryOutput summary;
    summary.ReadOutputFiles(plat::PathText(out));
    // A file is required only when the options ask for it; one written but not asked for is not a
    // fault here.
    const std::pair<const char*, bool> wanted[] = {{".PPS", expect.Pps}, {".WPS", expect.Wps}, {".SUM", expect.Sum}};
    for (const auto& [ext, asked] : wanted) {
        const fs::path file = dx::ResolveCase(plat::PathOf(dx::ChangeFileExt(plat::PathText(out), ext)));
        if (asked && !dx::FileExists(file))
            return label + " wrote no " + plat::PathText(file.filename()) + ", which its run options ask for";
    }
    // The number of runs with years must equal this part's reruns, not the session's.
    if (expect.Pps && RunsWithYears(summary.PotentialOutputList) != expect.Reruns)
        return label + ": its " + dx::ChangeFileExt(plat::PathText(out.filename()), ".PPS") + " holds " +
               std::to_string(RunsWithYears(summary.PotentialOutputList)) + " run(s) where its slice has " +
               std::to_string(expect.Reruns);
    if (expect.Wps && RunsWithYears(summary.WaterLimitedOutputList) != expect.Reruns)
        return label + ": its " + dx::ChangeFileExt(plat::PathText(out.filename()), ".WPS") + " holds " +
               std::to_string(RunsWithYears(summary.WaterLimitedOutputList)) + " run(s) where its slice has " +
               std::to_string(expect.Reruns);
    // Completeness of the summary runs is checked last; an empty return means the part may be
    // merged.
    if (const std::vector<std::string> bad = IncompleteSummaryRuns(summary, plat::PathText(out)); !bad.empty())
        return label + ": its summary output is not whole: " + bad.front();
    return {};
}
