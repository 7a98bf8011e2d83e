#include "output/Nutrients.h"

#include "output/OutputWords.h"
#include "textio/DxTextFile.h"

using smout::Word;

namespace {
void Take(TNutrients::TTriple& to, const TDxLine& line, int first)
{
    for (int k = 1; k <= 3; ++k) to[static_cast<std::size_t>(k)] = Word(line, first + 2 * (k - 1));
}
}  // namespace

void TNutrients::Clear()
{
    for (TTriple* t : {&bas, &rec, &Leaves, &Stems, &StorageOrgan, &Ratio, &HarvestIndex, &FertilizerN,
                       &FertilizerP, &FertilizerK})
        for (auto& v : *t) v.clear();
}

void TNutrients::ReadNutrientsData(TDxTextFile& OutFile)
{
    // The two comma-separated lines must not leave the separator set for the blocks after them.
    struct TBlankSeparator {
        TDxTextFile& f;
        ~TBlankSeparator() { f.SetWordSep(""); }
    } restore{OutFile};
    ReadBlock(OutFile);
}

// A block that is missing, or cut short by the end of the file, keeps empty values for the
// lines it does not have.
void TNutrients::ReadBlock(TDxTextFile& OutFile)
{
    static const std::vector<std::string> marker{"SUMMARY", "CROP", "PRODUCTION", "AND", "NUTRIENT"};
    static const std::vector<std::string> leaves{"Leaves"};
    if (!OutFile.SkipUntil(marker)) return;
    const TDxLine& line = OutFile.Line();

    OutFile.SetWordSep(",");
    if (!OutFile.NextLine()) return;
    for (int k = 1; k <= 3; ++k) bas[static_cast<std::size_t>(k)] = Word(line, k);
    if (!OutFile.NextLine()) return;
    for (int k = 1; k <= 3; ++k) rec[static_cast<std::size_t>(k)] = Word(line, k);
    OutFile.SetWordSep("");

    if (!OutFile.SkipUntil(leaves)) return;
    Take(Leaves, line, 3);
    if (!OutFile.NextLine()) return;
    Take(Stems, line, 3);
    for (TTriple* t : {&StorageOrgan, &Ratio, &HarvestIndex, &FertilizerN, &FertilizerP, &FertilizerK}) {
        if (!OutFile.NextLine()) return;
        Take(*t, line, 4);
    }
}
