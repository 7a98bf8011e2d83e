#pragma once
// One subcommand of semora-batch. Each Add<Name>Command registers its subcommand and options
// on the application and returns what main needs to run it once the command line is parsed.
#include <functional>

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
