#include "output/Nutrients.h"

#include <vector>

#include "output/OutputWords.h"
#include "textio/DxTextFile.h"

using smout::Word;

void TNutrients::Take(TField field, const TDxLine& line, int first, int step)
{
    for (int k = 1; k <= 3; ++k) {
        const std::string_view word = Word(line, first + step * (k - 1));
        (this->*field)[static_cast<std::size_t>(k)] = word;
        // A value read again replaces what was kept of it.
        if (!m_long.empty())
            std::erase_if(m_long, [&](const auto& e) { return std::get<0>(e) == field && std::get<1>(e) == k; });
        if (word.size() > Str16::Capacity) m_long.emplace_back(field, k, word);
    }
}

std::string_view TNutrients::Whole(TField field, int k) const
{
    for (const auto& [f, no, value] : m_long)
        if (f == field && no == k) return value;
    return (this->*field)[static_cast<std::size_t>(k)].view();
}

void TNutrients::Clear()
{
    m_long.clear();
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
    Take(&TNutrients::bas, line, 1, 1);
    if (!OutFile.NextLine()) return;
    Take(&TNutrients::rec, line, 1, 1);
    OutFile.SetWordSep("");

    if (!OutFile.SkipUntil(leaves)) return;
    Take(&TNutrients::Leaves, line, 3, 2);
    if (!OutFile.NextLine()) return;
    Take(&TNutrients::Stems, line, 3, 2);
    for (const TField f : {&TNutrients::StorageOrgan, &TNutrients::Ratio, &TNutrients::HarvestIndex,
                           &TNutrients::FertilizerN, &TNutrients::FertilizerP, &TNutrients::FertilizerK}) {
        if (!OutFile.NextLine()) return;
        Take(f, line, 4, 2);
    }
}
