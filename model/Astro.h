#pragma once
// Day length and solar geometry (Goudriaan & van Laar 1994, Modelling Potential Crop Growth
// Processes, ch. 2; Spitters et al. 1986, Agric. For. Meteorol. 38: 217-229).
struct TAstro {
    double DayLength = 0;    // astronomical day length (h)
    double DayLengthP = 0;   // photoperiodic day length, sun up to 4 degrees below the horizon (h)
    double SinLD = 0;        // seasonal offset of the sine of solar height
    double CosLD = 0;        // amplitude of the sine of solar height
    double DSinBE = 0;       // daily integral of the sine of solar height, corrected for the
                             // lower transmission at low elevation (s)
    double Angot = 0;        // extraterrestrial radiation (J/m2/d)
    double SolarConstant = 0;  // W/m2 on this day
};

// doy 1..366, latitude in degrees (-67..67).
TAstro ComputeAstro(int doy, double latitude);

// Three-point Gaussian integration: points and weights on 0..1.
inline constexpr double XGauss[3] = {0.1127017, 0.5000000, 0.8872983};
inline constexpr double WGauss[3] = {0.2777778, 0.4444444, 0.2777778};

// The light of one day at the three Gauss points of the morning (the afternoon mirrors it): it
// depends on the day, the station and the radiation only, so it is worked out once per weather
// day and shared by every crop that grows on it.
struct THourLight {
    double SinB = 0;    // sine of the solar height
    double ParDir = 0;  // direct and diffuse photosynthetically active radiation, J/m2/s
    double ParDif = 0;
    // What the canopy makes of it whatever its leaves (SinB > 0 only): the reflection of the
    // canopy for diffuse light, half the inverse of SinB (for the direct light's extinction)
    // and the direct light on a leaf perpendicular to the beam.
    double Refs = 0, HalfOverSinB = 0, Vispp = 0;
};
struct TDayLight {
    TAstro Astro;
    bool Dark = true;  // no assimilation: no day length or no radiation
    THourLight Hour[3];
};
// avrad: global radiation in J/m2/d.
TDayLight DayLight(const TAstro& a, double avrad);
THourLight HourLight(double sinb, double parDir, double parDif);

// Scattering coefficient of leaves for visible light (Goudriaan 1986).
inline constexpr double LeafScattering = 0.2;

// Global radiation (J/m2/d) from sunshine duration by the Angstrom relation.
double AngstromRadiation(const TAstro& a, double sunshineHours, double angA, double angB);

// Fraction of diffuse light in the global radiation (Spitters et al. 1986), from the
// atmospheric transmission.
double DiffuseFraction(double atmosphericTransmission);
