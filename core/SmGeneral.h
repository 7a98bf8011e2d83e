/*
 * Keeps the production levels and output options of a session, with the ranges of the output
 * interval and the water-balance start day. The constructor fills those ranges once, and Reset
 * restores only the five option values. The setters store any value without checking it, so
 * callers that want the ranges must test against the Min and Max getters themselves.
 */
#pragma once
// Production levels and output options of a session.

class TSmGeneral {
public:
    // Reads the ranges once, then resets.
    TSmGeneral();
    // Restores the five option values only; the ranges read in the constructor stay as they are.
    void Reset();

    int ProductionLevels() const { return FProductionLevels; }
    void SetProductionLevels(int v) { FProductionLevels = v; }
    int TypeOfWaterLimitedCropGrowth() const { return FTypeOfWaterLimitedCropGrowth; }
    void SetTypeOfWaterLimitedCropGrowth(int v) { FTypeOfWaterLimitedCropGrowth = v; }
    int SummarySeasonalSoilWaterBalance() const { return FSummarySeasonalSoilWaterBalance; }
    void SetSummarySeasonalSoilWaterBalance(int v) { FSummarySeasonalSoilWaterBalance = v; }
    double OutputInterval() const { return FOutputInterval; }
    // The interval is a double while its bounds are whole numbers.
    void SetOutputInterval(double v) { FOutputInterval = v; }
    int OutputIntervalMin() const { return FOutputIntervalMin; }
    int OutputIntervalMax() const { return FOutputIntervalMax; }
    int WaterbalanceStartDay() const { return FWaterbalanceStartDay; }
    void SetWaterbalanceStartDay(int v) { FWaterbalanceStartDay = v; }
    int WaterbalanceStartDayMin() const { return FWaterbalanceStartDayMin; }
    int WaterbalanceStartDayMax() const { return FWaterbalanceStartDayMax; }

private:
    // These match Reset's defaults; the four bounds stay 0 until the constructor's initialiser
    // list has read them.
    int FProductionLevels = 2;
    int FTypeOfWaterLimitedCropGrowth = 0;
    int FSummarySeasonalSoilWaterBalance = 1;
    double FOutputInterval = 20.0;
    int FOutputIntervalMin = 0;
    int FOutputIntervalMax = 0;
    int FWaterbalanceStartDay = 1;
    int FWaterbalanceStartDayMin = 0;
    int FWaterbalanceStartDayMax = 0;
};
