/*
 * Checks output that has already been read for signs that it is incomplete, and returns each
 * finding as one readable line; an empty list means nothing was found. IncompleteDetailedRuns
 * walks the run, balance and nutrient lists of a TDetailedOutput. IncompleteSummaryRuns looks at
 * the pps, wps and sum files derived from the output file's name and at what was read from them.
 * DetailedReruns groups the detailed runs into names with their season counts, which
 * MissingSummaryRuns then holds against the summary files. CountRunHeaders counts header marker
 * lines straight from the file, without parsing it.
 */
#include "output/OutputCheck.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <initializer_list>
#include <utility>

#include "output/DetailedOutput.h"
#include "output/SummaryOutput.h"
#include "textio/Paths.h"
#include "textio/Fd.h"
#include "textio/RegularFile.h"
#include "textio/StrUtils.h"

namespace {

// The index of the first row with fewer values than the first row of its table, or 0.
std::size_t ShortRow(const TRowTable& days)
{
    // An empty table gives 0 as well; row 0 is the reference row, so 0 can never be a short row
    // and can stand for "none".
    if (days.empty()) return 0;
    // Only rows with fewer values than row 0 are reported; rows with more pass.
    const int width = days.WordCount(0);
    for (std::size_t i = 1; i < days.size(); ++i)
        if (days.WordCount(i) < width) return i;
    return 0;
}

// Joins the names whose flag is true with ", ": {{"a",true},{"b",false},{"c",true}} gives "a, c".
// It is empty when no flag is set.
std::string MissingOf(std::initializer_list<std::pair<const char*, bool>> fields)
{
    std::string names;
    for (const auto& [name, empty] : fields)
        if (empty) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

std::string RunText(const THeader& h, const char* level)
{
    // For example "run X (1990, potential)", made from the header's short fields.
    return "run " + h.RunName.str() + " (" + h.RunYear.str() + ", " + level + ")";
}

// The run's name is made only for a run that has something to tell: studies have many runs.
void CheckTable(const TPotentialOutput& run, const char* level, std::vector<std::string>& out)
{
    const THeader& h = run.Header;
    std::string what;
    // Builds the text on its first use and keeps it in what, so a run with several findings makes
    // it once.
    auto name = [&]() -> const std::string& {
        if (what.empty()) what = RunText(h, level);
        return what;
    };
    const std::string missing = MissingOf({{"weather file", h.WeatherFile.empty()},
                                           {"crop file", h.CropFile.empty()},
                                           {"soil file", h.SoilFile.empty()},
                                           {"start day", h.StartDay.empty()},
                                           {"sowing date", h.SowingDate.empty()},
                                           {"emergence date", h.EmergenceDate.empty()}});
    if (!missing.empty()) out.push_back(name() + ": header without " + missing);
    // An empty table is reported on its own and skips the short-row check. ShortRow counts from 0,
    // so index 4 is reported as "row 5".
    if (run.Days.empty())
        out.push_back(name() + ": no day table");
    else if (const std::size_t row = ShortRow(run.Days))
        out.push_back(name() + ": row " + std::to_string(row + 1) + " of the day table has missing values");
    // An empty first totals value is taken to mean the totals line was never reached.
    if (run.Summary.Value[1].empty()) out.push_back(name() + ": table cut short (no totals line)");
}

void CheckBalance(const TWaterBalance& b, bool whole, bool root, std::vector<std::string>& out)
{
    // Rebuilt on each call, but it is called only when something is missing.
    auto what = [&] { return "run " + b.RunName.str() + " (" + b.RunYear.str() + ")"; };
    // whole and root are the file-wide flags, so every balance is checked against the file's
    // layout, not its own.
    if (whole) {
        const std::string missing = MissingOf({{"InitMaxRootZone", b.InitMaxRootZone.empty()},
                                               {"FinalMaxRootZone", b.FinalMaxRootZone.empty()},
                                               {"Change1", b.Change1.empty()},
                                               {"InitSurfStorage", b.InitSurfStorage.empty()},
                                               {"FinalSurfStorage", b.FinalSurfStorage.empty()},
                                               {"Change2", b.Change2.empty()},
                                               {"Irrigation", b.Irrigation.empty()},
                                               {"EvapWaterSurface", b.EvapWaterSurface.empty()},
                                               {"Rainfall", b.Rainfall.empty()},
                                               {"EvapSoilSurface", b.EvapSoilSurface.empty()},
                                               {"Transpiration", b.Transpiration.empty()},
                                               {"ToAtmos", b.ToAtmos.empty()},
                                               {"SurfaceRunoff", b.SurfaceRunoff.empty()},
                                               {"LostToDeepSoil", b.LostToDeepSoil.empty()},
                                               {"TotalInitIn", b.TotalInitIn.empty()},
                                               {"TotalFinalOut", b.TotalFinalOut.empty()},
                                               {"CheckSum1", b.CheckSum1.empty()}});
        if (!missing.empty()) out.push_back(what() + ": water balance of the whole system without " + missing);
    }
    if (root) {
        const std::string missing = MissingOf({{"InitialWaterStock", b.InitialWaterStock.empty()},
                                               {"FinalWaterStock", b.FinalWaterStock.empty()},
                                               {"Infiltration", b.Infiltration.empty()},
                                               {"EvapSoilSurfaceRoot", b.EvapSoilSurfaceRoot.empty()},
                                               {"AddedByRootGrowth", b.AddedByRootGrowth.empty()},
                                               {"TranspirationRoot", b.TranspirationRoot.empty()},
                                               {"CapillaryRise", b.CapillaryRise.empty()},
                                               {"Perculation", b.Perculation.empty()},
                                               {"TotalInitInRoot", b.TotalInitInRoot.empty()},
                                               {"FinalOut", b.FinalOut.empty()},
                                               {"Checksum2", b.Checksum2.empty()}});
        if (!missing.empty()) out.push_back(what() + ": water balance of the root zone without " + missing);
    }
}

}  // namespace

// Findings come in a fixed order: potential tables, water-limited tables, balances, nutrients, and
// the run where reading stopped last.
std::vector<std::string> IncompleteDetailedRuns(const TDetailedOutput& out)
{
    const TRunOutput& d = out.Data;
    std::vector<std::string> lines;
    for (const auto& run : d.PotentialList)
        CheckTable(run.Object, "potential", lines);
    for (const auto& run : d.WaterList)
        CheckTable(run.Object, "water-limited", lines);
    for (const auto& b : d.BalanceList)
        CheckBalance(b.Object, d.HasWaterBalance, d.HasRootZone, lines);
    for (const auto& n : d.NutrientsList) {
        const TNutrients& v = n.Object;
        // Index 0 of each triple is unused, so whole stays true only when all 30 values (10
        // triples × 3) are present.
        bool whole = true;
        for (const TNutrients::TTriple* t : {&v.bas, &v.rec, &v.Leaves, &v.Stems, &v.StorageOrgan, &v.Ratio,
                                             &v.HarvestIndex, &v.FertilizerN, &v.FertilizerP, &v.FertilizerK})
            for (std::size_t k = 1; k <= 3; ++k)
                whole = whole && !(*t)[k].empty();
        if (!whole) lines.push_back("run " + n.Key + ": nutrient summary with missing values");
    }
    // Set only when a header led to no table, so the runs after it are absent from every list
    // above.
    if (!d.StoppedAtRun.empty())
        lines.push_back("run " + d.StoppedAtRun +
                        ": header cut short or damaged; it and the runs after it were not read");
    return lines;
}

namespace {
template <class TRun>
void CheckSummaryRuns(const TObjectList<TRun>& runs, const std::string& file, std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TRun& r = runs[i].Object;
        // Blank lines after the last run give one entry without a name or years.
        if (r.Years.empty() && r.RunName.empty() && i + 1 == runs.size() && i > 0) continue;
        const std::string what = file + ": run " + r.RunName;
        if (r.Years.empty()) {
            lines.push_back(what + ": no year rows");
            continue;
        }
        // Key(row) is the year text at the start of that row.
        if (const std::size_t row = ShortRow(r.Years))
            lines.push_back(what + ": the row of year " + std::string(r.Years.Key(row)) + " has missing values");
        // A run whose means block never started is not reported; one that started but lacks its
        // second or third line is.
        const bool started = !r.Summary[1].Value[1].empty();
        if (started && (r.Summary[2].Value[1].empty() || r.Summary[3].Value[1].empty()))
            lines.push_back(what + ": means block cut short");
    }
}

// True when something by that name exists, whatever its case.
bool Exists(const std::string& name)
{
    // The error_code turns a failing stat into false rather than an exception; symlink_status
    // counts a dangling link as existing.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(dx::ResolveCase(name), ec));
}
}  // namespace

std::vector<std::string> IncompleteSummaryRuns(const TSummaryOutput& out, const std::string& outputFile)
{
    std::vector<std::string> lines;
    const std::string pps = SummaryFileName(outputFile, "pps");
    const std::string wps = SummaryFileName(outputFile, "wps");
    const std::string sum = SummaryFileName(outputFile, "sum");
    // The model writes the summary files that its options ask for: a missing one is no fault.
    for (const std::string& f : {pps, wps, sum})
        if (Exists(f) && !dx::FileExists(f)) lines.push_back("'" + f + "' is not a regular file");
    // A file that cannot be read is told with its cause: it is not one without runs.
    auto unreadable = [](const std::string& f) {
        dx::TOpenFailure failure;
        int err = 0;
        // A message only when the open failed with a nonzero errno; an empty result is taken to
        // mean the file can be read.
        const TFd fd(dx::OpenRegularFile(dx::ResolveCase(f), failure, err));
        return fd.get() < 0 && err != 0 ? std::string(std::strerror(err)) : std::string();
    };
    for (const std::string& f : {pps, wps, sum})
        if (dx::FileExists(f))
            if (const std::string cause = unreadable(f); !cause.empty())
                lines.push_back(f + ": cannot be read: " + cause);
    // "No runs" is told only for a readable file, so an unreadable one is not reported twice.
    if (dx::FileExists(pps) && out.PotentialOutputList.empty() && unreadable(pps).empty())
        lines.push_back("no runs found in " + pps);
    if (dx::FileExists(wps) && out.WaterLimitedOutputList.empty() && unreadable(wps).empty())
        lines.push_back("no runs found in " + wps);
    CheckSummaryRuns(out.PotentialOutputList, pps, lines);
    CheckSummaryRuns(out.WaterLimitedOutputList, wps, lines);
    if (dx::FileExists(sum) && unreadable(sum).empty()) {
        const auto& rows = out.Summary.Years;
        // The width comes from the first row, as ShortRow does.
        if (rows.empty()) lines.push_back("no runs found in " + sum);
        // The row list ends with the empty entry of the blank line after the table.
        const int width = rows.empty() ? 0 : rows.WordCount(0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int n = rows.WordCount(i);
            // n > 0 skips the empty trailing entry; the trimmed second value names the run in the
            // message.
            if (n > 0 && n < width)
                lines.push_back(sum + ": run " + TrimBlanks(rows.Value(i, 2).view()) + ": row has missing values");
        }
    }
    return lines;
}

namespace {
// The detailed output's reruns: each name once with its number of seasons, in order.
template <class TList>
std::vector<std::pair<std::string, std::size_t>> Reruns(const TList& runs)
{
    // Only neighbouring entries with the same key merge: keys A, A, B, A give (A,2), (B,1), (A,1).
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const auto& r : runs) {
        if (out.empty() || out.back().first != r.Key)
            out.emplace_back(r.Key, 1);
        else
            ++out.back().second;
    }
    return out;
}

template <class TList>
void CompareRuns(const std::vector<std::pair<std::string, std::size_t>>& reruns, const TList& runs,
                 const std::string& file, std::vector<std::string>& lines)
{
    // Summary runs without year rows, such as the trailing blank entry, are left out of the count.
    std::vector<std::size_t> years;
    for (const auto& r : runs)
        if (!r.Object.Years.empty()) years.push_back(r.Object.Years.size());
    // When the counts differ the runs cannot be paired one to one, so only the totals are
    // reported.
    if (years.size() != reruns.size()) {
        lines.push_back(file + ": " + std::to_string(years.size()) + " run(s) where the detailed output has " +
                        std::to_string(reruns.size()) + " (cut short?)");
        return;
    }
    // Fewer rows than seasons is a run cut short; the readers' own checks see damaged rows.
    for (std::size_t i = 0; i < years.size(); ++i)
        if (years[i] < reruns[i].second)
            lines.push_back(file + ": run " + std::to_string(i + 1) + " (" + reruns[i].first + ") has " +
                            std::to_string(years[i]) + " year row(s) where the detailed output has " +
                            std::to_string(reruns[i].second) + " season(s)");
}
}  // namespace

TDetailedReruns DetailedReruns(const TDetailedOutput& detailed)
{
    return {Reruns(detailed.Data.PotentialList), Reruns(detailed.Data.WaterList)};
}

std::vector<std::string> MissingSummaryRuns(const TDetailedReruns& d, const TSummaryOutput& summary,
                                            const std::string& outputFile, const TSummaryFilesAsked& asked)
{
    std::vector<std::string> lines;
    const std::string pps = SummaryFileName(outputFile, "pps");
    const std::string wps = SummaryFileName(outputFile, "wps");
    const std::string sum = SummaryFileName(outputFile, "sum");
    // With unknown options: pps is expected when any summary file exists, wps when one exists and
    // the detailed output has water-limited runs, and sum is never expected.
    const bool anyThere = dx::FileExists(pps) || dx::FileExists(wps) || dx::FileExists(sum);
    const bool ppsAsked = asked.Known ? asked.Pps : anyThere;
    const bool wpsAsked = asked.Known ? asked.Wps : anyThere && !d.Water.empty();
    for (const auto& [file, wanted] : {std::pair{pps, ppsAsked}, {wps, wpsAsked}, {sum, asked.Known && asked.Sum}})
        if (wanted && !dx::FileExists(file))
            lines.push_back(file + (asked.Known ? ": missing, but the run options ask for it"
                                                : ": missing, but the other summary files are there"));
    // A file that is expected but absent was reported above and is not compared.
    if (ppsAsked && dx::FileExists(pps)) CompareRuns(d.Potential, summary.PotentialOutputList, pps, lines);
    if (wpsAsked && dx::FileExists(wps)) CompareRuns(d.Water, summary.WaterLimitedOutputList, wps, lines);
    return lines;
}

std::size_t CountRunHeaders(const std::string& outputFile)
{
    static constexpr std::string_view Marker = "RUNNAM";
    dx::TOpenFailure failure;
    int err = 0;
    const TFd fd(dx::OpenRegularFile(dx::ResolveCase(outputFile), failure, err));
    // A file that cannot be opened gives 0, the same as a file without headers.
    if (fd.get() < 0) return 0;
    // The leading newline makes a marker on the file's first line count.
    std::string carry = "\n";  // the file's start counts as a line start
    std::size_t count = 0;
    dx::ReadChunks(fd.get(), outputFile, [&](std::string_view piece) {
        // The end of the last piece goes in front, so that a marker split between pieces is found.
        std::string chunk = carry;
        chunk.append(piece);
        std::size_t pos = 0;
        while ((pos = chunk.find('\n', pos)) != std::string::npos) {
            // Fewer bytes after this newline than the marker has: the tail from here is kept for
            // the next piece. A piece ending "\nRUN" carries "\nRUN", and a next piece "NAM…"
            // completes it.
            if (chunk.size() - pos - 1 < Marker.size()) break;
            if (std::string_view(chunk).substr(pos + 1, Marker.size()) == Marker) ++count;
            // Steps past this newline so that find moves on to the next line.
            ++pos;
        }
        // Only a line start near the end can still begin a marker.
        const std::size_t lineStart = pos == std::string::npos ? std::string::npos : pos;
        // When every newline had room for a full check, find ends at npos and nothing is carried.
        carry = lineStart == std::string::npos ? std::string() : chunk.substr(lineStart);
    });
    return count;
}
