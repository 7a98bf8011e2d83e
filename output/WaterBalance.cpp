#include "output/WaterBalance.h"

#include "output/OutputWords.h"
#include "textio/DxTextFile.h"

using smout::Word;

void TWaterBalance::Clear()
{
    Title.clear();
    for (Str16* v : {&Change1, &Change2, &ToAtmos, &CheckSum1, &InitMaxRootZone, &InitSurfStorage, &Irrigation,
                     &Rainfall, &TotalInitIn, &FinalMaxRootZone, &FinalSurfStorage, &EvapWaterSurface,
                     &EvapSoilSurface, &Transpiration, &SurfaceRunoff, &LostToDeepSoil, &TotalFinalOut})
        v->clear();
    ClearRoot();
}

void TWaterBalance::ClearRoot()
{
    for (Str16* v : {&Checksum2, &InitialWaterStock, &Infiltration, &AddedByRootGrowth, &CapillaryRise,
                     &TotalInitInRoot, &FinalWaterStock, &EvapSoilSurfaceRoot, &TranspirationRoot, &Perculation,
                     &FinalOut})
        v->clear();
}

void TWaterBalance::ReadBalance(TDxTextFile& OutFile, bool hasGw, bool HasWb, bool HasRoot)
{
    Clear();
    if (HasWb && !ReadWholeSystem(OutFile, hasGw)) return;
    if (HasRoot) ReadRootZone(OutFile, hasGw);
}

// A block that is missing, or that the end of the file cuts short, keeps empty values for the
// lines it does not have rather than repeating the file's last line. False at the end of the file.
bool TWaterBalance::ReadWholeSystem(TDxTextFile& OutFile, bool hasGw)
{
    static const std::vector<std::string> marker{"WATER", "BALANCE"};
    if (!OutFile.SkipUntil(marker)) return false;
    const TDxLine& line = OutFile.Line();
    Title = line.Str().substr(0, TitleCapacity);

    if (!OutFile.NextLine()) return false;
    InitMaxRootZone = Word(line, 5);
    FinalMaxRootZone = Word(line, 10);
    Change1 = Word(line, 12);
    if (!OutFile.NextLine()) return false;
    InitSurfStorage = Word(line, 4);
    FinalSurfStorage = Word(line, 8);
    Change2 = Word(line, 10);
    if (!OutFile.NextLine()) return false;
    Irrigation = Word(line, 2);
    EvapWaterSurface = Word(line, 6);
    if (!OutFile.NextLine()) return false;
    Rainfall = Word(line, 2);
    EvapSoilSurface = Word(line, 6);
    if (!OutFile.NextLine()) return false;
    Transpiration = Word(line, 2);
    ToAtmos = Word(line, 5);
    if (!OutFile.NextLine()) return false;
    SurfaceRunoff = Word(line, 3);
    if (!OutFile.NextLine()) return false;
    LostToDeepSoil = Word(line, hasGw ? 4 : 5);
    if (!OutFile.NextLine()) return false;
    TotalInitIn = Word(line, 5);
    TotalFinalOut = Word(line, 10);
    CheckSum1 = Word(line, 12);
    return true;
}

void TWaterBalance::ReadRootZone(TDxTextFile& OutFile, bool hasGw)
{
    static const std::vector<std::string> marker{"WATER", "BALANCE", "ROOT", "ZONE"};
    if (!OutFile.SkipUntil(marker)) return;
    const TDxLine& line = OutFile.Line();

    if (!OutFile.NextLine()) return;
    InitialWaterStock = Word(line, 4);
    FinalWaterStock = Word(line, 8);
    if (!OutFile.NextLine()) return;
    Infiltration = Word(line, 2);
    EvapSoilSurfaceRoot = Word(line, 6);
    if (!OutFile.NextLine()) return;
    AddedByRootGrowth = Word(line, 5);
    TranspirationRoot = Word(line, 7);
    if (!OutFile.NextLine()) return;
    if (hasGw) {
        CapillaryRise = Word(line, 3);
        Perculation = Word(line, 5);
    } else {
        CapillaryRise = "0.0";
        Perculation = Word(line, 2);
    }
    if (!OutFile.NextLine()) return;
    TotalInitInRoot = Word(line, 5);
    FinalOut = Word(line, 9);
    Checksum2 = Word(line, 11);
}
