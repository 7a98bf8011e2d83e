#pragma once
// One growing season: the crop calendar (start and end rules of the timer file) around the
// daily crop growth.
#include <string>
#include <vector>

#include "model/CropParameters.h"
#include "model/PotentialCrop.h"
#include "model/SoilWater.h"
#include "model/Weather.h"

struct TDate {
    int Year = 0;
    int Doy = 0;
    friend bool operator==(const TDate&, const TDate&) = default;
};
TDate AddDays(TDate d, int n);
// Days from a to b (negative when b lies before a).
int DaysBetween(TDate a, TDate b);
// "2001-03-31"; "-" for a date that did not occur.
std::string FormatDate(const TDate& d);

struct TCropCalendar {
    int ISTCHO = 1;  // 0 fixed emergence, 1 fixed sowing, 2 variable sowing
    int IDEM = 1, IDSOW = 1, IDESOW = 100, IDLSOW = 140;
    int IENCHO = 2;  // 1 fixed end, 2 maturity within IDURMX days, 3 the earlier of both
    int IDAYEN = 270, IDURMX = 260;
};

// The start day of a season in the start year. With variable sowing (ISTCHO 2) the first day
// of the sowing window whose 5-day mean temperature reaches TBASEM + 2 degC, at the latest the
// last day of the window; a window whose last day lies before its first runs into next year.
TDate SeasonStart(const TCropCalendar& c, int year, double tbasem, TSeasonWeather& weather);
// The fixed end day (IENCHO 1 and 3): in the start year when it lies after the start day,
// otherwise in the next year, so winter crops run across the year boundary.
TDate FixedEnd(const TCropCalendar& c, TDate start);

struct TOutputRow {
    int Year = 0, Doy = 0, Idsem = 0;
    double DVS = 0, TSUM = 0, WLV = 0, WST = 0, WSO = 0, TAGP = 0, LAI = 0, TRA = 0, GASS = 0, MRES = 0, DMI = 0;
    // Water-limited production only.
    double RD = 0, RAIN = 0, EVAP = 0, SM = 0, SS = 0, ZT = 0, RESRV = 0, AVAIL = 0;
    int Wet = 0, Dry = 0;
};

// The seasonal water balance of a water-limited season (cm).
struct TWaterBalanceResult {
    TWaterTotals Totals;
    double FinalSystem = 0, FinalSurface = 0, FinalRoot = 0;
    double CheckSystem = 0, CheckRoot = 0;
};

struct TSeasonResult {
    TDate Start, Sowing, Emergence, Anthesis, Halt;  // Year 0: did not occur
    TDate WaterStart;                                // water-limited: start of the water balance
    std::vector<TOutputRow> Rows;
    double TWRT = 0, TWLV = 0, TWST = 0, TWSO = 0, TAGP = 0, HINDEX = 0, TRANSP = 0, TRC = 0, GASST = 0, MREST = 0;
    double MaxLAI = 0;
    double EVSOL = 0;  // mm: potential production the soil's potential evaporation, water-limited the actual
    int WetDays = 0, DryDays = 0;
    TWaterBalanceResult Water;
};

// What water-limited production needs besides the crop.
struct TWaterSetup {
    TSoilParameters Soil;
    TSiteWater Site;
    int ISDAY = 1;  // day of the year on which the water balance starts, at the latest the crop start
};

// The potential crop's dry matter increase of each day of a season (kg/ha/d, from its start
// day), which bounds the water-limited crop's growth in the same season.
struct TReferenceGrowth {
    std::vector<double> Dmi;
    // Its days, whose terms the water-limited crop takes (and canopy assimilation while its
    // leaves are the same).
    std::vector<TPotentialCrop::TDayRecord> Days;
    bool EndedMature = false;  // a mature crop grows no more after its last day
};

// Potential production of one season starting in `year`; rows every `interval` days and on
// the last day. rdmsol: maximum rooting depth of the soil (cm). growth: filled for the
// water-limited season that follows, when given.
TSeasonResult RunPotentialSeason(const TCropCalendar& c, const TCropParameters& p, double rdmsol, int year, int interval,
                                 TSeasonWeather& weather, TReferenceGrowth* growth = nullptr);
// Water-limited production of the same season: the soil water balance runs from the start
// day of the water balance (bare soil until the crop starts) to the end of the crop. Without
// `reference` (what RunPotentialSeason gave for the same season) the potential crop is grown
// alongside once more.
TSeasonResult RunWaterLimitedSeason(const TCropCalendar& c, const TCropParameters& p, double rdmsol, int year, int interval,
                                    TSeasonWeather& weather, const TWaterSetup& water,
                                    const TReferenceGrowth* reference = nullptr);
