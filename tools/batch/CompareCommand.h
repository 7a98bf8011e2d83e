#pragma once
// semora-batch compare: observed field data set against a session's output, with the fit
// statistics per variable and run, pooled, and the runs ranked by one statistic.
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "observed/FitExport.h"
#include "observed/FitTable.h"
#include "observed/SimulatedOutput.h"

namespace CLI {
class App;
}

// The --level option of compare and calibrate; its value is put into level once the command
// line is parsed (call the returned function then).
std::function<void()> AddLevelOption(CLI::App& sub, TOutputLevel& level);

struct TCompareOptions {
    std::string Session;     // a saved session (.smx); empty: the working session
    std::string Observed;    // the observed-data file; empty: "<session>obs.csv" beside the session
    std::string Output;      // the detailed output file; empty: the session's
    std::string ProgramDir;  // where DIRECT.INI is looked for; empty: the program's folder
    std::string Rank;        // a statistic to rank the runs by; empty: no ranking
    std::string Variable;    // the variable the ranking is by; empty: see RankRuns
    TOutputLevel Level = TOutputLevel::Automatic;
    bool Json = false;
    bool Csv = false;
};

// Where the session's files are: the output to read and the observed file, resolved.
struct TCompareFiles {
    std::string SessionName;
    std::string Output;
    std::string Observed;
    std::string Note;  // why this output was taken, when there was a choice
};
// Throws ESmError saying what is missing and what to do.
TCompareFiles FindCompareFiles(const TCompareOptions& options);

// The table and the ranking, in the three forms.
nlohmann::json FitToJson(const TFitResult& fit, const std::string& outputFile, const std::vector<TRunScore>* ranking,
                         TFitStat rankStat);
void WriteFitText(const TFitResult& fit, const std::string& outputFile, std::ostream& os);
void WriteRankingText(const std::vector<TRunScore>& ranking, TFitStat stat, const std::string& variable,
                      std::ostream& os);

// Returns a TBatchExit code; messages and warnings go to err.
int RunCompare(const TCompareOptions& options, std::ostream& os, std::ostream& err);
