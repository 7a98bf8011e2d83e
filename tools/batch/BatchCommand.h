#pragma once
// One subcommand of semora-batch. Each Add<Name>Command registers its subcommand and options
// on the application and returns what main needs to run it once the command line is parsed.
#include <functional>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

// Exit codes of semora-batch.
enum TBatchExit : int { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

struct TBatchCommand {
    CLI::App* Sub = nullptr;
    std::function<int()> Run;  // returns a TBatchExit code
};

TBatchCommand AddResultsCommand(CLI::App& app);
TBatchCommand AddCatalogueCommand(CLI::App& app);
TBatchCommand AddCompareCommand(CLI::App& app);
TBatchCommand AddCalibrateCommand(CLI::App& app);
struct TSessionOptions;
// The options live in main, as long as the command line's parse.
TBatchCommand AddWriteCommand(CLI::App& app, TSessionOptions& options);
TBatchCommand AddRunCommand(CLI::App& app, TSessionOptions& options);
TBatchCommand AddSaveCommand(CLI::App& app, TSessionOptions& options);
struct TSplitOptions;
TBatchCommand AddSplitCommand(CLI::App& app, TSplitOptions& options);
TBatchCommand AddSlurmCommand(CLI::App& app, TSplitOptions& options);
TBatchCommand AddMergeCommand(CLI::App& app, std::string& dir);

// The catalogues of the workspace whose program folder is programDir (empty: this program's).
// Files that cannot be read are named on err; ExitFailure when os cannot be written.
int RunCatalogue(const std::string& programDir, std::ostream& os, std::ostream& err);
