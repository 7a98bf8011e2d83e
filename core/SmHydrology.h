/*
 * Holds a session's soil-water and drainage settings, each with a range. Reset sets the defaults
 * and reads every range from the variable table, so the table must be loaded before the first
 * construction. The maximum moisture alone has double bounds, which BoundMaximumMoisture can
 * replace with a soil file's values. Every setter stores its value without checking it, so the Min
 * and Max getters are advice for the caller, not limits the class enforces.
 */
#pragma once
// Soil water and drainage settings of a session (lengths in cm).

class TSmHydrology {
public:
    // Calls Reset, so construction already reads the variable table.
    TSmHydrology();
    // Every value to its default, the ranges read again from the variable table.
    void Reset();

    // Setters here store any value; no range check is made.
    double InitialSurfaceStorage() const { return FInitialSurfaceStorage; }
    void SetInitialSurfaceStorage(double v) { FInitialSurfaceStorage = v; }
    int MaxInitialSurfaceStorage() const { return FMaxInitialSurfaceStorage; }
    int MinInitialSurfaceStorage() const { return FMinInitialSurfaceStorage; }
    double MaximumSurfaceStorage() const { return FMaximumSurfaceStorage; }
    void SetMaximumSurfaceStorage(double v) { FMaximumSurfaceStorage = v; }
    int MaxMaximumSurfaceStorage() const { return FMaxMaximumSurfaceStorage; }
    int MinMaximumSurfaceStorage() const { return FMinMaximumSurfaceStorage; }
    double MaximumMoisture() const { return FMaximumMoisture; }
    void SetMaximumMoisture(double v) { FMaximumMoisture = v; }
    // Double, unlike the other bounds, because BoundMaximumMoisture stores the soil file's values
    // as they come.
    double MaxMaximumMoisture() const { return FMaxMaximumMoisture; }
    double MinMaximumMoisture() const { return FMinMaximumMoisture; }
    // A whole-number choice with no range of its own; any int is stored.
    int Groundwater() const { return FGroundwater; }
    void SetGroundwater(int v) { FGroundwater = v; }
    double InitialAvailableSoilWater() const { return FInitialAvailableSoilWater; }
    void SetInitialAvailableSoilWater(double v) { FInitialAvailableSoilWater = v; }
    int MaxInitialAvailableSoilWater() const { return FMaxInitialAvailableSoilWater; }
    int MinInitialAvailableSoilWater() const { return FMinInitialAvailableSoilWater; }
    double InitialGroundWaterTable() const { return FInitialGroundWaterTable; }
    void SetInitialGroundWaterTable(double v) { FInitialGroundWaterTable = v; }
    int MaxInitialGroundWaterTable() const { return FMaxInitialGroundWaterTable; }
    int MinInitialGroundWaterTable() const { return FMinInitialGroundWaterTable; }
    // Like Groundwater, an int choice stored without a check.
    int Drainage() const { return FDrainage; }
    void SetDrainage(int v) { FDrainage = v; }
    double DrainageDepth() const { return FDrainageDepth; }
    void SetDrainageDepth(double v) { FDrainageDepth = v; }
    int MaxDrainageDepth() const { return FMaxDrainageDepth; }
    int MinDrainageDepth() const { return FMinDrainageDepth; }
    double MaximumRootDepthOfSoil() const { return FMaximumRootDepthOfSoil; }
    void SetMaximumRootDepthOfSoil(double v) { FMaximumRootDepthOfSoil = v; }
    int MaxMaximumRootDepthOfSoil() const { return FMaxMaximumRootDepthOfSoil; }
    int MinMaximumRootDepthOfSoil() const { return FMinMaximumRootDepthOfSoil; }
    int TypeOfNonInfiltratingFractionOfRain() const { return FTypeOfNonInfiltratingFractionOfRain; }
    void SetTypeOfNonInfiltratingFractionOfRain(int v) { FTypeOfNonInfiltratingFractionOfRain = v; }
    // The value is a double while its range, read through RoundBound, is held as whole numbers.
    double MaxNonInfiltratingFractionOfRain() const { return FMaxNonInfiltratingFractionOfRain; }
    void SetMaxNonInfiltratingFractionOfRain(double v) { FMaxNonInfiltratingFractionOfRain = v; }
    int MaxMaxNonInfiltratingFractionOfRain() const { return FMaxMaxNonInfiltratingFractionOfRain; }
    int MinMaxNonInfiltratingFractionOfRain() const { return FMinMaxNonInfiltratingFractionOfRain; }

    // Takes the bounds of the maximum moisture from the soil file and brings the value within
    // them; the upper bound wins when the two cross.
    void BoundMaximumMoisture(double lower, double upper);

private:
    // The in-class initialisers repeat Reset's defaults; the int bounds stay 0 until the
    // constructor's Reset reads them.
    double FInitialSurfaceStorage = 0;
    int FMaxInitialSurfaceStorage = 0;
    int FMinInitialSurfaceStorage = 0;
    double FMaximumSurfaceStorage = 0;
    int FMaxMaximumSurfaceStorage = 0;
    int FMinMaximumSurfaceStorage = 0;
    // The moisture and its two bounds are all doubles, so BoundMaximumMoisture can store
    // fractional soil-file values without rounding.
    double FMaximumMoisture = 0;
    double FMaxMaximumMoisture = 0;
    double FMinMaximumMoisture = 0;
    int FGroundwater = 0;
    double FInitialAvailableSoilWater = 20.0;
    int FMaxInitialAvailableSoilWater = 0;
    int FMinInitialAvailableSoilWater = 0;
    double FInitialGroundWaterTable = 999.0;
    int FMaxInitialGroundWaterTable = 0;
    int FMinInitialGroundWaterTable = 0;
    // Stored as an int choice, while the drainage depth below holds its length.
    int FDrainage = 0;
    double FDrainageDepth = 20.0;
    int FMaxDrainageDepth = 0;
    int FMinDrainageDepth = 0;
    double FMaximumRootDepthOfSoil = 120.0;
    int FMaxMaximumRootDepthOfSoil = 0;
    int FMinMaximumRootDepthOfSoil = 0;
    // Paired with the double value at FMaxNonInfiltratingFractionOfRain; neither setter checks the
    // other.
    int FTypeOfNonInfiltratingFractionOfRain = 0;
    double FMaxNonInfiltratingFractionOfRain = 0;
    int FMaxMaxNonInfiltratingFractionOfRain = 0;
    int FMinMaxNonInfiltratingFractionOfRain = 0;
};
