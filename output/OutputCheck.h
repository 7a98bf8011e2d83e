#pragma once
// What the readers could not take from damaged output files. The readers stay lenient (a cut
// table or a missing value leaves empty values); these checks look at what they read, after
// the reading, so that the command can say which runs are incomplete.
#include <string>
#include <vector>

class TDetailedOutput;
class TSummaryOutput;

// One line per incomplete run of the detailed output file: which run, and what it lacks.
std::vector<std::string> IncompleteDetailedRuns(const TDetailedOutput& out);
// The same for the summary files named after outputFile that exist.
std::vector<std::string> IncompleteSummaryRuns(const TSummaryOutput& out, const std::string& outputFile);

// Which summary files the session's run options ask for, when they are known.
struct TSummaryFilesAsked {
    bool Known = false;
    bool Pps = false, Wps = false, Sum = false;
};
// One line per summary file that is missing, or whose runs do not match the detailed output's
// (one run per rerun, one year row per season): a file cut at a run boundary reads as whole on
// its own. Without known run options, a summary file counts as asked for when another one of
// the set exists (the model writes them together).
// The detailed output's reruns of each level: each name once with its number of seasons, in
// order. Taken before the runs are released (the JSON output frees them as it goes).
struct TDetailedReruns {
    std::vector<std::pair<std::string, std::size_t>> Potential, Water;
};
TDetailedReruns DetailedReruns(const TDetailedOutput& detailed);
std::vector<std::string> MissingSummaryRuns(const TDetailedReruns& detailed, const TSummaryOutput& summary,
                                            const std::string& outputFile, const TSummaryFilesAsked& asked);

// The lines of the detailed output file that begin a run ("RUNNAM" at the start of a line):
// a table without its totals line makes the reader take the next run's first day row for its
// totals and pass over that run, which only this count shows.
std::size_t CountRunHeaders(const std::string& outputFile);
