#pragma once
// Observations set against the simulated values: a day-level variable on the observation's
// own day (no interpolation), a season variable by year; statistics per variable and run, and
// pooled over the runs, with warnings for what could not be compared.
#include <optional>
#include <string>
#include <vector>

#include "observed/FitStatistics.h"

struct TObservedData;
class TSimulatedOutput;

enum class TFitLevel { Day, Season };

// One compared value.
struct TFitPair {
    std::string Run;
    int Year = 0;
    int Day = 0;  // 0 for a season value
    double Observed = 0;
    double Simulated = 0;
    std::optional<double> SD;
    int Line = 0;
};

struct TFitRow {
    std::string Variable;   // the output's name of the column
    TFitLevel Level = TFitLevel::Day;
    std::string Run;        // empty: pooled over all runs
    TFitStatistics Stats;
};

struct TFitResult {
    std::string ObservedFile;
    std::string Level;                  // the production level of the simulated values
    // Per variable (in the observed file's order, a day-level before a season-level one of the
    // same name): one row per run in the output's order, then the pooled row.
    std::vector<TFitRow> Rows;
    // The pairs behind each row, index by index (the pooled row has those of all runs).
    std::vector<std::vector<TFitPair>> Pairs;
    std::vector<std::string> Runs;      // the runs that have at least one pair, in output order
    std::vector<std::string> Warnings;  // each one line, naming the observation's file and line
};

TFitResult CompareObserved(const TObservedData& observed, const TSimulatedOutput& simulated);

// "2001-05-03" for year 2001, day 123.
std::string YearDayToIso(int year, int day);

// One run's standing under a statistic.
struct TRunScore {
    std::string Run;
    std::optional<double> Score;  // the statistic's value (mean over variables, see RankRuns)
    std::optional<double> Loss;   // what the order is by: smaller is better
};

// The runs, best first, by the statistic of one variable (given by name, case ignored; a name
// with both levels is taken at day level), or, with variable empty, of the only variable, or the
// mean over the variables of a statistic without unit. Runs where the statistic is undefined
// come last, in output order. Throws ESmError for an unknown variable, for a statistic that
// cannot rank, and for a statistic with a unit over several variables.
std::vector<TRunScore> RankRuns(const TFitResult& fit, TFitStat stat, const std::string& variable = {});
// The same measure for the pooled rows (all runs together), as a calibration judges a
// parameter set; throws as RankRuns does.
TRunScore PooledScore(const TFitResult& fit, TFitStat stat, const std::string& variable = {});
