#include <CLI/CLI.hpp>

#include <iostream>

#include "BatchCommand.h"
#include "core/SmFileManager.h"
#include "reruns/DataCatalogue.h"

namespace {
void Print(std::ostream& os, const char* kind, const TSmCatalogue& list)
{
    for (const auto& e : list)
        os << kind << '\t' << e.Item.Description << '\t' << e.Item.FileName << '\t' << e.Item.Format << '\t'
           << e.Item.YearBegin << '\t' << e.Item.YearEnd << '\n';
}
}  // namespace

int RunCatalogue(const std::string& programDir, std::ostream& os)
{
    TSmFileManager fm(programDir.empty() ? TSmFileManager::ProgramDirectory() : programDir);
    BuildDataCatalogues(fm);
    Print(os, "crop", CropCatalogue);
    Print(os, "soil", SoilCatalogue);
    Print(os, "station", StationCatalogue);
    FreeDataCatalogues();
    return ExitOk;
}

TBatchCommand AddCatalogueCommand(CLI::App& app)
{
    TBatchCommand c;
    c.Sub = app.add_subcommand("catalogue",
                               "List the crop, soil and station catalogues, one entry a line: kind, description, "
                               "file name, format, first and last year, tab-separated.");
    c.Run = [] { return RunCatalogue("", std::cout); };
    return c;
}
