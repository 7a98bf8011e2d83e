/*
 * Splits a session's reruns into part folders that the model can run separately. RerunSeasons
 * counts each rerun's seasons from the timer's values, with the rerun's own values laid over them.
 * BalanceParts cuts that list into contiguous slices whose largest part is as small as it can be.
 * WriteSplit writes one folder per slice, then the run-part.sh script and, last of all, the
 * split.ini manifest. Before that, PrepareSplitFolder decides whether the target folder may be
 * used or reused.
 */
#include "run/RunSplit.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "core/SmSession.h"
#include "modelio/FileHeader.h"
#include "modelio/RerunFile.h"
#include "run/RunScript.h"
#include "run/SplitFiles.h"
#include "textio/DxErrors.h"
#include "textio/FileUtils.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/StrUtils.h"

namespace fs = std::filesystem;

namespace {

// The timer values that decide how many seasons a run simulates.
struct TSeasonKeys {
    // These defaults hold for keys the timer leaves without a value.
    int IWEATH = 2, INYEAR = 1, IRNDAT = 0, INYRG = 0;
};

void TakeSeasonKey(TSeasonKeys& k, std::string_view name, const std::string& value)
{
    if (dx::SameText(name, "IWEATH"))
        k.IWEATH = StrToIntOrZero(value);
    else if (dx::SameText(name, "INYEAR"))
        k.INYEAR = StrToIntOrZero(value);
    else if (dx::SameText(name, "IRNDAT"))
        k.IRNDAT = StrToIntOrZero(value);
    else if (dx::SameText(name, "INYRG"))
        k.INYRG = StrToIntOrZero(value);
}

// As the model counts: one year of long-term averages, else INYEAR years, and at least the
// INYRG rainfall years where the rainfall option cycles through them.
int SeasonCount(const TSeasonKeys& k)
{
    // IWEATH 1 gives one year, whatever INYEAR says. With IRNDAT between 0 and 2, INYEAR 3 and
    // INYRG 5 give 5 seasons.
    const int years = std::max(1, k.IWEATH == 1 ? 1 : k.INYEAR);
    return k.IRNDAT >= 0 && k.IRNDAT <= 2 ? std::max(years, k.INYRG) : years;
}

// How many parts capacity seasons per part needs.
int PartsNeeded(const std::vector<int>& w, long long capacity)
{
    // The packing is greedy: a part is closed only when it already holds something and the next
    // rerun would overflow it. A rerun larger than the capacity therefore still gets a part of its
    // own. With {3, 4, 2}, capacity 5 needs 3 parts and capacity 6 needs 2.
    int parts = 1;
    long long load = 0;
    for (int x : w) {
        if (load > 0 && load + x > capacity) {
            ++parts;
            load = 0;
        }
        load += x;
    }
    return parts;
}

std::string IniLine(const std::string& key, const std::string& value) { return key + "=" + value + CrLf; }

std::string Relative(const fs::path& target, const fs::path& base)
{
    // lexically_relative gives an empty path when no relative path exists, for example between
    // different drives. The absolute path is used then.
    const fs::path rel = target.lexically_relative(base);
    return rel.empty() ? plat::PathText(target) : plat::PathText(rel);
}

std::string DirectIni(const TSmFileManager& fm, const fs::path& partDir)
{
    // Each data folder is written relative to the part folder and ends with a separator.
    auto dir = [&](const std::string& d) { return dx::WithTrailingSeparator(Relative(AbsolutePath(fm, d), partDir)); };
    std::string s = std::string("[Directory settings for SEMORA]") + CrLf;
    s += IniLine("OUTDIR", PartOutFolder);
    s += IniLine("CRPDIR", dir(fm.CropPath()));
    s += IniLine("WTRDIR", dir(fm.WeatherPath()));
    s += IniLine("CLMDIR", dir(fm.ClimatePath()));
    s += IniLine("DBRDIR", dir(fm.RepairedPath()));
    s += IniLine("SOLDIR", dir(fm.SoilPath()));
    s += IniLine("RUNDIR", "./");
    return s;
}

// Runs one part in its folder; stale output and log go first, so that a part that fails or is
// stopped can never leave the files of an earlier run for the merge to take.
std::string RunPartScript(const std::string& modelFile, const std::string& logName, std::size_t parts)
{
    // The highest valid index, shown in the usage and error texts.
    const std::string last = std::to_string(parts - 1);
    // Anything but a part number would run some other part ("abc" and "1.5" as part 0 or 1).
    const std::string bad = "echo \"run-part.sh: INDEX must be a part number from 0 to " + last +
                            ", not '$index'\" >&2; exit 2";
    // The first case refuses leading zeros and anything that does not start with a digit, the
    // second refuses any non-digit, and the test refuses any index above the last. So "007" and
    // "3a" both stop with exit 2. exec makes the model's exit status the script's own.
    return "#!/bin/sh\n"
           "# Runs one part of a split SEMORA session: run-part.sh INDEX (0 to " + last + ").\n"
           "set -u\n"
           "index=${1:?usage: run-part.sh INDEX}\n"
           "case \"$index\" in 0|[1-9]*) ;; *) " + bad + ";; esac\n"
           "case \"$index\" in *[!0-9]*) " + bad + ";; esac\n"
           "[ \"$index\" -le " + last + " ] || { " + bad + "; }\n"
           "here=$(cd \"$(dirname \"$0\")\" && pwd) || exit 1\n"
           "part=$(printf 'part%03d' \"$index\")\n"
           "cd \"$here/$part\" || exit 1\n"
           "rm -f " +
           std::string(PartOutFolder) + "* \"" + logName +
           "\"\n"
           "exec " +
           ShellQuote(modelFile) + " > \"" + logName + "\" 2>&1\n";
}

// An earlier split may be replaced; anything else in the folder is the user's.
void PrepareSplitFolder(const fs::path& dir)
{
    if (!fs::exists(dir)) {
        fs::create_directories(dir);
        return;
    }
    if (!fs::is_directory(dir)) throw ESmError("Not a folder: " + plat::PathText(dir));
    const bool split = dx::FileExists(dir / plat::PathOf(SplitManifestName));
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = plat::PathText(e.path().filename());
        // Any entry at all in a folder without a manifest refuses the folder. An empty folder
        // passes, because the loop body never runs.
        if (!split)
            throw ESmError("The folder " + plat::PathText(dir) +
                           " is not empty and holds no earlier split; choose another folder.");
        // Only seven-character folders that start with "part", such as part000, are removed. Other
        // entries stay.
        if (name.size() == 7 && name.rfind("part", 0) == 0 && e.is_directory()) fs::remove_all(e.path());
    }
    RemoveFile(plat::PathText(dir / plat::PathOf(SplitManifestName)), true);
}

}  // namespace

std::vector<int> RerunSeasons(const TSmSession& session)
{
    const TSmFileManager& fm = session.FileManager;
    const std::string timer = plat::PathText(AbsolutePath(fm, fm.TimerFullName()));
    TSeasonKeys base;
    for (const char* key : {"IWEATH", "INYEAR", "IRNDAT", "INYRG"}) {
        // Only keys for which the timer gives a value override the defaults.
        const std::string v = TSmRerun::ReadDefaultValue(timer, key, "I");
        if (!v.empty()) TakeSeasonKey(base, key, v);
    }
    if (!session.Rerun.UseReRuns()) return {SeasonCount(base)};
    std::vector<int> seasons;
    for (const TRerunEntry& rerun : session.Rerun.RerunList) {
        // Each rerun starts again from the timer's values, so one rerun's changes never carry over
        // to the next.
        TSeasonKeys k = base;
        for (const TRerunVarEntry& v : rerun.Vars)
            TakeSeasonKey(k, v.Var.Description(), v.Var.Value());
        seasons.push_back(SeasonCount(k));
    }
    return seasons;
}

std::vector<TSplitPart> BalanceParts(const std::vector<int>& seasons, int parts)
{
    const int n = static_cast<int>(seasons.size());
    // Parts are held between 1 and the number of reruns, so 5 parts for 3 reruns give 3. No reruns
    // gives no parts.
    parts = std::min(std::max(parts, 1), n);
    if (n == 0) return {};
    std::vector<int> w(seasons);
    // Reruns of zero seasons weigh 1, so they still count in the balance. Seasons below keeps the
    // true counts.
    for (int& x : w)
        x = std::max(x, 1);
    // The smallest capacity that the greedy packing fits into the parts: optimal for
    // contiguous slices.
    long long lo = *std::max_element(w.begin(), w.end()), hi = std::accumulate(w.begin(), w.end(), 0LL);
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (PartsNeeded(w, mid) <= parts)
            hi = mid;
        else
            lo = mid + 1;
    }
    std::vector<TSplitPart> out;
    TSplitPart cur;
    long long load = 0;
    for (int i = 0; i < n; ++i) {
        const int partsLeft = parts - static_cast<int>(out.size()) - 1;  // after the current one
        // Closing early only lightens a part, and it keeps every part from being empty.
        if (cur.Reruns > 0 && (load + w[i] > lo || n - i == partsLeft)) {
            out.push_back(cur);
            cur = TSplitPart{i, 0, 0};
            load = 0;
        }
        ++cur.Reruns;
        cur.Seasons += seasons[i];
        load += w[i];
    }
    out.push_back(cur);
    return out;
}

// Three digits with leading zeros, so index 7 gives "part007", the same name that printf builds in
// run-part.sh.
std::string PartFolderName(int index) { return Format("part%03d", index); }

TSplitResult WriteSplit(TSmSession& session, const std::string& dir, int parts, const std::string& modelFile)
{
    if (parts < 1) throw ESmError("The number of parts must be at least 1.");
    // The session's own input files are written first, so the timer and rerun file read below are
    // current.
    session.WriteInputFiles();
    const TSmFileManager& fm = session.FileManager;
    const std::vector<int> seasons = RerunSeasons(session);
    TSplitResult result;
    result.Parts = BalanceParts(seasons, parts);

    const fs::path root = fs::absolute(plat::PathOf(dir)).lexically_normal();
    result.Dir = dx::WithTrailingSeparator(plat::PathText(root));
    // Throws for a folder that may not be used, before any part is written.
    PrepareSplitFolder(root);

    // Read once, then copied unchanged into every part when reruns are not in use.
    const std::string rerunText = ReadTextFile(plat::PathText(AbsolutePath(fm, fm.ReRunFullName())));
    const std::vector<TRerunEntry> all = session.Rerun.RerunList;
    for (std::size_t p = 0; p < result.Parts.size(); ++p) {
        const TSplitPart& part = result.Parts[p];
        const fs::path partDir = root / plat::PathOf(PartFolderName(static_cast<int>(p)));
        fs::create_directories(partDir / plat::PathOf(PartOutFolder));
        dx::WriteFileAtomic(partDir / "DIRECT.INI", DirectIni(fm, partDir));
        // The run options, timer and site files are copied into the part folder under their file
        // names alone.
        for (const std::string& f : {fm.RunFullName(), fm.TimerFullName(), fm.SiteFullName()})
            dx::WriteFileAtomic(partDir / plat::PathOf(dx::ExtractFileName(f)),
                                ReadTextFile(plat::PathText(AbsolutePath(fm, f))));
        const std::string rerunName = plat::PathText(partDir / plat::PathOf(fm.ReRunName()));
        if (session.Rerun.UseReRuns()) {
            // The reruns are complete after the validation, so each slice stands on its own.
            TSmRerun slice;
            slice.RerunList.assign(all.begin() + part.FirstRerun, all.begin() + part.FirstRerun + part.Reruns);
            dx::WriteFileAtomic(rerunName, InputFileHeader(rerunName) + RerunFileBody(slice, fm));
        } else {
            dx::WriteFileAtomic(rerunName, rerunText);
        }
    }

    std::string m = std::string("[Split]") + CrLf;
    m += IniLine("Session", fm.SMXName());
    m += IniLine("Parts", std::to_string(result.Parts.size()));
    // Reruns is the length of the season list, so it is 1 for a session without reruns in use.
    m += IniLine("Reruns", std::to_string(seasons.size()));
    m += IniLine("Seasons", std::to_string(std::accumulate(seasons.begin(), seasons.end(), 0)));
    m += IniLine("Output", Relative(AbsolutePath(fm, fm.OutFullName()), root));
    m += IniLine("Log", Relative(AbsolutePath(fm, fm.LogFullName()), root));
    m += IniLine("PartLog", fm.LogName());
    m += IniLine("Model", modelFile);
    for (std::size_t p = 0; p < result.Parts.size(); ++p) {
        const TSplitPart& part = result.Parts[p];
        m += std::string(CrLf) + "[" + PartFolderName(static_cast<int>(p)) + "]" + CrLf;
        // FirstRerun is written 1-based, so part index 0 starts at rerun 1.
        m += IniLine("FirstRerun", std::to_string(part.FirstRerun + 1));
        m += IniLine("Reruns", std::to_string(part.Reruns));
        m += IniLine("Seasons", std::to_string(part.Seasons));
    }
    const fs::path script = root / plat::PathOf(RunPartScriptName);
    dx::WriteFileAtomic(script, RunPartScript(modelFile, fm.LogName(), result.Parts.size()));
    // Execute bits are added for owner, group and others, and the other permissions stay.
    fs::permissions(script, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
    // Last: a split folder without its manifest is never taken for a complete one.
    dx::WriteFileAtomic(root / plat::PathOf(SplitManifestName), m);
    return result;
}
