/*
 * Prints the crop, soil and station catalogues as tab-separated lines on standard output, and
 * warns on standard error about each data file left out because it could not be read.
 */
#include <CLI/CLI.hpp>

#include <iostream>
#include <vector>

#include "BatchCommand.h"
#include "core/SmFileManager.h"
#include "reruns/DataCatalogue.h"

namespace {
void Print(std::ostream& os, const char* kind, const TSmCatalogue& list)
{
    // Each entry gives one line, led by its kind, with fields in the order the subcommand's help
    // names them.
    for (const auto& e : list)
        os << kind << '\t' << e.Item.Description << '\t' << e.Item.FileName << '\t' << e.Item.Format << '\t'
           << e.Item.YearBegin << '\t' << e.Item.YearEnd << '\n';
}
}  // namespace

// An empty programDir means the program's own folder. The catalogues are built before printing and
// freed after it, and a failed write gives ExitFailure.
int RunCatalogue(const std::string& programDir, std::ostream& os, std::ostream& err)
{
    TSmFileManager fm(programDir.empty() ? TSmFileManager::ProgramDirectory() : programDir);
    std::vector<std::string> unreadable;
    BuildDataCatalogues(fm, &unreadable);
    // A data file left out is told, so that a missing entry does not go unexplained.
    for (const std::string& file : unreadable)
        err << "semora-batch: warning: left out of the catalogue, cannot be read: " << file << '\n';
    Print(os, "crop", CropCatalogue);
    Print(os, "soil", SoilCatalogue);
    Print(os, "station", StationCatalogue);
    FreeDataCatalogues();
    if (!os.flush()) {
        err << "semora-batch: cannot write the catalogue\n";
        return ExitFailure;
    }
    return ExitOk;
}

TBatchCommand AddCatalogueCommand(CLI::App& app)
{
    TBatchCommand c;
    c.Sub = app.add_subcommand("catalogue",
                               "List the crop, soil and station catalogues, one entry a line: kind, description, "
                               "file name, format, first and last year, tab-separated.");
    c.Run = [] { return RunCatalogue("", std::cout, std::cerr); };
    return c;
}
