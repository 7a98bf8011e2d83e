#pragma once
// The region a crop file's parameters were set for, as a band of latitudes, and the warning
// when a crop is used far outside it (a Dutch crop at a Spanish station develops weeks early
// and its yields mean little). The model writes the warning to its log; the control centre
// can show the same text before a run.
#include <string>

struct TCropRegion {
    double LatMin = -90, LatMax = 90;  // degrees, north positive (LATMIN, LATMAX of the crop file)
};

// How far beyond its band (degrees) a crop is still taken to fit: some 500 km.
constexpr double CropRegionMargin = 5.0;

// The warning when `latitude` lies more than CropRegionMargin outside the band; "" otherwise.
std::string CropRegionWarning(const std::string& cropName, const TCropRegion& region, double latitude);

// The same for a crop file (CRPNAM, LATMIN, LATMAX) and a weather file (LAT). "" when a file
// cannot be read or lacks a value: a crop file without a band fits everywhere.
std::string CropRegionWarningForFiles(const std::string& cropFile, const std::string& weatherFile);

class TSmSession;
// The same for the session's crop and the weather file of its start year (daily weather) or its
// station file (monthly and climate weather).
std::string CropRegionWarningForSession(const TSmSession& session);
