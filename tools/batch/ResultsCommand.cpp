#include "ResultsCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "BatchCommand.h"
#include "core/SmFileManager.h"
#include "output/DetailedOutput.h"
#include "output/OutputCheck.h"
#include "output/SummaryOutput.h"
#include "run/PartCheck.h"
#include "textio/DxErrors.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

std::string DefaultOutputFile(const std::string& programDir)
{
    const std::string dir = dx::WithTrailingSeparator(programDir.empty() ? TSmFileManager::ProgramDirectory() : programDir);
    // Without its settings the command line has nothing sound to fall back on.
    if (!dx::FileExists(dir + "DIRECT.INI")) throw ESmError("File not found " + dir + "DIRECT.INI");
    const fs::path cwd = fs::current_path();
    TSmFileManager fm(dir);  // resolves the folders against the program's folder
    std::error_code ec;
    const std::string out = plat::PathText(fs::absolute(dx::ResolveCase(fm.OutFullName()), ec).lexically_normal());
    fs::current_path(cwd, ec);
    return out;
}

namespace {
// The working session's run options tell which summary files its output has; a file given by
// name has none to tell.
TSummaryFilesAsked SummaryFilesAsked(const TResultsOptions& options)
{
    TSummaryFilesAsked asked;
    if (!options.File.empty()) return asked;
    const std::string dir =
        dx::WithTrailingSeparator(options.ProgramDir.empty() ? TSmFileManager::ProgramDirectory() : options.ProgramDir);
    const std::string runFolder = TSmFileManager::RunFolderOf(dir);
    if (!dx::FileExists(plat::PathOf(runFolder) / "runopt.dat")) return asked;
    const TPartExpect e = ReadPartExpect(plat::PathOf(runFolder), 0, 0);
    asked.Known = true;
    asked.Pps = e.Pps;
    asked.Wps = e.Wps;
    asked.Sum = e.Sum;
    return asked;
}
}  // namespace

int RunResults(const TResultsOptions& options, std::ostream& os, std::ostream& err)
{
    std::string file = options.File;
    try {
        if (file.empty()) file = DefaultOutputFile(options.ProgramDir);
    } catch (const std::exception& e) {
        err << "semora-batch: " << e.what() << '\n';
        return ExitFailure;
    }

    auto owned = std::make_unique<TDetailedOutput>(file);
    TDetailedOutput& detailed = *owned;
    // Never destroyed, and still reachable, so leak checkers do not count what it keeps.
    static auto* const keptToExit = new std::vector<std::unique_ptr<TDetailedOutput>>;
    struct TKeep {
        std::unique_ptr<TDetailedOutput>& owned;
        bool keep;
        ~TKeep()
        {
            if (keep) keptToExit->push_back(std::move(owned));
        }
    } keepAtEnd{owned, options.KeepToExit};
    try {
        detailed.ReadOutputFile(file);
    } catch (const std::exception& e) {
        err << "semora-batch: " << e.what() << '\n';
        return ExitFailure;
    }

    if (detailed.Data.PotentialList.empty() && detailed.Data.WaterList.empty()) {
        err << "semora-batch: no runs found in " << file << '\n';
        return ExitFailure;
    }
    // What could not be read whole is told, and the rest is still printed.
    std::vector<std::string> incomplete = IncompleteDetailedRuns(detailed);
    if (options.Csv) {
        WriteDayTablesCsv(detailed, os);
    } else if (options.Check) {
        TSummaryOutput summary;
        summary.ReadOutputFiles(file);
        for (std::string& line : IncompleteSummaryRuns(summary, file))
            incomplete.push_back(std::move(line));
        // A run passed over by the reader (its table had no totals line) is not read whole.
        const std::size_t headers = CountRunHeaders(file);
        const std::size_t read = detailed.Data.PotentialList.size() + detailed.Data.WaterList.size();
        if (headers > read && detailed.Data.StoppedAtRun.empty())  // a stop is told already
            incomplete.push_back(file + ": " + std::to_string(headers) + " run headers, but " + std::to_string(read) +
                                 " runs read: a table without its totals line hides the run after it");
        // Checking also holds the summary files against the detailed output's runs.
        for (std::string& line : MissingSummaryRuns(DetailedReruns(detailed), summary, file, SummaryFilesAsked(options)))
            incomplete.push_back(std::move(line));
        os << file << ": " << detailed.Data.PotentialList.size() << " potential and " << detailed.Data.WaterList.size()
           << " water-limited runs, " << (incomplete.empty() ? "all read whole" : "some not read whole") << '\n';
    } else {
        // The JSON text is made one run at a time, and each run is freed once written: the
        // summaries, read next (their reader raises nothing), then fit in that memory.
        os << "{\"detailed\":";
        WriteDetailedJsonReleasing(detailed, os);
        TSummaryOutput summary;
        summary.ReadOutputFiles(file);
        for (std::string& line : IncompleteSummaryRuns(summary, file))
            incomplete.push_back(std::move(line));
        os << ",\"summary\":";
        WriteSummaryJson(summary, os);
        os << "}\n";
    }
    os.flush();
    if (!os) {
        err << "semora-batch: cannot write the results\n";
        return ExitFailure;
    }
    for (const std::string& line : incomplete)
        err << "semora-batch: warning: " << line << '\n';
    return incomplete.empty() ? ExitOk : ExitFailure;
}

TBatchCommand AddResultsCommand(CLI::App& app)
{
    auto options = std::make_shared<TResultsOptions>();
    CLI::App* sub =
        app.add_subcommand("results",
                           "Print the detailed output file and its three summary files (.pps, .wps, .sum).\n"
                           "Without FILE: the working session's detailed output named by DIRECT.INI.\n"
                           "Exit code 1 when no run is found, or when a run could not be read whole (a warning on\n"
                           "standard error names it; what could be read is still printed).");
    auto jsonFlag = std::make_shared<bool>(false);
    CLI::Option* json =
        sub->add_flag("--json", *jsonFlag, "One JSON object {\"detailed\": ..., \"summary\": ...} (the default)");
    CLI::Option* csv = sub->add_flag("--csv", options->Csv,
                                     "The day tables as CSV: the potential table, an empty line, the water-limited table");
    CLI::Option* check = sub->add_flag("--check", options->Check,
                                       "Only read the files and tell whether every run was read whole (the exit code too)");
    json->excludes(csv);
    check->excludes(json);
    check->excludes(csv);
    sub->add_option("FILE", options->File, "The detailed output file (.out)");
    options->KeepToExit = true;
    return {sub, [options, jsonFlag] { return RunResults(*options, std::cout, std::cerr); }};
}
