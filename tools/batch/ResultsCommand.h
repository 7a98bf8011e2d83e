#pragma once
// semora-batch results: the detailed output file and its three summary files as JSON or CSV.
#include <iosfwd>
#include <string>

#include <nlohmann/json_fwd.hpp>

class TDetailedOutput;
class TSummaryOutput;

struct TResultsOptions {
    std::string File;        // the detailed output file; empty: the working session's
    bool Csv = false;
    std::string ProgramDir;  // where DIRECT.INI is looked for; empty: the program's folder
    bool Check = false;      // only read, and tell whether every run was read whole
    // The command line ends right after printing: what was read is left to the end of the
    // process, since freeing a large study piece by piece takes longer than the exit.
    bool KeepToExit = false;
};

// The working session's detailed output file named by DIRECT.INI in programDir.
// Throws ESmError when DIRECT.INI is missing.
std::string DefaultOutputFile(const std::string& programDir);

// The readers' data with their own field names; each value whole, as the file wrote it, also
// where the readers keep only the 16 characters the windows show.
nlohmann::json DetailedToJson(const TDetailedOutput& out);
nlohmann::json SummaryToJson(const TSummaryOutput& out);
// The same JSON text as dump() of the above, written run by run.
void WriteDetailedJson(const TDetailedOutput& out, std::ostream& os);
// The same text; each run is removed from out as soon as it is written, for a caller that
// needs the runs no more.
void WriteDetailedJsonReleasing(TDetailedOutput& out, std::ostream& os);
void WriteSummaryJson(const TSummaryOutput& out, std::ostream& os);
// The day tables, one CSV table a production level, separated by an empty line.
void WriteDayTablesCsv(const TDetailedOutput& out, std::ostream& os);

// Reads and prints; messages go to err. Returns a TBatchExit code.
int RunResults(const TResultsOptions& options, std::ostream& os, std::ostream& err);
