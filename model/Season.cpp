/*
 * Runs one growing season day by day. Date arithmetic on year and day-of-year pairs feeds the
 * calendar rules that fix a season's start and its fixed end. One shared season loop steps a
 * TPotentialCrop through the weather until the calendar's end rule fires. A potential run can
 * record each day's dry matter increase into a TReferenceGrowth. A water-limited run of the same
 * season reads it back as its daily growth bound, or grows a second potential crop alongside when
 * none is given, while a TSoilWater balance supplies the transpiration ratio.
 */
#include "model/Season.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include "model/ModelError.h"
#include "model/PotentialCrop.h"

// Carries the day across year boundaries one year at a time in either direction, so any n works;
// e.g. day 360 of a 365-day year plus 10 gives day 5 of the next year.
TDate AddDays(TDate d, int n)
{
    d.Doy += n;
    while (d.Doy > DaysInYear(d.Year)) {
        d.Doy -= DaysInYear(d.Year);
        ++d.Year;
    }
    while (d.Doy < 1) {
        --d.Year;
        d.Doy += DaysInYear(d.Year);
    }
    return d;
}

// Starts from the day-of-year difference and adds or subtracts the length of each whole year
// between the two years; e.g. from (2001, 360) to (2002, 5) gives 5 - 360 + 365 = 10.
int DaysBetween(TDate a, TDate b)
{
    int n = b.Doy - a.Doy;
    for (int y = a.Year; y < b.Year; ++y) n += DaysInYear(y);
    for (int y = b.Year; y < a.Year; ++y) n -= DaysInYear(y);
    return n;
}

std::string FormatDate(const TDate& d)
{
    // Year 0 marks a date that did not occur.
    if (d.Year == 0) return "-";
    int m = 0, day = 0;
    MonthDay(d.Year, d.Doy, m, day);
    // Values that do not fit four or two digits go through snprintf, which widens the field or
    // writes the minus sign that the digit writes below cannot.
    if (d.Year < 0 || d.Year > 9999 || m < 0 || m > 99 || day < 0 || day > 99) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.Year, m, day);
        return buf;
    }
    // As "%04d-%02d-%02d" writes it, without printf: every season's header has its dates.
    std::string s = "0000-00-00";
    s[0] = static_cast<char>('0' + d.Year / 1000);
    s[1] = static_cast<char>('0' + d.Year / 100 % 10);
    s[2] = static_cast<char>('0' + d.Year / 10 % 10);
    s[3] = static_cast<char>('0' + d.Year % 10);
    s[5] = static_cast<char>('0' + m / 10);
    s[6] = static_cast<char>('0' + m % 10);
    s[8] = static_cast<char>('0' + day / 10);
    s[9] = static_cast<char>('0' + day % 10);
    return s;
}

namespace {

// Keeps a calendar day within the year, so day 366 becomes day 365 in a year of 365 days.
int ClampDoy(int doy, int year) { return std::clamp(doy, 1, DaysInYear(year)); }

}  // namespace

TDate SeasonStart(const TCropCalendar& c, int year, double tbasem, TSeasonWeather& weather)
{
    if (c.ISTCHO == 0) return {year, ClampDoy(c.IDEM, year)};
    if (c.ISTCHO == 1) return {year, ClampDoy(c.IDSOW, year)};
    const TDate first{year, ClampDoy(c.IDESOW, year)};
    TDate last{year, ClampDoy(c.IDLSOW, year)};
    // A window whose last day lies before its first ends in the next year.
    if (last.Doy < first.Doy) last = {year + 1, ClampDoy(c.IDLSOW, year + 1)};
    // The loop always ends, at the latest on last, since d steps one day at a time from first.
    for (TDate d = first;; d = AddDays(d, 1)) {
        double sum = 0;
        int n = 0;
        // Mean of the day and up to four days before it; e.g. with TBASEM 0 a mean of 2 degC or
        // more starts the season.
        for (int k = 0; k < 5; ++k) {
            const TDate e = AddDays(d, -k);
            if (e.Year < year) break;  // days before the start year need not be in the data
            const auto& w = weather.Day(e.Year, e.Doy);
            sum += (w.TMin + w.TMax) / 2.0;
            ++n;
        }
        if (d == last || (n > 0 && sum / n >= tbasem + 2.0)) return d;
    }
}

TDate FixedEnd(const TCropCalendar& c, TDate start)
{
    // An end day on or before the start day, or beyond the start year's length, moves to the next
    // year and is clamped there.
    if (c.IDAYEN > start.Doy && c.IDAYEN <= DaysInYear(start.Year)) return {start.Year, c.IDAYEN};
    return {start.Year + 1, ClampDoy(c.IDAYEN, start.Year + 1)};
}

namespace {

TSeasonResult RunSeason(const TCropCalendar& c, const TCropParameters& p, double rdmsol, int year, int interval,
                        TSeasonWeather& weather, const TWaterSetup* water, TReferenceGrowth* growth,
                        const TReferenceGrowth* given)
{
    TSeasonResult r;
    r.Start = SeasonStart(c, year, p.TBASEM, weather);
    const bool fixedEnd = c.IENCHO == 1 || c.IENCHO == 3;
    const TDate end = FixedEnd(c, r.Start);
    // An interval below 1 would make the i % interval test below divide by zero.
    interval = std::max(1, interval);

    TPotentialCrop crop(p, rdmsol);
    // Water-limited production: the potential crop bounds the daily growth; it grows alongside
    // unless its growth of the season is known already.
    std::optional<TPotentialCrop> reference;
    // A second potential crop is grown only for a water-limited season that has no recorded growth
    // to follow.
    if (water && !given) reference.emplace(p, rdmsol);
    // A season of some months: the day vectors need not grow a day at a time.
    constexpr std::size_t SeasonDays = 400;
    r.Rows.reserve(SeasonDays / static_cast<std::size_t>(interval) + 2);
    if (growth) {
        growth->Dmi.clear();
        growth->Days.clear();
        growth->Dmi.reserve(SeasonDays);
        growth->Days.reserve(SeasonDays);
        // The potential crop's day records go into growth for the water-limited season of the same
        // year; its Dmi is appended day by day in the loop.
        crop.Record(&growth->Days);
    }
    if (given) crop.Follow(&given->Days);
    weather.Day(r.Start.Year, r.Start.Doy);

    std::unique_ptr<TSoilWater> soil;
    if (water) {
        // The rooting depth is the lesser of the crop's RDMCR and the soil's rdmsol, but never
        // below RDI; e.g. RDI 10, RDMCR 120 and rdmsol 80 give 80.
        const double rdm = std::max(p.RDI, std::min(p.RDMCR, rdmsol));
        soil = std::make_unique<TSoilWater>(water->Soil, water->Site, p.RDI, rdm);
        r.WaterStart = r.Start;
        // The water balance starts on ISDAY of the start year when that is earlier than the crop
        // start, otherwise together with the crop.
        if (water->ISDAY < r.Start.Doy) r.WaterStart = {r.Start.Year, water->ISDAY};
        // Bare soil from the start of the water balance to the crop's start.
        for (TDate d = r.WaterStart; !(d == r.Start); d = AddDays(d, 1)) {
            const TDayWeather& w = weather.Day(d.Year, d.Doy);
            TWaterDay wd;
            // Weather rain and ET0 are in mm and the soil balance works in cm, hence the division
            // by 10.
            wd.Rain = w.Rain / 10.0;
            wd.ET0 = w.ET0 / 10.0;
            wd.RootDepth = p.RDI;
            soil->Step(wd);
        }
    }

    if (c.ISTCHO == 0) {
        crop.Emerge();
        if (reference) reference->Emerge();
        r.Emergence = r.Start;
    } else {
        crop.Sow();
        if (reference) reference->Sow();
        r.Sowing = r.Start;
    }
    TDate d = r.Start;
    // i counts days from the start day, 0 on it; it indexes the given Dmi and becomes the row's
    // Idsem.
    for (int i = 0;; ++i, d = AddDays(d, 1)) {
        const TDayWeather& w = weather.Day(d.Year, d.Doy);
        // The state before the day's step, so that emergence and flowering can be dated to the day
        // they happen.
        const bool wasEmerged = crop.Emerged(), hadFlowered = crop.Flowered();
        double ratio = 1.0;
        if (soil) {
            const double pot = crop.PotentialTranspiration(w);
            TWaterDay wd;
            wd.Rain = w.Rain / 10.0;
            wd.ET0 = w.ET0 / 10.0;
            wd.PotTra = pot / 10.0;
            wd.SoilCover = crop.SoilCover();
            wd.DEPNR = p.DEPNR;
            wd.AirFactor = p.CRAIRF;
            wd.OxygenDays = p.OXDAYS;
            wd.Temp = (w.TMin + w.TMax) / 2.0;
            wd.Crop = pot > 0;
            wd.RootDepth = std::max(p.RDI, crop.RootDepth());
            const double ta = soil->Step(wd) * 10.0;
            // Actual over potential transpiration; e.g. a potential of 4 mm and 0.3 cm from the
            // soil give 0.75. Without any demand the ratio is 1.
            ratio = pot > 0 ? ta / pot : 1.0;
            if (soil->WetStress()) ++r.WetDays;
            if (soil->WaterStress()) ++r.DryDays;
            r.EVSOL += soil->LastEvaporation() * 10.0;
        } else {
            r.EVSOL += w.ET0 * (1.0 - crop.SoilCover());
        }
        const TDayLight& light = weather.Light(d.Year, d.Doy);
        if (soil) {
            double maxDmi;
            // The given growth is read by day of season; past its end a matured reference allows
            // no growth, and any other case stops the run.
            if (given) {
                if (static_cast<std::size_t>(i) < given->Dmi.size())
                    maxDmi = given->Dmi[i];
                else if (given->EndedMature)
                    maxDmi = 0.0;
                else
                    throw std::logic_error("the potential season ended before the water-limited one");
            } else {
                reference->Step(w, light);
                maxDmi = reference->Rates().DMI;
            }
            crop.SetRootRoom(soil->WetDepthBelowRoots());
            if (p.FTSWLE > 0) {
                // The water held between wilting point and field capacity over the rooted depth;
                // the available water is passed as a fraction of it.
                const double capacity = (water->Soil.SMFCF - water->Soil.SMW) * soil->RootDepth();
                crop.SetTranspirableWater(capacity > 0 ? soil->Available() / capacity : 1.0);
            }
            crop.Step(w, light, ratio, maxDmi);
        } else {
            crop.Step(w, light);
            // Only a potential season appends here, once per day, so index i of a later
            // water-limited season finds the same day.
            if (growth) growth->Dmi.push_back(crop.Rates().DMI);
        }
        if (!wasEmerged && crop.Emerged()) r.Emergence = d;
        if (!hadFlowered && crop.Flowered()) r.Anthesis = d;
        r.MaxLAI = std::max(r.MaxLAI, crop.LAI());

        bool last = false;
        if (fixedEnd && d == end) last = true;
        if ((c.IENCHO == 2 || c.IENCHO == 3) && crop.Mature()) last = true;
        // IDURMX counts the start day as the first, hence i + 1.
        if (c.IENCHO == 2 && i + 1 >= c.IDURMX) last = true;
        // Stops a season that runs past 801 days instead of looping on.
        if (i > 800) throw EModelError("the season starting " + FormatDate(r.Start) + " does not end (check IENCHO, IDAYEN, IDURMX)");

        // Rows fall on day 0, every interval days after it and on the last day; e.g. interval 10
        // gives days 0, 10, 20 and the last.
        if (i % interval == 0 || last) {
            const auto& rt = crop.Rates();
            TOutputRow row{d.Year, d.Doy, i, crop.Emerged() ? crop.DVS() : 0.0, crop.TSUM(), crop.WLV(), crop.WST(),
                           crop.WSO(), crop.TAGP(), crop.LAI(), rt.TRA, rt.GASS, rt.MRES, rt.DMI};
            if (soil) {
                row.TRA = soil->LastTranspiration() * 10.0;
                row.RD = soil->RootDepth();
                row.RAIN = soil->Totals().Rain * 10.0;
                row.EVAP = soil->LastEvaporation() * 10.0;
                row.SM = soil->SM();
                row.SS = soil->SurfaceStorage();
                row.ZT = soil->GroundwaterDepth();
                row.RESRV = soil->Reserve();
                row.AVAIL = soil->Available();
                row.Wet = r.WetDays;
                row.Dry = r.DryDays;
            }
            r.Rows.push_back(row);
        }
        if (last) break;
    }
    r.Halt = d;
    // Lets a water-limited season tell a potential crop that matured from one that only ended
    // earlier.
    if (growth) growth->EndedMature = crop.Mature();
    r.TWRT = crop.TWRT();
    r.TWLV = crop.TWLV();
    r.TWST = crop.TWST();
    r.TWSO = crop.TWSO();
    r.TAGP = crop.TAGP();
    // Share of the above-ground dry matter in storage organs; 0 when there is none.
    r.HINDEX = r.TAGP > 0 ? r.TWSO / r.TAGP : 0.0;
    r.TRANSP = crop.TRANSP();
    // Transpiration coefficient: litres of water transpired per kg of above-ground dry matter.
    r.TRC = r.TAGP > 0 ? r.TRANSP * 10000.0 / r.TAGP : 0.0;
    r.GASST = crop.GASST();
    r.MREST = crop.MREST();
    if (soil) {
        r.Water.Totals = soil->Totals();
        r.Water.FinalSystem = soil->SystemWater();
        r.Water.FinalSurface = soil->SurfaceStorage();
        r.Water.FinalRoot = soil->RootWater();
        r.Water.CheckSystem = soil->CheckSumSystem();
        r.Water.CheckRoot = soil->CheckSumRoot();
    }
    return r;
}

}  // namespace

TSeasonResult RunPotentialSeason(const TCropCalendar& c, const TCropParameters& p, double rdmsol, int year, int interval,
                                 TSeasonWeather& weather, TReferenceGrowth* growth)
{
    // Potential production: no soil water, and growth is recorded when asked for.
    return RunSeason(c, p, rdmsol, year, interval, weather, nullptr, growth, nullptr);
}

TSeasonResult RunWaterLimitedSeason(const TCropCalendar& c, const TCropParameters& p, double rdmsol, int year, int interval,
                                    TSeasonWeather& weather, const TWaterSetup& water,
                                    const TReferenceGrowth* reference)
{
    // Water-limited production never records growth; it follows the reference when one is given.
    return RunSeason(c, p, rdmsol, year, interval, weather, &water, nullptr, reference);
}
