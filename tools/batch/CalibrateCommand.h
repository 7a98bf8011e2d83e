#pragma once
// semora-batch calibrate: model parameters searched within bounds so that a session's output
// fits observed data best; each round's parameter sets run together as the reruns of one run.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "observed/SimulatedOutput.h"

struct TCalibrateOptions {
    std::string Session;     // a saved session (.smx); empty: the working session
    std::string Observed;    // the observed-data file; empty: "<session>obs.csv" beside the session
    std::vector<std::string> Vary;  // NAME=LOW:HIGH
    std::string Stat = "rmse";
    std::string Variable;    // the variable the statistic is taken of; empty: see RankRuns
    int MaxEvaluations = 60;
    int Starts = 4;          // parameter sets per round
    std::uint64_t Seed = 1;
    std::string Name;        // the session the best set is saved as; empty: from the session's name
    bool Force = false;      // replace an existing saved session of that name
    std::string ProgramDir;  // empty: the program's folder
    bool NoWait = false;
    TOutputLevel Level = TOutputLevel::Automatic;
};

// One varied parameter as given on the command line.
struct TVaryBound {
    std::string Name;
    double Low = 0, High = 0;
};
// Parses NAME=LOW:HIGH; throws ESmError saying what is wrong.
TVaryBound ParseVary(const std::string& text);

// The name of the k-th rerun of a round (at most 6 characters, as RUNNAM allows).
std::string CalibrationRunName(int index);

// Returns a TBatchExit code; progress goes to os, messages to err.
int RunCalibrate(const TCalibrateOptions& options, std::ostream& os, std::ostream& err);
