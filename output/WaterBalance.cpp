/*
 * Reads the seasonal water balance blocks of a detailed output text file into 16-character fields.
 * Any value longer than its field is also kept whole on the side. ReadBalance clears everything,
 * reads the whole-system block, then reads the root-zone block. Each block is found by its marker
 * words and read line by line, taking values by word position. Set is how read values enter: it
 * stores the text in the field and records the whole text in m_long when the field cannot hold it;
 * Whole gives that record or the field itself. Clear and ClearRoot empty m_long in step with the
 * fields.
 */
#include "output/WaterBalance.h"

#include <algorithm>
#include <iterator>

#include "output/OutputWords.h"
#include "textio/DxTextFile.h"

using smout::Word;

void TWaterBalance::Clear()
{
    Title.clear();
    m_long.clear();
    // RunName, RunYear, RainYear and Groundwater are left as they are.
    for (Str16* v : {&Change1, &Change2, &ToAtmos, &CheckSum1, &InitMaxRootZone, &InitSurfStorage, &Irrigation,
                     &Rainfall, &TotalInitIn, &FinalMaxRootZone, &FinalSurfStorage, &EvapWaterSurface,
                     &EvapSoilSurface, &Transpiration, &SurfaceRunoff, &LostToDeepSoil, &TotalFinalOut})
        v->clear();
    // m_long is already empty here, so this only empties the root-zone fields.
    ClearRoot();
}

void TWaterBalance::ClearRoot()
{
    // The root-zone fields, including Checksum2, which is declared among the whole-system ones.
    static constexpr TField root[] = {&TWaterBalance::Checksum2,         &TWaterBalance::InitialWaterStock,
                                      &TWaterBalance::Infiltration,      &TWaterBalance::AddedByRootGrowth,
                                      &TWaterBalance::CapillaryRise,     &TWaterBalance::TotalInitInRoot,
                                      &TWaterBalance::FinalWaterStock,   &TWaterBalance::EvapSoilSurfaceRoot,
                                      &TWaterBalance::TranspirationRoot, &TWaterBalance::Perculation,
                                      &TWaterBalance::FinalOut};
    for (const TField f : root) (this->*f).clear();
    // Only the kept whole texts of root-zone fields go, so a long whole-system value survives when
    // ClearRoot is called alone.
    std::erase_if(m_long, [](const auto& e) { return std::find(std::begin(root), std::end(root), e.first) != std::end(root); });
}

std::string_view TWaterBalance::Whole(TField field) const
{
    // A kept whole text comes first because the field itself holds only the cut text; m_long is
    // usually empty, so the linear search stays short.
    for (const auto& [f, value] : m_long)
        if (f == field) return value;
    return (this->*field).view();
}

void TWaterBalance::Set(TField field, std::string_view text)
{
    this->*field = text;
    // A value set again replaces what was kept of it.
    if (!m_long.empty()) std::erase_if(m_long, [&](const auto& e) { return e.first == field; });
    // Example: a 20-character value is kept whole beside its field, while a 16-character one fits
    // and is not kept.
    if (text.size() > Str16::Capacity) m_long.emplace_back(field, text);
}

void TWaterBalance::Take(TField field, const TDxLine& line, int no) { Set(field, Word(line, no)); }

void TWaterBalance::ReadBalance(TDxTextFile& OutFile, bool hasGw, bool HasWb, bool HasRoot)
{
    Clear();
    // When the whole-system block ends the file early, the root-zone block is not looked for; with
    // HasWb false, reading goes straight to the root zone.
    if (HasWb && !ReadWholeSystem(OutFile, hasGw)) return;
    if (HasRoot) ReadRootZone(OutFile, hasGw);
}

// A block that is missing, or that the end of the file cuts short, keeps empty values for the
// lines it does not have rather than repeating the file's last line. False at the end of the file.
bool TWaterBalance::ReadWholeSystem(TDxTextFile& OutFile, bool hasGw)
{
    static const std::vector<std::string> marker{"WATER", "BALANCE"};
    if (!OutFile.SkipUntil(marker)) return false;
    // The code reads each later line through this same reference after NextLine moves the file on.
    const TDxLine& line = OutFile.Line();
    // Keeps at most TitleCapacity (80) characters of the marker line.
    Title = line.Str().substr(0, TitleCapacity);

    // Each early return leaves the fields not yet taken empty, as Clear set them.
    if (!OutFile.NextLine()) return false;
    Take(&TWaterBalance::InitMaxRootZone, line, 5);
    Take(&TWaterBalance::FinalMaxRootZone, line, 10);
    Take(&TWaterBalance::Change1, line, 12);
    if (!OutFile.NextLine()) return false;
    Take(&TWaterBalance::InitSurfStorage, line, 4);
    Take(&TWaterBalance::FinalSurfStorage, line, 8);
    Take(&TWaterBalance::Change2, line, 10);
    if (!OutFile.NextLine()) return false;
    Take(&TWaterBalance::Irrigation, line, 2);
    Take(&TWaterBalance::EvapWaterSurface, line, 6);
    if (!OutFile.NextLine()) return false;
    Take(&TWaterBalance::Rainfall, line, 2);
    Take(&TWaterBalance::EvapSoilSurface, line, 6);
    if (!OutFile.NextLine()) return false;
    Take(&TWaterBalance::Transpiration, line, 2);
    Take(&TWaterBalance::ToAtmos, line, 5);
    if (!OutFile.NextLine()) return false;
    Take(&TWaterBalance::SurfaceRunoff, line, 3);
    if (!OutFile.NextLine()) return false;
    // The value sits at word 4 in the groundwater layout and at word 5 without it.
    Take(&TWaterBalance::LostToDeepSoil, line, hasGw ? 4 : 5);
    if (!OutFile.NextLine()) return false;
    Take(&TWaterBalance::TotalInitIn, line, 5);
    Take(&TWaterBalance::TotalFinalOut, line, 10);
    Take(&TWaterBalance::CheckSum1, line, 12);
    return true;
}

void TWaterBalance::ReadRootZone(TDxTextFile& OutFile, bool hasGw)
{
    static const std::vector<std::string> marker{"WATER", "BALANCE", "ROOT", "ZONE"};
    // A missing root-zone block leaves all root-zone fields empty.
    if (!OutFile.SkipUntil(marker)) return;
    const TDxLine& line = OutFile.Line();

    if (!OutFile.NextLine()) return;
    Take(&TWaterBalance::InitialWaterStock, line, 4);
    Take(&TWaterBalance::FinalWaterStock, line, 8);
    if (!OutFile.NextLine()) return;
    Take(&TWaterBalance::Infiltration, line, 2);
    Take(&TWaterBalance::EvapSoilSurfaceRoot, line, 6);
    if (!OutFile.NextLine()) return;
    Take(&TWaterBalance::AddedByRootGrowth, line, 5);
    Take(&TWaterBalance::TranspirationRoot, line, 7);
    if (!OutFile.NextLine()) return;
    if (hasGw) {
        Take(&TWaterBalance::CapillaryRise, line, 3);
        Take(&TWaterBalance::Perculation, line, 5);
    } else {
        // Without groundwater the line has no capillary rise, so percolation is word 2. Assigning
        // directly skips Set, which is harmless because Clear already dropped any kept whole value
        // of this field.
        CapillaryRise = "0.0";
        Take(&TWaterBalance::Perculation, line, 2);
    }
    if (!OutFile.NextLine()) return;
    Take(&TWaterBalance::TotalInitInRoot, line, 5);
    Take(&TWaterBalance::FinalOut, line, 9);
    Take(&TWaterBalance::Checksum2, line, 11);
}
