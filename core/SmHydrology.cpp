/*
 * Gives default soil-water settings and reads their ranges from the variable table on every Reset.
 * BoundMaximumMoisture later replaces the table's moisture bounds with a soil file's and clamps
 * the value into them.
 */
#include "core/SmHydrology.h"

#include "reruns/VariableTable.h"

namespace {
// The outputs come maximum first, then minimum, the reverse of the field names' usual order.
void ReadRange(const char* name, int& max, int& min)
{
    max = RoundBound(GetVarMax(name));
    min = RoundBound(GetVarMin(name));
}
}  // namespace

TSmHydrology::TSmHydrology() { Reset(); }

void TSmHydrology::Reset()
{
    FInitialSurfaceStorage = 0;
    FMaximumSurfaceStorage = 0;
    FMaximumMoisture = 0;
    FGroundwater = 0;
    FInitialAvailableSoilWater = 20.0;
    FInitialGroundWaterTable = 999.0;
    FDrainage = 0;
    FDrainageDepth = 20.0;
    FMaximumRootDepthOfSoil = 120.0;
    FTypeOfNonInfiltratingFractionOfRain = 0;
    FMaxNonInfiltratingFractionOfRain = 0;
    // The ranges are read again on every Reset, so moisture bounds taken from a soil file are lost
    // until BoundMaximumMoisture is called again, as TSmSession::Reset does.
    ReadRange("SSI", FMaxInitialSurfaceStorage, FMinInitialSurfaceStorage);
    ReadRange("SSMAX", FMaxMaximumSurfaceStorage, FMinMaximumSurfaceStorage);
    // Whole numbers like every range from the table, until the soil file gives its own.
    FMaxMaximumMoisture = RoundBound(GetVarMax("SMLIM"));
    FMinMaximumMoisture = RoundBound(GetVarMin("SMLIM"));
    ReadRange("WAV", FMaxInitialAvailableSoilWater, FMinInitialAvailableSoilWater);
    ReadRange("ZTI", FMaxInitialGroundWaterTable, FMinInitialGroundWaterTable);
    ReadRange("DD", FMaxDrainageDepth, FMinDrainageDepth);
    ReadRange("RDMSOL", FMaxMaximumRootDepthOfSoil, FMinMaximumRootDepthOfSoil);
    ReadRange("NOTINF", FMaxMaxNonInfiltratingFractionOfRain, FMinMaxNonInfiltratingFractionOfRain);
}

// Clamps the value to the lower bound first, then to the upper. For example, with bounds 0.1 to
// 0.4, a value of 0 becomes 0.1. With crossed bounds 0.4 to 0.3, a value of 0.2 becomes 0.4 and
// then 0.3.
void TSmHydrology::BoundMaximumMoisture(double lower, double upper)
{
    FMinMaximumMoisture = lower;
    FMaxMaximumMoisture = upper;
    if (FMaximumMoisture < FMinMaximumMoisture) FMaximumMoisture = FMinMaximumMoisture;
    if (FMaximumMoisture > FMaxMaximumMoisture) FMaximumMoisture = FMaxMaximumMoisture;
}
