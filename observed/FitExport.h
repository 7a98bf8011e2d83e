#pragma once
// Reading a session's output together with an observed-data file, and the fit table and the
// ranking of runs as CSV, shared by the command line and the fit table window.
#include <iosfwd>
#include <string>
#include <vector>

#include "observed/FitTable.h"
#include "observed/SimulatedOutput.h"

// Reads the output files and the observations and compares them. Throws ESmError on a fault in
// the observed file or an output file that cannot be read.
TFitResult CompareFiles(const std::string& outputFile, const std::string& observedFile,
                        TOutputLevel level = TOutputLevel::Automatic);

class TSmFileManager;

// The session name in a timer file's RUNNAM line (the name of the session last written as the
// working set), or empty.
std::string TimerSessionName(const std::string& timerFile);
// The observed-data file of the session that fm describes: "<name>obs.csv" beside the
// session's files, the name being the session's, or for the working session the name its timer
// file records. Empty when there is none.
std::string FindSessionObservedFile(const TSmFileManager& fm);

// "day" or "season".
const char* FitLevelName(TFitLevel level);
// What the run column shows for a pooled row.
inline constexpr const char* PooledRunCaption = "(all runs)";

// variable,level,run,n,obs_mean,...; an undefined statistic is an empty field.
void WriteFitCsv(const TFitResult& fit, std::ostream& os);
// rank,run,<stat>
void WriteRankingCsv(const std::vector<TRunScore>& ranking, TFitStat stat, std::ostream& os);
// A number as CSV and JSON write it: the shortest text that reads back as the same value.
std::string ShortestNumber(double value);
