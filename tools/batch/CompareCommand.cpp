/*
 * Implements the compare subcommand: it works out which session output and observed CSV file to
 * use, computes the fit table through CompareFiles, can rank the runs by one statistic, and writes
 * the result as text, CSV or JSON. FindCompareFiles makes the command-line names absolute first,
 * then reads the program folder's settings through TSmFileManager and restores the current
 * directory. RunCompare ties these steps together and maps failures to exit codes.
 * AddCompareCommand binds the options to CLI11 through shared storage that the returned runner
 * keeps alive.
 */
#include "CompareCommand.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>

#include "BatchCommand.h"
#include "core/SmFileManager.h"
#include "observed/FitExport.h"
#include "observed/ObservedData.h"
#include "textio/DxErrors.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/RegularFile.h"
#include "textio/StrUtils.h"

namespace fs = std::filesystem;

namespace {

// An empty name stays empty, since fs::absolute would turn it into the current directory; its
// error is ignored through ec.
std::string Absolute(const std::string& name)
{
    if (name.empty()) return name;
    std::error_code ec;
    return plat::PathText(fs::absolute(dx::ResolveCase(name), ec).lexically_normal());
}


// Writes the shortest general form at six significant digits: 0.123456789 gives 0.123457, and 1e-7
// gives 1e-07.
std::string Number(double v, int precision = 6)
{
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return std::string(buf, r.ptr);
}



}  // namespace

TCompareFiles FindCompareFiles(const TCompareOptions& o)
{
    TCompareFiles files;
    // Names on the command line are the caller's, taken before the program's folder is made current.
    const std::string session = Absolute(o.Session), observed = Absolute(o.Observed), output = Absolute(o.Output);
    const std::string dir = dx::WithTrailingSeparator(o.ProgramDir.empty() ? TSmFileManager::ProgramDirectory()
                                                                           : Absolute(o.ProgramDir));
    if (!dx::FileExists(dir + "DIRECT.INI")) throw ESmError("File not found " + dir + "DIRECT.INI");
    if (!session.empty() && !dx::FileExists(session)) throw ESmError("session file not found: " + o.Session);
    // The current directory is saved here and restored once the manager's paths are read, so the
    // caller's directory is the same afterwards.
    const fs::path cwd = fs::current_path();
    TSmFileManager fm(dir);
    std::error_code ec;
    const std::string working = Absolute(fm.OutFullName());
    const std::string workingName = TimerSessionName(Absolute(fm.TimerFullName()));
    const std::string runio = Absolute(fm.RunioPath());
    const std::string outPath = Absolute(fm.OutPath());
    fs::current_path(cwd, ec);

    if (!session.empty()) {
        // The session name is the file's base name in upper case: fields/wheat.smx gives WHEAT.
        files.SessionName = dx::UpperCase(dx::RemoveFileExt(dx::ExtractFileName(session)));
    } else {
        // Without a session, the working session's name is used, or SMX when none is known.
        files.SessionName = workingName.empty() ? std::string("SMX") : workingName;
    }

    if (!output.empty()) {
        files.Output = output;
    } else if (session.empty()) {
        files.Output = working;
    } else {
        // The saved output of the session, or the working output when the working session is
        // this one (after "semora-batch run SESSION"): the newer of the two.
        const std::string saved = Absolute(dx::WithTrailingSeparator(outPath) + files.SessionName + ".OUT");
        const bool haveSaved = dx::FileExists(saved);
        // The working output counts only when the working session's name matches this session's
        // name.
        const bool haveWorking = dx::SameText(workingName, files.SessionName) && dx::FileExists(working);
        if (haveSaved && haveWorking) {
            const bool workingNewer =
                fs::last_write_time(plat::PathOf(working), ec) > fs::last_write_time(plat::PathOf(saved), ec);
            files.Output = workingNewer ? working : saved;
            files.Note = std::string("the ") + (workingNewer ? "working" : "saved") + " output of " +
                         files.SessionName + ", the newer one";
        } else if (haveSaved || haveWorking) {
            files.Output = haveSaved ? saved : working;
        } else {
            throw ESmError("no output of session " + files.SessionName + " was found (" + saved +
                           "): run it first with semora-batch run " + o.Session);
        }
    }
    // This also catches an explicit --output, or a working output, that does not exist.
    if (!dx::FileExists(files.Output))
        throw ESmError("no output file " + files.Output + ": run the session first (semora-batch run)");

    if (!observed.empty()) {
        files.Observed = observed;
    } else {
        files.Observed = FindSessionObservedFile(runio, files.SessionName);
        if (files.Observed.empty())
            throw ESmError("no observed data for session " + files.SessionName + ": give OBS.csv or put " +
                           files.SessionName + "obs.csv in " + runio);
    }
    return files;
}


// Builds one object with the files, the level, one entry per fit row and the warnings. N is always
// a number, while undefined statistics and the pooled row's run are null; the ranking appears only
// when one is passed.
nlohmann::json FitToJson(const TFitResult& fit, const std::string& outputFile, const std::vector<TRunScore>* ranking,
                         TFitStat rankStat)
{
    nlohmann::json j;
    j["observed"] = fit.ObservedFile;
    j["output"] = outputFile;
    j["level"] = fit.Level;
    nlohmann::json rows = nlohmann::json::array();
    for (const TFitRow& r : fit.Rows) {
        nlohmann::json row;
        row["variable"] = r.Variable;
        row["level"] = FitLevelName(r.Level);
        row["run"] = r.Run.empty() ? nlohmann::json() : nlohmann::json(r.Run);
        for (TFitStat s : AllFitStats()) {
            const auto v = FitStatValue(r.Stats, s);
            if (s == TFitStat::N) row[FitStatName(s)] = r.Stats.N;
            else row[FitStatName(s)] = v ? nlohmann::json(*v) : nlohmann::json();  // null: undefined
        }
        rows.push_back(std::move(row));
    }
    j["rows"] = std::move(rows);
    j["warnings"] = fit.Warnings;
    if (ranking) {
        nlohmann::json rk = nlohmann::json::array();
        for (const TRunScore& s : *ranking)
            rk.push_back({{"run", s.Run}, {FitStatName(rankStat), s.Score ? nlohmann::json(*s.Score) : nlohmann::json()}});
        j["ranking"] = {{"statistic", FitStatName(rankStat)}, {"runs", std::move(rk)}};
    }
    return j;
}



void WriteFitText(const TFitResult& fit, const std::string& outputFile, std::ostream& os)
{
    os << "Observed:  " << fit.ObservedFile << "\nSimulated: " << outputFile << " (" << fit.Level << ")\n\n";
    // The columns widen to the longest variable and run names, at least 8 and the pooled caption's
    // length, so that rows line up.
    std::size_t varW = 8, runW = std::string(PooledRunCaption).size();
    for (const TFitRow& r : fit.Rows) {
        varW = std::max(varW, r.Variable.size());
        runW = std::max(runW, r.Run.size());
    }
    os << std::left << std::setw(int(varW)) << "Variable" << "  " << std::setw(6) << "Level" << "  "
       << std::setw(int(runW)) << "Run" << std::right;
    // N takes five characters and every other statistic ten, the same widths as the rows below.
    for (TFitStat s : AllFitStats()) os << ' ' << std::setw(s == TFitStat::N ? 5 : 10) << FitStatName(s);
    os << '\n';
    for (const TFitRow& r : fit.Rows) {
        os << std::left << std::setw(int(varW)) << r.Variable << "  " << std::setw(6) << FitLevelName(r.Level) << "  "
           << std::setw(int(runW)) << (r.Run.empty() ? PooledRunCaption : r.Run) << std::right;
        for (TFitStat s : AllFitStats()) {
            if (s == TFitStat::N) {
                os << ' ' << std::setw(5) << r.Stats.N;
                continue;
            }
            const auto v = FitStatValue(r.Stats, s);
            os << ' ' << std::setw(10) << (v ? Number(*v) : std::string("undefined"));
        }
        os << '\n';
    }
    if (fit.Rows.empty()) os << "(nothing compared)\n";
}

void WriteRankingText(const std::vector<TRunScore>& ranking, TFitStat stat, const std::string& variable,
                      std::ostream& os)
{
    os << "Runs ranked by " << FitStatName(stat) << (variable.empty() ? "" : " of " + variable) << ", best first:\n";
    std::size_t runW = 3;
    for (const TRunScore& s : ranking) runW = std::max(runW, s.Run.size());
    // Ranks start at 1 and keep the given order, best first.
    for (std::size_t i = 0; i < ranking.size(); ++i)
        os << std::setw(4) << i + 1 << "  " << std::left << std::setw(int(runW)) << ranking[i].Run << std::right << "  "
           << (ranking[i].Score ? Number(*ranking[i].Score) : std::string("undefined")) << '\n';
}

int RunCompare(const TCompareOptions& options, std::ostream& os, std::ostream& err)
{
    TCompareOptions o = options;
    // One name alone is the observed file, unless it is a session.
    if (o.Observed.empty() && dx::SameText(dx::ExtractFileExt(o.Session), ".smx") == false && !o.Session.empty()) {
        o.Observed = o.Session;
        o.Session.clear();
    }
    std::optional<TFitStat> rankStat;
    if (!o.Rank.empty()) {
        rankStat = ParseFitStat(o.Rank);
        // An unknown statistic, or one that cannot rank, is a usage error, reported before any
        // file is looked for.
        if (!rankStat || !CanRankBy(*rankStat)) {
            err << "semora-batch: --rank " << o.Rank << ": rank by one of " << RankingStatNames() << '\n';
            return ExitUsage;
        }
    }
    TCompareFiles files;
    TFitResult fit;
    std::vector<TRunScore> ranking;
    try {
        files = FindCompareFiles(o);
        if (!files.Note.empty()) err << "semora-batch: reading " << files.Output << " (" << files.Note << ")\n";
        fit = CompareFiles(files.Output, files.Observed, o.Level);
        if (rankStat) ranking = RankRuns(fit, *rankStat, o.Variable);
    } catch (const std::exception& e) {
        err << "semora-batch: " << e.what() << '\n';
        return ExitFailure;
    }
    if (o.Json) {
        // Without a ranking, FitToJson never reads the statistic, so RMSE only fills the argument;
        // dump(1) indents by one space.
        os << FitToJson(fit, files.Output, rankStat ? &ranking : nullptr, rankStat.value_or(TFitStat::RMSE)).dump(1)
           << '\n';
    } else if (o.Csv) {
        // With --rank, the CSV holds the ranking in place of the table.
        if (rankStat) WriteRankingCsv(ranking, *rankStat, os);
        else WriteFitCsv(fit, os);
    } else {
        WriteFitText(fit, files.Output, os);
        if (rankStat) {
            os << '\n';
            WriteRankingText(ranking, *rankStat, o.Variable, os);
        }
    }
    for (const std::string& w : fit.Warnings) err << "semora-batch: warning: " << w << '\n';
    os.flush();
    if (!os) {
        err << "semora-batch: cannot write the comparison\n";
        return ExitFailure;
    }
    // Even after a written table, ExitFailure is returned when no row could be compared.
    return fit.Rows.empty() ? ExitFailure : ExitOk;
}

TBatchCommand AddCompareCommand(CLI::App& app)
{
    // The options are shared because CLI11 keeps references to their fields, and the runner is
    // called after this function has returned.
    auto o = std::make_shared<TCompareOptions>();
    CLI::App* sub = app.add_subcommand(
        "compare",
        "Set observed field data (a CSV file) against the output of a session: n, means, bias, RMSE, relative RMSE,\n"
        "R2, Nash-Sutcliffe efficiency and Willmott's d per variable and run, and pooled over the runs.\n"
        "Without SESSION: the working session. Without OBS.csv: <session>obs.csv beside the session's files.\n"
        "Exit code 1 when nothing could be compared; warnings name what was left out.");
    sub->add_option("SESSION", o->Session, "A saved session file (.smx); the output read is the session's");
    sub->add_option("OBS", o->Observed, "The observed-data file (.csv)");
    CLI::Option* json = sub->add_flag("--json", o->Json, "The table (and ranking) as JSON; undefined statistics are null");
    CLI::Option* csv = sub->add_flag("--csv", o->Csv, "The table as CSV (with --rank: the ranking)");
    json->excludes(csv);
    sub->add_option("--rank", o->Rank, "Rank the runs by this statistic: " + RankingStatNames());
    sub->add_option("--var", o->Variable, "The variable the ranking is by (needed for bias and rmse over several)");
    sub->add_option("--output", o->Output, "The detailed output file to read instead of the session's");
    auto level = AddLevelOption(*sub, o->Level);
    return {sub, [o, level] {
                // This copies the parsed --level into o->Level before RunCompare reads it.
                level();
                return RunCompare(*o, std::cout, std::cerr);
            }};
}

std::function<void()> AddLevelOption(CLI::App& sub, TOutputLevel& level)
{
    // The string is shared with the returned function so it outlives this call; level is captured
    // by reference and must outlive that function.
    auto name = std::make_shared<std::string>("auto");
    sub.add_option("--level", *name, "Production level of the simulated values: auto, potential or water")
        ->check(CLI::IsMember({"auto", "potential", "water"}));
    return [name, &level] {
        // IsMember admits only the three names, so any value other than potential or water here is
        // auto.
        level = *name == "potential" ? TOutputLevel::Potential
                : *name == "water"   ? TOutputLevel::WaterLimited
                                     : TOutputLevel::Automatic;
    };
}
