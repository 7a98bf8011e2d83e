// Any detailed output file reads to its end without fault, hang or leak, and finds no more
// runs than it has run lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/support/FuzzFile.h"
#include "output/DetailedOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const TFuzzFiles files;
    const std::string name = files.Write("SMX.OUT", data, size);
    TDetailedOutput out(name);
    out.ReadOutputFile(name);

    std::size_t runLines = 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = text.find("RUNNAM"); at != std::string_view::npos; at = text.find("RUNNAM", at + 1)) ++runLines;
    const TRunOutput& d = out.Data;
    if (d.PotentialList.size() + d.WaterList.size() > runLines) std::abort();
    if (d.BalanceList.size() > d.WaterList.size()) std::abort();
    if (d.NutrientsList.size() > d.PotentialList.size()) std::abort();
    return 0;
}
