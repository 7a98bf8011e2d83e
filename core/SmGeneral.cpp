/*
 * Reads the whole-number ranges of the output interval and the water-balance start day from the
 * variable table once, at construction, then sets the defaults through Reset.
 */
#include "core/SmGeneral.h"

#include "reruns/VariableTable.h"

TSmGeneral::TSmGeneral()
    : FOutputIntervalMin(RoundBound(GetVarMin("PRDEL"))),
      FOutputIntervalMax(RoundBound(GetVarMax("PRDEL"))),
      FWaterbalanceStartDayMin(RoundBound(GetVarMin("ISDAY"))),
      FWaterbalanceStartDayMax(RoundBound(GetVarMax("ISDAY")))
{
    Reset();
}

void TSmGeneral::Reset()
{
    FProductionLevels = 2;
    FTypeOfWaterLimitedCropGrowth = 0;
    FSummarySeasonalSoilWaterBalance = 1;
    FOutputInterval = 20.0;
    FWaterbalanceStartDay = 1;
}
