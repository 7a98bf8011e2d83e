#pragma once
// Joins the output of a split session's parts (RunSplit.h) into the session's own output
// files, in rerun order, as one run of the whole session writes them.
#include <string>
#include <vector>

struct TMergeResult {
    std::vector<std::string> Files;  // the session files written, absolute
    int Parts = 0, Runs = 0, Seasons = 0;
};

// Checks every part first: a part whose folder, log or output is missing, whose log reports
// an error, or whose log does not end the simulation with all of its runs (stopped, killed)
// raises ESmError naming the part and its log, and nothing is written. Otherwise writes the
// detailed output, the summary files the parts wrote (removing the session's others) and the
// log, each put in place only when all are complete.
TMergeResult MergeParts(const std::string& dir);

// The text merges, one text per part in order. The summary files number their runs, so each
// part's first run number is given (runsBefore[p] runs precede part p). Throw ESmError
// "part <n>: ..." when a part's file does not belong with the first.
std::string MergeDetailedOutput(const std::vector<std::string>& parts);
std::string MergeYearSummary(const std::vector<std::string>& parts, const std::vector<int>& runsBefore);
std::string MergeStatistics(const std::vector<std::string>& parts);
