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
