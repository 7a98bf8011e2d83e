#pragma once
// The model program's work: read the inputs, run every run and season, write the output.
#include <atomic>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

struct TModelRunOptions {
    bool WriteOutput = true;  // false: simulate only (for measurements)
    unsigned Threads = 0;     // seasons simulated at once; 0: one per processor core
};

struct TModelRunSummary {
    int Runs = 0;
    int Seasons = 0;
    std::string OutFile;                    // empty when nothing was written
    std::vector<std::string> SummaryFiles;  // ".pps", ".wps", ".sum" as far as written
};

// The processor cores this process may use: those of its CPU set (as a batch scheduler such as
// Slurm gives a task), not every core of the machine.
unsigned UsableCores();

// Records that season `index` failed: `first` keeps the lowest failing index, whichever thread
// reports first, so that the failure reported is the first in run and year order.
void KeepLowestFailure(std::atomic<std::size_t>& first, std::size_t index);

// programDir holds DIRECT.INI. Progress goes to log. Throws EModelError (nothing written).
// Runs and seasons are independent and are simulated on several threads; the files are
// written in run and year order and are the same whatever the number of threads.
TModelRunSummary RunModel(const std::string& programDir, std::ostream& log, const TModelRunOptions& options = {});

// Runs the model and reports a failure as the control centre expects: one line with the word
// "ERROR" and what is wrong, then explanatory lines. Returns the exit status.
int RunModelProgram(const std::string& programDir, std::ostream& log);
