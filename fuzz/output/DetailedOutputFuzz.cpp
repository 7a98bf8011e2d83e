// Any detailed output file reads to its end without fault, hang or leak, and finds no more
// runs than it has run lines. The presence flags, found by searching whole buffers, are those
// of reading the file line by line, one pass after the other.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/support/FuzzFile.h"
#include "output/DetailedOutput.h"
#include "textio/DxTextFile.h"

namespace {
struct TFlags {
    bool water = false, whole = false, root = false, groundwater = false, nutrients = false;
    bool operator==(const TFlags&) const = default;
};

TFlags LineByLine(const std::string& name)
{
    TDxTextFile f(name);
    TFlags flags;
    flags.water = f.SkipUntil({"WATER"});
    if (flags.water) {
        flags.whole = f.SkipUntil({"WATER", "BALANCE", "WHOLE"});
        if (flags.whole) {
            f.NextLine();
            flags.groundwater = f.Line().MatchNo("within", 2);
        }
        f.ResetFile();
        flags.root = f.SkipUntil({"WATER", "BALANCE", "ROOT", "ZONE"});
        if (flags.root) flags.groundwater = f.SkipUntil({"capillary", "rise"});
    }
    f.ResetFile();
    flags.nutrients = f.SkipUntil({"SUMMARY", "CROP", "PRODUCTION", "AND", "NUTRIENT"});
    return flags;
}
}  // namespace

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
    const TFlags found{d.HasWaterLimited, d.HasWaterBalance, d.HasRootZone, d.HasGroundwater, d.HasNutrients};
    if (!(found == LineByLine(name))) std::abort();
    return 0;
}
