/*
 * Runs the calibrate subcommand. The command line's bounds and statistic are checked before a
 * session is opened. Inside WithSession, the bounds are narrowed to the variable table's ranges,
 * and a start point is taken from the session's first run. Each search round writes every
 * parameter set, crossed with every run of the session, as reruns named CALnnn. It runs them as
 * one model run with standard output silenced, reads the output once and scores each set against
 * the observed data for RunSearch. The best set is then run again under the session's own run
 * names and saved as a session.
 */
#include "CalibrateCommand.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>

#include "BatchCommand.h"
#include "CalibrationSearch.h"
#include "CompareCommand.h"
#include "RunInterrupt.h"
#include "SessionCommands.h"
#include "core/SmCommands.h"
#include "core/SmFileDialogs.h"
#include "core/SmSession.h"
#include "core/SmWindow.h"
#include "observed/FitTable.h"
#include "observed/ObservedData.h"
#include "output/DetailedOutput.h"
#include "output/SummaryOutput.h"
#include "reruns/VariableTable.h"
#include "run/RunController.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/StrUtils.h"

namespace fs = std::filesystem;

namespace {

// Each round's run reports its success; only failures are worth telling.
class TQuietRunDialogs : public TDxForwardingDialogs {
public:
    // Only ShowInfo is overridden; every other dialog call keeps the base class's behaviour.
    void ShowInfo(const std::string&) override {}
};

// A rerun value: plain decimals (no exponent), enough of them for the smallest ranges.
std::string ValueText(double v, bool integer)
{
    // Integer parameters are rounded to the nearest whole number, so 3.6 becomes "4".
    if (integer) return std::to_string(static_cast<long long>(std::llround(v)));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 10);
    std::string s(buf, r.ptr);
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    return s;
}

// While it exists, the standard output of this process and of what it starts goes nowhere: the
// run script's banner every round would bury the rounds' lines.
class TSilencedStdout {
public:
    TSilencedStdout()
    {
        // Flushing first sends text written before the redirection to the real standard output.
        std::cout.flush();
        std::fflush(stdout);
        m_saved = plat::Dup(1);
        const int null = plat::Open(plat::PathOf(plat::NullDevice()), plat::OpenWrite);
        // Descriptor 1 is replaced only when both the copy and the null device opened; otherwise
        // output stays where it was. Processes started meanwhile inherit descriptor 1.
        if (m_saved >= 0 && null >= 0) plat::Dup2(null, 1);
        if (null >= 0) plat::Close(null);
    }
    ~TSilencedStdout()
    {
        // Flushing before restoring sends text written while silenced to the null device, not to
        // the restored output.
        std::fflush(stdout);
        if (m_saved >= 0) {
            plat::Dup2(m_saved, 1);
            plat::Close(m_saved);
        }
    }
    // Copying is deleted so that the saved descriptor is restored and closed only once.
    TSilencedStdout(const TSilencedStdout&) = delete;
    TSilencedStdout& operator=(const TSilencedStdout&) = delete;

private:
    int m_saved = -1;
};

// Six significant digits, so 1234567 prints as "1.23457e+06".
std::string Number(double v)
{
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

struct TParameter {
    TSearchParameter Search;
    TRerunVar Var;  // as the variable table describes it
};

// The variable is found by its description with dx::SameText. When the run lacks it, a copy of the
// table's variable is added so that its other properties come along.
void SetVar(TRerunVarList& vars, const TRerunVar& model, const std::string& value)
{
    for (TRerunVarEntry& e : vars)
        if (dx::SameText(e.Var.Description(), model.Description())) {
            e.Var.SetValue(value);
            return;
        }
    TRerunVar v = model;
    v.SetValue(value);
    vars.push_back({v.Description(), v});
}

// Gives text such as "TSUM1=950 SPAN=35", rounding integer parameters as ValueText does.
std::string PointText(const std::vector<TParameter>& params, const TPoint& x)
{
    std::string s;
    for (std::size_t i = 0; i < params.size() && i < x.size(); ++i)
        s += (i ? " " : "") + params[i].Search.Name + "=" +
             (params[i].Search.Integer ? ValueText(x[i], true) : Number(x[i]));
    return s;
}

}  // namespace

TVaryBound ParseVary(const std::string& text)
{
    // The colon is searched only from the '='. For example, "TSUM1=800:1400" gives eq 5 and colon
    // 9, so LOW is "800" and HIGH is "1400".
    const std::size_t eq = text.find('='), colon = text.find(':', eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || colon == std::string::npos || eq == 0)
        throw ESmError("--vary " + text + ": write NAME=LOW:HIGH, for example TSUM1=800:1400");
    TVaryBound b;
    b.Name = TrimBlanks(text.substr(0, eq));
    if (!TryStrToFloat(text.substr(eq + 1, colon - eq - 1), b.Low) || !TryStrToFloat(text.substr(colon + 1), b.High))
        throw ESmError("--vary " + text + ": LOW and HIGH must be numbers");
    if (!(b.Low < b.High)) throw ESmError("--vary " + text + ": LOW must be below HIGH");
    return b;
}

std::string CalibrationRunName(int index)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "CAL%03d", index % 1000);
    return buf;
}

int RunCalibrate(const TCalibrateOptions& o, std::ostream& os, std::ostream& err)
{
    // Command-line mistakes are caught before any session is opened, and they return ExitUsage (2)
    // rather than ExitFailure.
    const std::optional<TFitStat> stat = ParseFitStat(o.Stat);
    if (!stat || !CanRankBy(*stat)) {
        err << "semora-batch: --stat " << o.Stat << ": use one of " << RankingStatNames() << '\n';
        return ExitUsage;
    }
    std::vector<TVaryBound> bounds;
    try {
        for (const std::string& v : o.Vary) bounds.push_back(ParseVary(v));
    } catch (const std::exception& e) {
        err << "semora-batch: " << e.what() << '\n';
        return ExitUsage;
    }
    if (bounds.empty()) {
        err << "semora-batch: nothing to vary: give --vary NAME=LOW:HIGH\n";
        return ExitUsage;
    }
    // The caller's names, before start-up changes the current folder.
    std::error_code ec;
    const std::string observedGiven =
        o.Observed.empty() ? std::string() : plat::PathText(fs::absolute(plat::PathOf(o.Observed), ec));
    TSessionOptions so;
    so.Session = o.Session;
    so.ProgramDir = o.ProgramDir;
    so.NoWait = o.NoWait;

    TRunInterrupt interrupt;
    int rc = ExitFailure;
    try {
        rc = WithSession(so, [&](TSmSession& session) -> int {
            TSmFileManager& fm = session.FileManager;
            TSmRerun& rr = session.Rerun;
            const std::string sessionName = fm.SMXName();
            const std::string obsFile = observedGiven.empty() ? FindSessionObservedFile(fm.RunioPath(), sessionName)
                                                              : plat::PathText(dx::ResolveCase(observedGiven));
            if (obsFile.empty())
                throw ESmError("no observed data for session " + sessionName + ": give OBS.csv or put " + sessionName +
                               "obs.csv in " +
                               plat::PathText(fs::absolute(plat::PathOf(fm.RunioPath())).lexically_normal()));
            const TObservedData obs = ReadObservedFile(obsFile);

            // The parameters, within the variable table's ranges too.
            std::vector<TParameter> params;
            for (const TVaryBound& b : bounds) {
                const TRerunVar* v = VariableTable.Find(b.Name);
                if (!v) throw ESmError(b.Name + " is not in the variable table " + std::string(VariableTableFileName));
                // Only real ('R') and integer ('I') variables pass; an empty type becomes ' ' and
                // is refused.
                const char type = v->VarType().empty() ? ' ' : v->VarType()[0];
                if (type != 'R' && type != 'I')
                    throw ESmError(b.Name + " is not a number variable (type " + v->VarType() + ") and cannot be calibrated");
                TParameter p;
                p.Var = *v;
                // The bounds are intersected with the table's range. For example, --vary
                // TSUM1=800:1400 with a range of 900:2000 is searched over 900:1400, and err says
                // so.
                p.Search = {v->Description(), std::max(b.Low, v->Min()), std::min(b.High, v->Max()), type == 'I'};
                if (!(p.Search.Low < p.Search.High))
                    throw ESmError(b.Name + ": the bounds " + Number(b.Low) + ":" + Number(b.High) +
                                   " leave nothing within the variable table's range " + Number(v->Min()) + ":" +
                                   Number(v->Max()));
                if (p.Search.Low > b.Low || p.Search.High < b.High)
                    err << "semora-batch: " << b.Name << " is searched within " << Number(p.Search.Low) << ":"
                        << Number(p.Search.High) << ", the variable table's range\n";
                params.push_back(p);
            }

            // The session's own runs, each to be run with every parameter set of a round.
            std::vector<TRerunVarList> base;
            std::vector<std::string> baseNames;
            // Each rerun's first variable holds its run name, which is kept to map the CALnnn
            // names back later.
            if (rr.UseReRuns()) {
                for (const TRerunEntry& e : rr.RerunList) {
                    base.push_back(e.Vars);
                    baseNames.push_back(e.Vars.empty() ? std::string() : e.Vars[0].Var.Value());
                }
            } else {
                // Without reruns the model names the run after the session.
                base.push_back(rr.RerunList.at(0).Vars);
                base.back().at(0).Var.SetValue(sessionName.substr(0, TRerunVar::NameLength));
                baseNames.push_back(sessionName.substr(0, TRerunVar::NameLength));
            }
            // The limit follows CalibrationRunName's three digits. For example, 4 starts times 300
            // runs would be 1200 reruns, so that case is refused.
            const int starts = std::max(1, o.Starts);
            if (std::size_t(starts) * base.size() > 999)
                throw ESmError("a round would hold " + std::to_string(std::size_t(starts) * base.size()) +
                               " reruns; at most 999: lower --starts");

            TPoint start;
            for (TParameter& p : params) {
                // A parameter without a parsable value in the first run or its default starts as
                // NaN.
                double v = std::nan("");
                std::string text;
                for (const TRerunVarEntry& e : base[0])
                    if (dx::SameText(e.Var.Description(), p.Search.Name)) text = e.Var.Value();
                if (text.empty()) {
                    try {
                        text = rr.GetDefaultVarValue(p.Var.Description(), p.Var.VarType(), p.Var.FileType());
                    } catch (const std::exception&) {
                    }
                }
                TryStrToFloat(text, v);
                start.push_back(v);
            }

            TNoWindow window;
            TShellRunLauncher shell(false);
            TRunInterrupt::TLauncher launcher(shell);
            TSignalPump pump;
            TRunSeams seams{launcher, pump, [](const std::string&) {}, TSmFileManager::ProgramDirectory() + "semora-batch"};
            const std::string outFile =
                plat::PathText(fs::absolute(dx::ResolveCase(fm.OutFullName())).lexically_normal());

            // Runs the given sets of values as the reruns of one model run.
            const auto runSets = [&](const std::vector<TPoint>& points, bool calibrationNames) {
                rr.RerunList.clear();
                for (std::size_t c = 0; c < points.size(); ++c)
                    for (std::size_t r = 0; r < base.size(); ++r) {
                        TRerunEntry e{"", base[r]};
                        if (calibrationNames) e.Vars.at(0).Var.SetValue(CalibrationRunName(int(c * base.size() + r)));
                        for (std::size_t i = 0; i < params.size(); ++i)
                            SetVar(e.Vars, params[i].Var, ValueText(points[c][i], params[i].Search.Integer));
                        rr.RerunList.push_back(std::move(e));
                    }
                rr.SetUseReRuns(true);
                TQuietRunDialogs quiet;
                TSilencedStdout silence;
                if (!Run1Click(session, window, seams))
                    throw ESmError("the model run failed; its log: " +
                                   plat::PathText(fs::absolute(dx::ResolveCase(fm.LogFullName())).lexically_normal()));
            };

            // Only the first point of the first evaluation reports warnings and checks that any
            // observation matched the output.
            bool warned = false;
            // The output file is read once per round. Each point's reruns are then renamed back to
            // the session's run names, so that the observations, which are keyed by those names,
            // match, and each point gets one loss in order.
            const TBatchEvaluator evaluate = [&](const std::vector<TPoint>& points) {
                runSets(points, true);
                TDetailedOutput detailed(outFile);
                detailed.ReadOutputFile(outFile);
                TSummaryOutput summary;
                summary.ReadOutputFiles(outFile);
                const TSimulatedOutput sim(detailed, summary, obs.Variables, o.Level);
                std::vector<std::optional<double>> losses;
                for (std::size_t c = 0; c < points.size(); ++c) {
                    std::vector<std::pair<std::string, std::string>> names;
                    for (std::size_t r = 0; r < base.size(); ++r)
                        names.emplace_back(CalibrationRunName(int(c * base.size() + r)), baseNames[r]);
                    const TFitResult fit = CompareObserved(obs, sim.Renamed(names));
                    if (!warned) {
                        for (const std::string& w : fit.Warnings) err << "semora-batch: warning: " << w << '\n';
                        warned = true;
                        if (fit.Rows.empty()) throw ESmError("no observation could be set against the output");
                    }
                    losses.push_back(PooledScore(fit, *stat, o.Variable).Loss);
                }
                return losses;
            };

            os << "Calibrating " << sessionName << " against " << obsFile << " by " << FitStatName(*stat)
               << (o.Variable.empty() ? "" : " of " + o.Variable) << ": ";
            for (std::size_t i = 0; i < params.size(); ++i)
                os << (i ? ", " : "") << params[i].Search.Name << " " << Number(params[i].Search.Low) << " to "
                   << Number(params[i].Search.High);
            os << "; " << starts << " set(s) a round, at most " << o.MaxEvaluations << " evaluations, seed " << o.Seed
               << '\n';
            // R2, NSE and Willmott are searched as 1 minus the statistic. For example, a loss of
            // 0.12 prints as 0.88, while the other statistics print the loss as it is.
            const auto lossToStat = [&](double loss) {
                switch (*stat) {
                case TFitStat::R2:
                case TFitStat::NSE:
                case TFitStat::Willmott: return 1.0 - loss;
                default: return loss;
                }
            };
            TSearchOptions so2;
            so2.MaxEvaluations = o.MaxEvaluations;
            so2.Starts = starts;
            so2.Seed = o.Seed;
            std::vector<TSearchParameter> sp;
            for (const TParameter& p : params) sp.push_back(p.Search);
            const TSearchResult result = RunSearch(sp, start, so2, evaluate, [&](const TSearchRound& r) {
                os << "Round " << r.Round << ": " << r.Points.size() << " set(s); best "
                   << (*stat == TFitStat::Bias ? "|bias|" : FitStatName(*stat)) << " "
                   << (r.BestLoss ? Number(lossToStat(*r.BestLoss)) : std::string("undefined")) << " at "
                   << PointText(params, r.Best) << " (" << r.Evaluations << " evaluations)" << std::endl;
            });
            // The search ends without a defined loss when every evaluation left the statistic
            // undefined.
            if (!result.BestLoss) throw ESmError("no parameter set could be judged: the statistic stayed undefined");
            os << "Best: " << PointText(params, result.Best) << ", "
               << (*stat == TFitStat::Bias ? "|bias|" : FitStatName(*stat)) << " " << Number(lossToStat(*result.BestLoss))
               << " after " << result.Evaluations << " evaluations in " << result.Rounds << " rounds\n";

            // The best set under the session's own run names, run once more so that the saved
            // session's output is its own, then saved.
            runSets({result.Best}, false);
            std::string name = o.Name;
            // Without --name, "wheat1" is saved as "WHEATC".
            if (name.empty()) name = dx::UpperCase(sessionName.substr(0, 5)) + "C";
            TGivenFile dialogs(name, o.Force);
            TSmCommands commands(session, window, dialogs);
            commands.AskBeforeReplacing = !o.Force;
            // A false result here means an existing session was not replaced, which happens when
            // --force is absent.
            if (!commands.SaveSessionAsDialog()) {
                err << "semora-batch: the best set was not saved: session " << name
                    << " exists (give --force to replace it, or --name)\n";
                return int(ExitFailure);
            }
            os << "Saved as "
               << plat::PathText(
                      fs::absolute(dx::ResolveCase(fm.RunioPath() + fm.SMXName() + ".smx")).lexically_normal())
               << '\n';
            return int(ExitOk);
        });
    } catch (const TRunInterrupted&) {
    } catch (const std::exception& e) {
        // An error raised while a signal stopped the run is not reported as such. The signal's
        // exit code follows instead; for example, signal 2 gives 130.
        if (!TRunInterrupt::Received()) {
            err << "semora-batch: " << e.what() << '\n';
            return ExitFailure;
        }
    }
    if (const int sig = TRunInterrupt::Received()) {
        err << "semora-batch: the calibration was stopped by signal " << sig << '\n';
        return 128 + sig;
    }
    return rc;
}

TBatchCommand AddCalibrateCommand(CLI::App& app)
{
    // The options live in shared memory because CLI11 fills them while parsing and the returned
    // Run lambda reads them after this function has ended.
    auto o = std::make_shared<TCalibrateOptions>();
    CLI::App* sub = app.add_subcommand(
        "calibrate",
        "Search model parameters within bounds (and within the variable table's ranges) so that the session's\n"
        "output fits observed data best. Each round runs one parameter set per search (--starts) for every run\n"
        "of the session as the reruns of one model run; the best set is run once more and saved as a session.\n"
        "The searches are bound-constrained Nelder-Mead (NLopt) from starting points drawn from --seed.");
    sub->add_option("SESSION", o->Session, "A saved session file (.smx)")->required();
    sub->add_option("OBS", o->Observed, "The observed-data file (.csv); default: <session>obs.csv beside the session");
    // One value a time, so that a name after it is still the observed file.
    sub->add_option("--vary", o->Vary, "A parameter and its bounds, NAME=LOW:HIGH (repeatable)")
        ->required()
        ->allow_extra_args(false);
    sub->add_option("--stat", o->Stat, "The statistic to optimise: " + RankingStatNames() + " (default rmse)");
    sub->add_option("--var", o->Variable, "The variable the statistic is taken of (needed for rmse and bias over several)");
    sub->add_option("--max-evals", o->MaxEvaluations, "Parameter sets to try in all (default 60)")
        ->check(CLI::Range(1, 100000));
    sub->add_option("--starts", o->Starts, "Searches side by side, the parameter sets of a round (default 4)")
        ->check(CLI::Range(1, 99));
    sub->add_option("--seed", o->Seed, "Seed of the starting points (default 1)");
    sub->add_option("--name", o->Name, "The session to save the best set as (default: the session's name + C)");
    sub->add_flag("--force", o->Force, "Replace an existing saved session of that name");
    sub->add_flag("--no-wait", o->NoWait, "Fail instead of waiting while another run uses the run folder");
    auto level = AddLevelOption(*sub, o->Level);
    // level() runs first so that the parsed output level is applied before RunCalibrate reads
    // o->Level.
    return {sub, [o, level] {
                level();
                return RunCalibrate(*o, std::cout, std::cerr);
            }};
}
