/*
 * ComputeAstro derives a day's solar geometry from the day of year and the latitude. DayLight
 * combines that geometry with the day's global radiation. It splits photosynthetically active
 * radiation into direct and diffuse parts at three Gauss points, passing each through HourLight,
 * which precomputes the canopy terms. AngstromRadiation estimates radiation from sunshine hours,
 * and DiffuseFraction gives the diffuse share from the transmission.
 */
#include "model/Astro.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr double Rad = Pi / 180.0;
}  // namespace

TAstro ComputeAstro(int doy, double latitude)
{
    TAstro a;
    // Example: doy 172 gives 2π·182/365 ≈ 3.133, whose cosine is about -1, so dec ≈ +23.45°.
    const double dec = -std::asin(std::sin(23.45 * Rad) * std::cos(2.0 * Pi * (doy + 10) / 365.0));
    a.SinLD = std::sin(latitude * Rad) * std::sin(dec);
    a.CosLD = std::cos(latitude * Rad) * std::cos(dec);
    // Beyond the polar circles the ratio passes ±1. Clamping it gives a day length of 24 h or 0 h
    // instead of NaN.
    const double aob = std::clamp(a.SinLD / a.CosLD, -1.0, 1.0);
    a.DayLength = 12.0 * (1.0 + 2.0 * std::asin(aob) / Pi);
    const double cosh = std::clamp((std::sin(-4.0 * Rad) - a.SinLD) / a.CosLD, -1.0, 1.0);
    a.DayLengthP = 24.0 * std::acos(cosh) / Pi;
    const double root = std::sqrt(std::max(0.0, 1.0 - aob * aob));
    const double dsinb = 3600.0 * (a.DayLength * a.SinLD + 24.0 * a.CosLD * root / Pi);
    a.DSinBE = 3600.0 * (a.DayLength * (a.SinLD + 0.4 * (a.SinLD * a.SinLD + 0.5 * a.CosLD * a.CosLD)) +
                         12.0 * a.CosLD * (2.0 + 3.0 * 0.4 * a.SinLD) * root / Pi);
    a.SolarConstant = 1370.0 * (1.0 + 0.033 * std::cos(2.0 * Pi * doy / 365.0));
    a.Angot = a.SolarConstant * std::max(0.0, dsinb);
    return a;
}

TDayLight DayLight(const TAstro& a, double avrad)
{
    TDayLight l;
    l.Astro = a;
    l.Dark = a.DayLength <= 0 || a.DSinBE <= 0 || avrad <= 0;
    if (l.Dark) return l;
    const double atmtr = a.Angot > 0 ? avrad / a.Angot : 0.0;
    const double difpp = DiffuseFraction(atmtr) * atmtr * 0.5 * a.SolarConstant;
    for (int i = 0; i < 3; ++i) {
        // These hours run from noon to sunset. With DayLength 12 and the middle point 0.5, hour is
        // 15. Hour 12 gives sinb = SinLD + CosLD.
        const double hour = 12.0 + 0.5 * a.DayLength * XGauss[i];
        const double sinb = std::max(0.0, a.SinLD + a.CosLD * std::cos(2.0 * Pi * (hour + 12.0) / 24.0));
        const double par = 0.5 * avrad * sinb * (1.0 + 0.4 * sinb) / a.DSinBE;
        // Capping the diffuse part at par keeps the direct part from going negative.
        const double pardif = std::min(par, sinb * difpp);
        l.Hour[i] = HourLight(sinb, par - pardif, pardif);
    }
    return l;
}

THourLight HourLight(double sinb, double parDir, double parDif)
{
    THourLight h;
    h.SinB = sinb;
    h.ParDir = parDir;
    h.ParDif = parDif;
    if (sinb <= 0) return h;
    constexpr double scv = LeafScattering;
    const double sq = std::sqrt(1.0 - scv);
    // With a scattering of 0.2, sq ≈ 0.894 and refh ≈ 0.056.
    const double refh = (1.0 - sq) / (1.0 + sq);
    h.Refs = refh * 2.0 / (1.0 + 1.6 * sinb);
    h.HalfOverSinB = 0.5 / sinb;
    h.Vispp = (1.0 - scv) * parDir / sinb;
    return h;
}

double AngstromRadiation(const TAstro& a, double sunshineHours, double angA, double angB)
{
    if (a.DayLength <= 0) return 0.0;
    // Example: 6 sunshine hours on a 12 h day with angA 0.25 and angB 0.5 give Angot·0.5.
    const double rel = std::clamp(sunshineHours / a.DayLength, 0.0, 1.0);
    return a.Angot * (angA + angB * rel);
}

double DiffuseFraction(double atmtr)
{
    // Example: atmtr 0.5 falls in the middle branch and gives 1.33 - 0.73 = 0.6.
    if (atmtr > 0.75) return 0.23;
    if (atmtr > 0.35) return 1.33 - 1.46 * atmtr;
    if (atmtr > 0.07) return 1.0 - 2.3 * (atmtr - 0.07) * (atmtr - 0.07);
    return 1.0;
}
