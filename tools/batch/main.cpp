// semora-batch: the SEMORA model's sessions and results on the command line.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <vector>

#include "BatchCommand.h"
#include "textio/Dialogs.h"

int main(int argc, char** argv)
{
    CLI::App app{"SEMORA on the command line: reads the crop model's results (more subcommands to come)."};
    app.name("semora-batch");
    app.set_version_flag("--version", std::string("semora-batch ") + SEMORA_VERSION);
    app.require_subcommand(1);

    // Further subcommands (write, run, save, catalogue) register here in the same way.
    std::vector<TBatchCommand> commands{AddResultsCommand(app)};

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version print to standard output and succeed; usage errors go to standard error.
        return app.exit(e) == 0 ? ExitOk : ExitUsage;
    }

    // Messages of the library go to standard error.
    TDxStderrDialogs dialogs;
    InstallDialogs(&dialogs);
    int rc = ExitUsage;
    for (const TBatchCommand& c : commands) {
        if (!c.Sub->parsed()) continue;
        try {
            rc = c.Run();
        } catch (const std::exception& e) {
            std::cerr << "semora-batch: " << e.what() << '\n';
            rc = ExitFailure;
        }
        break;
    }
    InstallDialogs(nullptr);
    return rc;
}
