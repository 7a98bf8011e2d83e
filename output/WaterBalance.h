#pragma once
// The seasonal water balance of one water-limited run: the whole soil column and the root zone.
#include <string>

#include "textio/Str16.h"

class TDxTextFile;

class TWaterBalance {
public:
    static constexpr std::size_t TitleCapacity = 80;

    void Clear();
    void ClearRoot();
    // hasGw selects the groundwater layout; HasWb and HasRoot say which blocks to read.
    void ReadBalance(TDxTextFile& OutFile, bool hasGw, bool HasWb, bool HasRoot);

    Str16 RunName;
    std::string LongRunName;  // the run name whole when RunName holds it cut; empty otherwise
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
};
