/*
 * Builds the warning text shown when a weather station's latitude lies outside a crop's latitude
 * band widened by CropRegionMargin. There are three entry levels: from numbers, from a crop file
 * and weather file, and from the session's selected files. Each level reduces to the one before
 * it. Every path that cannot decide returns an empty string, which means no warning.
 */
#include "reruns/CropRegion.h"

#include <exception>

#include "core/SmSession.h"
#include "reruns/DataCatalogue.h"
#include "reruns/SmRerun.h"
#include "textio/StrUtils.h"

namespace {

std::string Degrees(double lat)
{
    // Example: -37.2 gives "37.2 S"; 0 gives "0.0 N".
    return FormatFixed(lat < 0 ? -lat : lat, 1) + (lat < 0 ? " S" : " N");
}

}  // namespace

std::string CropRegionWarning(const std::string& cropName, const TCropRegion& region, double latitude)
{
    // Example: a band of 45 to 60 accepts any latitude from 40 to 65 inclusive; 39.9 gets the
    // warning.
    if (latitude >= region.LatMin - CropRegionMargin && latitude <= region.LatMax + CropRegionMargin) return {};
    return "Warning: the crop '" + cropName + "' was set for latitudes " + Degrees(region.LatMin) + " to " +
           Degrees(region.LatMax) + ", the weather station lies at " + Degrees(latitude) +
           ": its development and yields may not fit this region; choose a crop file of the region.";
}

std::string CropRegionWarningForFiles(const std::string& cropFile, const std::string& weatherFile)
{
    try {
        const std::string lo = TSmRerun::ReadDefaultValue(cropFile, "LATMIN", "R");
        const std::string hi = TSmRerun::ReadDefaultValue(cropFile, "LATMAX", "R");
        const std::string lat = TSmRerun::ReadDefaultValue(weatherFile, "LAT", "R");
        // A missing or non-numeric LATMIN, LATMAX or LAT gives no warning.
        if (!IsFloat(lo) || !IsFloat(hi) || !IsFloat(lat)) return {};
        TSmrMenuItem item;
        // When the crop file's header has no description, the warning names the file path instead.
        const std::string name = ReadDataFileInfo(cropFile, item, dkCrop) ? item.Description : cropFile;
        return CropRegionWarning(name, {StrToFloatOrZero(lo), StrToFloatOrZero(hi)}, StrToFloatOrZero(lat));
    } catch (const std::exception&) {
        // Any read error is swallowed, so a warning check can never stop a run.
        return {};
    }
}

std::string CropRegionWarningForSession(const TSmSession& session)
{
    const TSmWeather& w = session.Weather;
    // With no crop or station chosen there is nothing to compare.
    if (session.Crop.CropFile().empty() || w.StationFile().empty()) return {};
    const TSmFileManager& fm = session.FileManager;
    // Daily weather has a file a year; the others one file for the station.
    const std::string weather = w.WeatherFormat() == 2 ? JoinDataPath(fm.WeatherPath(), w.StationFile() + std::to_string(w.Year()))
                                                       : JoinDataPath(fm.ClimatePath(), w.StationFile());
    return CropRegionWarningForFiles(session.Crop.GetSelectedCropFileName(), weather);
}
