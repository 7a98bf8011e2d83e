/*
 * Joins the outputs of a split session's parts into the session's own files. MergeParts reads the
 * split record and checks each part's folder, log and outputs, plus the record's totals, before it
 * takes the run folder lock. It then builds every merged text in memory: the detailed output, each
 * summary file and a new log. All of them are written through one file-set commit, which also
 * removes summary files that no part wrote. The three Merge functions share SplitHeadings, which
 * keeps the first part's heading, requires each other part's to match it exactly, and hands back
 * the bodies to be joined.
 */
#include "run/PartsMerge.h"

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>

#include "core/SmRunLock.h"
#include "run/PartCheck.h"
#include "run/RunSplit.h"
#include "run/SplitFiles.h"
#include "textio/DxErrors.h"
#include "textio/FileSet.h"
#include "textio/FileUtils.h"
#include "textio/IniFile.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/StrUtils.h"

namespace fs = std::filesystem;

namespace {

// Merged files and the rebuilt log use CR LF, as the parts' own headings are required to.
constexpr const char* Eol = "\r\n";
constexpr std::string_view NutrientLead = "SUMMARY CROP PRODUCTION AND NUTRIENT REQUIREMENTS  (run ";
constexpr std::string_view RunLead = "**SEMORA run ";

// The lines of a text, each with its line end.
std::vector<std::string_view> Lines(std::string_view text)
{
    // Each view keeps its "\n". A last line without one is still returned, and an empty text gives
    // no lines. The views point into text, which must outlive them.
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

std::string_view Bare(std::string_view line)
{
    // Strips every trailing CR and LF, so "x\r\n" and "x\n" both give "x".
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

bool BlankLine(std::string_view line) { return TrimBlanks(Bare(line)).empty(); }

std::string PartLabel(std::size_t p)
{
    return "part " + std::to_string(p) + " (" + PartFolderName(static_cast<int>(p)) + ")";
}

// Splits a file into its heading (up to and including the first line for which isLast holds)
// and the rest; the heading must equal the first part's.
template <class F>
std::size_t HeadingEnd(const std::string& text, std::size_t p, F isLast)
{
    // The offset counts whole lines, line ends included. With heading lines "A\r\n" and "\r\n",
    // the result is 5, just past the empty line.
    std::size_t pos = 0;
    for (std::string_view line : Lines(text)) {
        pos += line.size();
        if (isLast(Bare(line))) return pos;
    }
    // Raised when no line of the file matches isLast.
    throw ESmError(PartLabel(p) + ": the output file has no heading");
}

template <class F>
void SplitHeadings(const std::vector<std::string>& parts, F isLast, std::string& heading,
                   std::vector<std::string_view>& bodies)
{
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::size_t end = HeadingEnd(parts[p], p, isLast);
        const std::string_view head = std::string_view(parts[p]).substr(0, end);
        if (p == 0) {
            // The first part's heading becomes the pattern for all the others.
            heading = std::string(head);
        } else if (head != heading) {
            // The same heading with other line ends is a converted file, not another session.
            auto bare = [](std::string_view s) {
                std::string out;
                for (char c : s)
                    if (c != '\r') out += c;
                return out;
            };
            // Removing every CR and comparing again tells a file with converted line ends apart
            // from one written by another session.
            if (bare(head) == bare(heading))
                throw ESmError(PartLabel(p) + ": the output file's line ends were changed (CR LF expected, as " +
                               PartLabel(0) + " has them); run the part again");
            throw ESmError(PartLabel(p) + ": the output file belongs to another session");
        }
        // Bodies are views into parts, so the caller's vector of strings must live as long as the
        // bodies are used.
        bodies.push_back(std::string_view(parts[p]).substr(end));
    }
}

// The name in a nutrient block's first line, upper case; empty for other lines.
std::string NutrientName(std::string_view line)
{
    line = Bare(line);
    // Any other line returns empty, which MergeDetailedOutput reads as "not a nutrient block".
    if (line.substr(0, NutrientLead.size()) != NutrientLead) return {};
    line.remove_prefix(NutrientLead.size());
    // Without "; QUEFTS)", end is npos and the name runs to the end of the line.
    const std::size_t end = line.rfind("; QUEFTS)");
    // Upper-casing makes names that differ only in case count as one.
    return dx::UpperCase(line.substr(0, end));
}

std::string RenumberRuns(std::string_view body, int runsBefore)
{
    std::string out;
    for (std::string_view line : Lines(body)) {
        // "**SEMORA run 3: ..." with runsBefore 5 becomes "**SEMORA run 8: ...". The rest of the
        // line, from the colon on, is kept as it was.
        if (runsBefore > 0 && line.substr(0, RunLead.size()) == RunLead) {
            const std::size_t colon = line.find(':', RunLead.size());
            const std::string_view number = line.substr(RunLead.size(), colon - RunLead.size());
            // A line without a colon, or whose number is empty or not an integer, is copied
            // unchanged.
            if (colon != std::string_view::npos && !number.empty() && IsInteger(number)) {
                out += std::string(RunLead) + std::to_string(StrToIntOrZero(number) + runsBefore);
                out += line.substr(colon);
                continue;
            }
        }
        out += line;
    }
    return out;
}

std::string TrimTrailingBlankLines(std::string s)
{
    // Each pass drops one CR LF while the text ends with two, so "x\r\n\r\n\r\n" becomes "x\r\n".
    // LF-only line ends are left alone.
    while (s.size() >= 4 && s.compare(s.size() - 4, 4, "\r\n\r\n") == 0)
        s.resize(s.size() - 2);
    return s;
}

// ---- the parts on disk

struct TPartFiles {
    fs::path Folder, Log, Out;
    // Reruns is this part's count from the split record; PartFault expects its log's finish line
    // to carry it.
    int Reruns = 0;
};

bool HasWord(std::string_view line, std::string_view word)
{
    // Whole blank-separated words only: "ERROR" matches, but "ERRORS" and "ERROR:" do not.
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        if (w == word) return true;
    return false;
}

// Why the part cannot be merged, or empty.
std::string PartFault(const TPartFiles& part, std::size_t p, const fs::path& dir)
{
    const std::string label = PartLabel(p);
    if (!dx::DirectoryExists(part.Folder)) return label + " is missing: no folder " + plat::PathText(part.Folder);
    const std::string log = plat::PathText(part.Log);
    // The cluster log is named in messages only when it exists.
    const fs::path clusterLog = dir / "logs" / plat::PathOf("part-" + std::to_string(p) + ".out");
    const std::string seeAlso = dx::FileExists(clusterLog) ? " and " + plat::PathText(clusterLog) : std::string();
    if (!dx::FileExists(part.Log)) return label + " has not run: its log " + log + " does not exist" + seeAlso;
    const std::string text = ReadTextFile(log);
    bool finished = false;
    // Any line with the word ERROR fails the part at once, even one that comes after a finish
    // line.
    for (std::string_view line : Lines(text)) {
        const std::string_view bare = Bare(line);
        if (HasWord(bare, "ERROR")) {
            const std::size_t at = bare.find("ERROR");
            return label + " failed: " + std::string(bare.substr(at)) + " (see " + log + seeAlso + ")";
        }
        // The finish line must carry this part's exact rerun count. With 4 reruns it must start
        // "Simulation finished: 4 run(s),", and any other count leaves the part unfinished.
        const std::string expected = "Simulation finished: " + std::to_string(part.Reruns) + " run(s),";
        if (bare.substr(0, expected.size()) == expected) finished = true;
    }
    if (!finished) return label + " did not finish: it was stopped or is still running (see " + log + seeAlso + ")";
    if (!dx::FileExists(part.Out))
        return label + " wrote no detailed output " + plat::PathText(part.Out) + " (see " + log + ")";
    return {};
}

std::string ReadPartFile(const fs::path& name) { return ReadTextFile(plat::PathText(dx::ResolveCase(name))); }

}  // namespace

std::string MergeDetailedOutput(const std::vector<std::string>& parts)
{
    std::string heading;
    std::vector<std::string_view> bodies;
    // The heading ends with its first empty line.
    SplitHeadings(
        parts, [](std::string_view l) { return TrimBlanks(l).empty(); }, heading, bodies);
    std::string out = heading;
    // One run writes a nutrient block for a name only once, whatever its case; so must the parts together.
    std::set<std::string> nutrientNames;
    for (std::string_view body : bodies) {
        bool skipping = false;
        for (std::string_view line : Lines(body)) {
            // A dropped block runs up to its first blank line, and that blank line is dropped with
            // it.
            if (skipping) {
                skipping = !BlankLine(line);
                continue;
            }
            const std::string name = NutrientName(line);
            // An insert that fails means the name was already written, so this block is skipped.
            if (!name.empty() && !nutrientNames.insert(name).second) {
                skipping = true;
                continue;
            }
            out += line;
        }
    }
    return out;
}

std::string MergeYearSummary(const std::vector<std::string>& parts, const std::vector<int>& runsBefore)
{
    std::string heading;
    std::vector<std::string_view> bodies;
    SplitHeadings(
        parts, [](std::string_view l) { return l == "OUTPUT"; }, heading, bodies);
    // Every run ends with one empty line, but the file's last one is left out.
    std::string body;
    for (std::size_t p = 0; p < bodies.size(); ++p) {
        // A part with no runsBefore entry gets offset 0. Each body is cut back to the single line
        // end that finishes its last run.
        std::string b = TrimTrailingBlankLines(RenumberRuns(bodies[p], p < runsBefore.size() ? runsBefore[p] : 0));
        if (b.empty()) continue;
        // The CR LF added between parts puts back the one empty line that ends each run; the last
        // part gets none.
        if (!body.empty()) body += Eol;
        body += b;
    }
    return heading + body;
}

std::string MergeStatistics(const std::vector<std::string>& parts)
{
    std::string heading;
    std::vector<std::string_view> bodies;
    SplitHeadings(
        parts, [](std::string_view l) { return l.substr(0, 4) == "**PS"; }, heading, bodies);
    std::string out = heading;
    for (std::string_view b : bodies)
        out += b;
    return out;
}

TMergeResult MergeParts(const std::string& dirName)
{
    const fs::path dir = fs::absolute(plat::PathOf(dirName)).lexically_normal();
    const fs::path manifest = dir / plat::PathOf(SplitManifestName);
    if (!dx::FileExists(manifest))
        throw ESmError("No split session in " + plat::PathText(dir) + ": " + SplitManifestName + " not found");
    const TDxIniFile ini = TDxIniFile::Load(plat::PathText(manifest));
    auto value = [&](const std::string& section, const char* key) { return ini.ReadString(section, key, ""); };
    const int parts = StrToIntOrZero(value("Split", "Parts"));
    const std::string partLog = value("Split", "PartLog");
    const fs::path output = (dir / plat::PathOf(value("Split", "Output"))).lexically_normal();
    const fs::path log = (dir / plat::PathOf(value("Split", "Log"))).lexically_normal();
    // Parts below 1, an empty PartLog or an empty Output make the record unusable; other keys may
    // be missing and then read as 0.
    if (parts < 1 || partLog.empty() || value("Split", "Output").empty())
        throw ESmError("The split record " + plat::PathText(manifest) + " is incomplete");

    // A record edited to fewer parts would leave the others' runs out without a word.
    if (dx::DirectoryExists(dir / plat::PathOf(PartFolderName(parts))))
        throw ESmError("Cannot merge: " + plat::PathText(manifest) + " names " + std::to_string(parts) +
                       " part(s), but the folder also holds " + PartFolderName(parts) + ".");
    std::vector<TPartFiles> files;
    int reruns = 0, seasons = 0;
    // Parts are checked in order, and the first fault throws before any lock is taken or file
    // written.
    for (int p = 0; p < parts; ++p) {
        TPartFiles f;
        f.Folder = dir / plat::PathOf(PartFolderName(p));
        f.Log = dx::ResolveCase(f.Folder / plat::PathOf(partLog));
        f.Out = dx::ResolveCase(f.Folder / plat::PathOf(PartOutFolder) / output.filename());
        // Missing Reruns or Seasons keys read as 0, which then fails the totals check below.
        f.Reruns = StrToIntOrZero(value(PartFolderName(p), "Reruns"));
        const int partSeasons = StrToIntOrZero(value(PartFolderName(p), "Seasons"));
        reruns += f.Reruns;
        seasons += partSeasons;
        std::string fault = PartFault(f, static_cast<std::size_t>(p), dir);
        // Every output is checked before anything is written: cut short, damaged, or not this part's.
        if (fault.empty())
            fault = PartOutputFault(f.Out, ReadPartExpect(f.Folder, f.Reruns, partSeasons),
                                    PartLabel(static_cast<std::size_t>(p)));
        if (!fault.empty()) throw ESmError("Cannot merge: " + fault + ".");
        files.push_back(f);
    }
    // The parts' sums must equal the session totals in the record. For example, part reruns 3 and
    // 2 against a session value of 6 refuse the merge.
    if (reruns != StrToIntOrZero(value("Split", "Reruns")) || seasons != StrToIntOrZero(value("Split", "Seasons")))
        throw ESmError("Cannot merge: the parts in " + plat::PathText(manifest) + " hold " + std::to_string(reruns) +
                       " rerun(s) and " + std::to_string(seasons) + " season(s), the session " +
                       value("Split", "Reruns") + " and " + value("Split", "Seasons") + ": the record was changed.");

    // The session's outputs change only under the run folder's lock, as in a run.
    TSmRunLock lock;
    // The lock is taken on the folder of the session log, with Fail as the wait mode.
    lock.Acquire(plat::PathText(log.parent_path()), TRunLockWait::Fail, nullptr);
    // Both calls run on the same output journal and output name that the commit below uses, before
    // anything new is written.
    dx::CompleteFileSet(dx::OutputSetJournal(plat::PathText(output)));
    dx::RemoveLeftTemporaries(plat::PathText(output));

    TMergeResult result;
    result.Parts = parts;
    // The detailed output comes first; the log text below relies on this, labelling target 0 as
    // detailed.
    std::vector<std::pair<fs::path, std::string>> targets;  // file, merged text
    {
        std::vector<std::string> texts;
        for (const TPartFiles& f : files)
            texts.push_back(ReadPartFile(f.Out));
        targets.emplace_back(output, MergeDetailedOutput(texts));
    }
    std::vector<int> runsBefore;
    // runsBefore holds the running total of earlier parts' reruns. Reruns 3, 2 and 4 give 0, 3 and
    // 5, and result.Runs ends at 9.
    for (const TPartFiles& f : files) {
        runsBefore.push_back(result.Runs);
        result.Runs += f.Reruns;
    }
    std::vector<fs::path> stale;
    for (const char* ext : {".PPS", ".WPS", ".SUM"}) {
        const fs::path target = plat::PathOf(dx::ChangeFileExt(plat::PathText(output), ext));
        std::vector<std::string> texts;
        for (std::size_t p = 0; p < files.size(); ++p) {
            const fs::path name = dx::ResolveCase(plat::PathOf(dx::ChangeFileExt(plat::PathText(files[p].Out), ext)));
            // Once one part has written this file, every later part must have it too. A file
            // missing only in the first part is caught by the size check below.
            if (dx::FileExists(name))
                texts.push_back(ReadPartFile(name));
            else if (!texts.empty())
                throw ESmError("Cannot merge: " + PartLabel(p) + " wrote no " + plat::PathText(name.filename()) +
                               " (see " + plat::PathText(files[p].Log) + ").");
        }
        // When no part wrote this file, the session's old copy is removed in the commit.
        if (texts.empty()) {
            stale.push_back(target);
            continue;
        }
        if (texts.size() != files.size())
            throw ESmError("Cannot merge: " + PartLabel(0) + " wrote no " + plat::PathText(target.filename()) +
                           " (see " + plat::PathText(files[0].Log) + ").");
        targets.emplace_back(target,
                             std::string(ext) == ".SUM" ? MergeStatistics(texts) : MergeYearSummary(texts, runsBefore));
    }

    // The log is rebuilt from each part's "Run " lines in part order. Each such line counts as one
    // season in the result.
    std::string merged = std::string("SEMORA crop growth model") + Eol;
    for (const TPartFiles& f : files) {
        const std::string partLogText = ReadTextFile(plat::PathText(f.Log));
        for (std::string_view line : Lines(partLogText))
            if (Bare(line).substr(0, 4) == "Run ") {
                merged += std::string(Bare(line)) + Eol;
                ++result.Seasons;
            }
    }
    for (std::size_t i = 0; i < targets.size(); ++i)
        merged +=
            std::string(i == 0 ? "Detailed output: " : "Summary output: ") + plat::PathText(targets[i].first) + Eol;
    // The finish line gives the session's totals and ends with CR LF like the other lines.
    merged += "Simulation finished: " + std::to_string(result.Runs) + " run(s), " + std::to_string(result.Seasons) +
              " season(s) in " + std::to_string(parts) + " part(s).\r\n";
    targets.emplace_back(log, merged);

    // All files complete before any is put in place, and put in place as one set: a failure
    // or a kill leaves the earlier output whole, or a journal that names the set incomplete.
    dx::TFileSetCommit set(dx::OutputSetJournal(plat::PathText(output)));
    // Each text is written in full to its own atomic file, then handed to the set; nothing is put
    // in place until Commit.
    for (const auto& [target, text] : targets) {
        dx::TAtomicFile f(target);
        f.Write(text);
        set.Put(f.Keep(), target);
    }
    // Stale summary files are removed in the same commit as the new files, so the set changes
    // together.
    for (const fs::path& s : stale)
        set.Remove(s);
    set.Commit();
    // Files lists the targets in order: detailed output, the summaries, then the log.
    for (const auto& target : targets)
        result.Files.push_back(plat::PathText(target.first));
    return result;
}
