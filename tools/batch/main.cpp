// semora-batch: the SEMORA model's sessions and results on the command line.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <vector>

#include "BatchCommand.h"
#include "SessionCommands.h"
#include "SplitCommands.h"
#include "textio/Dialogs.h"
#include "textio/Platform.h"

int main(int argc, char** argv)
{
    plat::BinaryStandardOutput();
    // UTF-8 arguments whatever the system's code page.
    std::vector<std::string> arguments = plat::ProgramArguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (std::string& a : arguments)
        utf8Argv.push_back(a.data());
    utf8Argv.push_back(nullptr);
    argc = static_cast<int>(arguments.size());
    argv = utf8Argv.data();

    CLI::App app{"SEMORA on the command line: sessions, runs, data catalogues and results of the crop model."};
    app.name("semora-batch");
    app.set_version_flag("--version", std::string("semora-batch ") + SEMORA_VERSION);
    app.require_subcommand(1);

    TSessionOptions sessionOptions;
    TSplitOptions splitOptions;
    std::string mergeDir;
    std::vector<TBatchCommand> commands{AddWriteCommand(app, sessionOptions),
                                        AddRunCommand(app, sessionOptions),
                                        AddSaveCommand(app, sessionOptions),
                                        AddCatalogueCommand(app),
                                        AddResultsCommand(app),
                                        AddSplitCommand(app, splitOptions),
                                        AddSlurmCommand(app, splitOptions),
                                        AddMergeCommand(app, mergeDir),
                                        AddCompareCommand(app),
                                        AddCalibrateCommand(app)};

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
        // What a command prints (the files it wrote, where the results are) is part of its
        // result: output that could not be written (a full disk, a closed pipe) fails it.
        if (!std::cout.flush() && rc == ExitOk) {
            std::cerr << "semora-batch: cannot write to standard output\n";
            rc = ExitFailure;
        }
        break;
    }
    InstallDialogs(nullptr);
    return rc;
}
