#pragma once
// The seasonal water balance of one water-limited run: the whole soil column and the root zone.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textio/Str16.h"

class TDxLine;
class TDxTextFile;

class TWaterBalance {
public:
    static constexpr std::size_t TitleCapacity = 80;

    void Clear();
    void ClearRoot();
    // hasGw selects the groundwater layout; HasWb and HasRoot say which blocks to read.
    void ReadBalance(TDxTextFile& OutFile, bool hasGw, bool HasWb, bool HasRoot);

    using TField = Str16 TWaterBalance::*;
    // A value as the file wrote it: whole, where the field holds only its first 16 characters.
    std::string_view Whole(TField field) const;
    // field := text, and the text whole beside it when the field cuts it.
    void Set(TField field, std::string_view text);

    Str16 RunName;
    Str16 RunYear;
    Str16 RainYear;
    std::string Title;  // at most 80 characters
    // Whole system.
    Str16 Change1;
    Str16 Change2;
    Str16 ToAtmos;
    Str16 CheckSum1;
    Str16 Checksum2;  // root zone
    Str16 InitMaxRootZone;
    Str16 InitSurfStorage;
    Str16 Irrigation;
    Str16 Rainfall;
    Str16 TotalInitIn;
    Str16 FinalMaxRootZone;
    Str16 FinalSurfStorage;
    Str16 EvapWaterSurface;
    Str16 EvapSoilSurface;
    Str16 Transpiration;
    Str16 SurfaceRunoff;
    Str16 LostToDeepSoil;
    Str16 TotalFinalOut;
    // Root zone.
    Str16 InitialWaterStock;
    Str16 Infiltration;
    Str16 AddedByRootGrowth;
    Str16 CapillaryRise;
    Str16 TotalInitInRoot;
    Str16 FinalWaterStock;
    Str16 EvapSoilSurfaceRoot;
    Str16 TranspirationRoot;
    Str16 Perculation;
    Str16 FinalOut;
    // The layout the balance was read with (set by the detailed output reader).
    bool Groundwater = false;

private:
    bool ReadWholeSystem(TDxTextFile& OutFile, bool hasGw);
    void ReadRootZone(TDxTextFile& OutFile, bool hasGw);
    // Set(field, word no of the line).
    void Take(TField field, const TDxLine& line, int no);

    // The values the fields hold cut, whole; most balances have none.
    std::vector<std::pair<TField, std::string>> m_long;
};
