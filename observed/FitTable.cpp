/*
 * Sets observed points against simulated output and ranks runs by the resulting statistics.
 * CompareObserved sends each observation to a day or a season column and collects matched pairs by
 * (column, level) group and by run, warning about each point it cannot match. For each group it
 * then emits one row per run, followed by one pooled row with an empty run name; Rows and Pairs
 * stay aligned index for index. RankedGroups picks the groups a statistic may be averaged over,
 * Score averages value and loss for one run, and RankRuns sorts runs by that loss.
 */
#include "observed/FitTable.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "observed/ObservedData.h"
#include "observed/SimulatedOutput.h"
#include "textio/DxErrors.h"
#include "textio/Paths.h"

namespace {

std::string Join(const std::vector<std::string>& names, const char* sep = ", ")
{
    std::string s;
    // The separator goes only between names, so {"a", "b"} gives "a, b" and an empty list gives an
    // empty string.
    for (const std::string& n : names) s += (s.empty() ? "" : sep) + n;
    return s;
}

// The runs an observation holds for: every run without a name; otherwise the runs of that
// name, compared exactly, or, when none is, without regard to case.
std::vector<std::string> RunsFor(const TObservation& p, const TSimulatedOutput& sim)
{
    if (p.RunName.empty()) return sim.RunNames();
    std::vector<std::string> exact, loose;
    for (const std::string& r : sim.RunNames()) {
        if (r == p.RunName) exact.push_back(r);
        else if (dx::SameText(r, p.RunName)) loose.push_back(r);
    }
    // Case-blind matches count only when there is no exact match. With runs "a" and "A", a point
    // for "a" goes to "a" alone.
    return exact.empty() ? loose : exact;
}

std::string When(int year, int day)
{
    // Season values carry day 0, which gives "season 2001". A day gives the ISO date followed by
    // the day number.
    return day > 0 ? YearDayToIso(year, day) + " (day " + std::to_string(day) + ")" : "season " + std::to_string(year);
}

}  // namespace

std::string YearDayToIso(int year, int day)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int m = 0, d = day;
    while (m < 11 && d > days[m] + (m == 1 && leap ? 1 : 0)) d -= days[m] + (m == 1 && leap ? 1 : 0), ++m;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, m + 1, d);
    return buf;
}

TFitResult CompareObserved(const TObservedData& observed, const TSimulatedOutput& simulated)
{
    TFitResult fit;
    fit.ObservedFile = observed.FileName;
    fit.Level = simulated.LevelName();
    const std::string& file = observed.FileName;

    std::vector<std::string> unknown;
    for (const std::string& v : observed.Variables)
        if (!simulated.DayColumn(v) && !simulated.SeasonColumn(v)) unknown.push_back(v);
    // Unknown variables are reported once, with a list of what the output does offer. Their points
    // are later skipped without further warnings.
    if (!unknown.empty())
        fit.Warnings.push_back(file + ": the " + fit.Level + " output has no column " + Join(unknown, ", no column ") +
                               "; its day tables have " + Join(simulated.DayColumns()) + "; its season rows have " +
                               Join(simulated.SeasonColumns()));

    // (variable, level) in the order of first appearance; then run -> pairs.
    struct TGroup {
        std::string Variable;
        TFitLevel Level;
        std::map<std::string, std::vector<TFitPair>> ByRun;
    };
    std::vector<TGroup> groups;
    const auto group = [&](const std::string& var, TFitLevel level) -> TGroup& {
        for (TGroup& g : groups)
            if (g.Variable == var && g.Level == level) return g;
        groups.push_back({var, level, {}});
        return groups.back();
    };
    std::set<std::string> missingRuns;
    for (const TObservation& p : observed.Points) {
        const auto dayCol = simulated.DayColumn(p.Variable), seasonCol = simulated.SeasonColumn(p.Variable);
        if (!dayCol && !seasonCol) continue;
        const std::string where = file + ", line " + std::to_string(p.Line) + ": ";
        TFitLevel level;
        std::string col;
        // A point with a day goes to the day column when one exists. A point without a day, or one
        // whose variable has only a season column, goes to the season level. A day-only variable
        // without a day is rejected.
        if (p.Day > 0 && dayCol) {
            level = TFitLevel::Day;
            col = *dayCol;
        } else if (seasonCol) {
            level = TFitLevel::Season;
            col = *seasonCol;
        } else {
            fit.Warnings.push_back(where + p.Variable + " is a day-level variable: the row needs a DAY or a DATE");
            continue;
        }
        const std::vector<std::string> runs = RunsFor(p, simulated);
        if (runs.empty()) {
            // A missing run name is reported once, however many points name it.
            if (missingRuns.insert(p.RunName).second)
                fit.Warnings.push_back(where + "the output has no run named " + p.RunName + " (its runs: " +
                                       Join(simulated.RunNames()) + ")");
            continue;
        }
        std::vector<std::string> noRow, noValue;
        for (const std::string& run : runs) {
            const std::optional<double> v = level == TFitLevel::Day ? simulated.DayValue(run, p.Year, p.Day, col)
                                                                    : simulated.SeasonValue(run, p.Year, col);
            if (!v) {
                const bool row = level == TFitLevel::Day ? simulated.HasDay(run, p.Year, p.Day)
                                                         : simulated.HasSeason(run, p.Year);
                (row ? noValue : noRow).push_back(run);
                continue;
            }
            // Pairs are grouped by the output column name, and season pairs store day 0.
            group(col, level).ByRun[run].push_back({run, p.Year, level == TFitLevel::Day ? p.Day : 0, p.Value, *v,
                                                    p.SD, p.Line});
        }
        const auto runText = [&](const std::vector<std::string>& rs) {
            // When every candidate run failed and there were several, the warning says "any run"
            // instead of listing them.
            return rs.size() == runs.size() && runs.size() > 1 ? std::string("any run") : "run " + Join(rs);
        };
        if (!noRow.empty())
            fit.Warnings.push_back(where + col + " on " + When(p.Year, level == TFitLevel::Day ? p.Day : 0) +
                                   ": the output holds no such " + (level == TFitLevel::Day ? "day" : "season") +
                                   " for " + runText(noRow));
        if (!noValue.empty())
            fit.Warnings.push_back(where + col + " on " + When(p.Year, level == TFitLevel::Day ? p.Day : 0) +
                                   ": the output gives no value (-99) for " + runText(noValue));
    }

    // Day level before season level of one variable; variables in the order they came.
    std::stable_sort(groups.begin(), groups.end(), [&](const TGroup& a, const TGroup& b) {
        // The position is looked up with SameText, because a group holds the output's column name
        // rather than the observed spelling. Names that are not found sort last.
        const auto pos = [&](const std::string& v) {
            for (std::size_t i = 0; i < observed.Variables.size(); ++i)
                if (dx::SameText(observed.Variables[i], v)) return i;
            return observed.Variables.size();
        };
        if (pos(a.Variable) != pos(b.Variable)) return pos(a.Variable) < pos(b.Variable);
        return a.Level == TFitLevel::Day && b.Level == TFitLevel::Season;
    });
    std::set<std::string> withPairs;
    for (const TGroup& g : groups) {
        std::vector<TFitPair> all;
        // Runs are visited in the output's order, not the map's, so rows follow the output.
        for (const std::string& run : simulated.RunNames()) {
            const auto it = g.ByRun.find(run);
            if (it == g.ByRun.end()) continue;
            withPairs.insert(run);
            std::vector<double> o, s;
            for (const TFitPair& p : it->second) {
                o.push_back(p.Observed);
                s.push_back(p.Simulated);
            }
            fit.Rows.push_back({g.Variable, g.Level, run, ComputeFit(o, s)});
            fit.Pairs.push_back(it->second);
            all.insert(all.end(), it->second.begin(), it->second.end());
        }
        std::vector<double> o, s;
        for (const TFitPair& p : all) {
            o.push_back(p.Observed);
            s.push_back(p.Simulated);
        }
        // The pooled row combines the pairs of every run, and its empty run name marks it. It is
        // emitted even when only one run had pairs.
        fit.Rows.push_back({g.Variable, g.Level, std::string(), ComputeFit(o, s)});
        fit.Pairs.push_back(std::move(all));
    }
    for (const std::string& run : simulated.RunNames())
        if (withPairs.count(run)) fit.Runs.push_back(run);
    if (fit.Rows.empty() && !observed.Points.empty())
        fit.Warnings.push_back(file + ": no observation could be set against the output");
    return fit;
}

namespace {

using TGroupKey = std::pair<std::string, TFitLevel>;

// The (variable, level) groups a statistic is taken over; see RankRuns.
std::vector<TGroupKey> RankedGroups(const TFitResult& fit, TFitStat stat, const std::string& variable)
{
    if (!CanRankBy(stat))
        throw ESmError("runs cannot be ranked by " + FitStatName(stat) + "; rank by one of " + RankingStatNames());
    std::vector<TGroupKey> groups, all;
    for (const TFitRow& r : fit.Rows) {
        const TGroupKey g{r.Variable, r.Level};
        if (std::find(all.begin(), all.end(), g) == all.end()) all.push_back(g);
    }
    if (variable.empty()) {
        // This counts groups, so one variable compared at both day and season level already makes
        // two groups, and rmse or bias is refused.
        if (all.size() > 1 && !IsDimensionless(stat))
            throw ESmError(FitStatName(stat) + " has the unit of its variable and several variables were compared: "
                           "name one variable, or rank by rrmse, r2, nse or d");
        return all;
    }
    for (const auto& g : all)
        if (dx::SameText(g.first, variable) && groups.empty()) groups.push_back(g);
    if (groups.empty()) {
        std::vector<std::string> names;
        for (const auto& g : all)
            if (std::find(names.begin(), names.end(), g.first) == names.end()) names.push_back(g.first);
        throw ESmError("no observations of " + variable + " were set against the output" +
                       (names.empty() ? std::string() : " (compared: " + Join(names) + ")"));
    }
    return groups;
}

// The mean of the statistic over the rows of run (empty: the pooled rows) in the groups.
TRunScore Score(const TFitResult& fit, TFitStat stat, const std::vector<TGroupKey>& groups, const std::string& run)
{
    TRunScore s{run, std::nullopt, std::nullopt};
    double sumV = 0, sumL = 0;
    int n = 0;
    for (const TFitRow& r : fit.Rows) {
        // An empty run selects the pooled rows, which is how PooledScore uses this function.
        if (r.Run != run) continue;
        if (std::find(groups.begin(), groups.end(), TGroupKey{r.Variable, r.Level}) == groups.end()) continue;
        const auto v = FitStatValue(r.Stats, stat);
        const auto l = FitStatLoss(r.Stats, stat);
        // A row whose statistic is undefined is left out of the mean rather than counted as zero.
        // With no rows left, score and loss stay empty.
        if (!v || !l) continue;
        sumV += *v;
        sumL += *l;
        ++n;
    }
    if (n > 0) {
        s.Score = sumV / n;
        s.Loss = sumL / n;
    }
    return s;
}

}  // namespace

std::vector<TRunScore> RankRuns(const TFitResult& fit, TFitStat stat, const std::string& variable)
{
    const std::vector<TGroupKey> groups = RankedGroups(fit, stat, variable);
    std::vector<TRunScore> scores;
    for (const std::string& run : fit.Runs) scores.push_back(Score(fit, stat, groups, run));
    std::stable_sort(scores.begin(), scores.end(), [](const TRunScore& a, const TRunScore& b) {
        // Lower loss ranks first and runs without a loss go last. stable_sort keeps the fit.Runs
        // order among ties.
        if (a.Loss && b.Loss) return *a.Loss < *b.Loss;
        return a.Loss.has_value() && !b.Loss.has_value();
    });
    return scores;
}

TRunScore PooledScore(const TFitResult& fit, TFitStat stat, const std::string& variable)
{
    return Score(fit, stat, RankedGroups(fit, stat, variable), std::string());
}
