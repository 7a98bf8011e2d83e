#pragma once
// Daily weather for the crop model from the station files of the four weather formats:
//   0  monthly values of individual years (climate folder)
//   1  long-term monthly averages, year column 1000 (climate folder)
//   2  daily values, one file per year named <base>.<year>: CLFILE is the base name ending
//      in "." (as the control centre lists the station), the model appends the 4-digit year
//  99  daily rainfall of a rainfall station (climate folder)
// Monthly values become daily values by linear interpolation between mid-month points.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/Astro.h"

constexpr double MissingValue = -99.0;

struct TDayWeather {
    int Year = 0;
    int Doy = 0;
    double Rad = 0;    // global radiation, kJ/m2/d
    double TMin = 0;   // degC
    double TMax = 0;   // degC
    double Vap = 0;    // vapour pressure, kPa
    double Wind = 0;   // m/s at 2 m
    double Rain = 0;   // mm/d
    double ET0 = 0;    // reference evapotranspiration (FAO-56), mm/d
};

struct TStationFile {
    std::string FileName;
    std::string Description;
    int Format = -1;
    double Lat = 0, Lon = 0, Elev = 0, AngA = 0.25, AngB = 0.5;
    std::vector<std::vector<double>> Rows;  // the numeric rows in file order
    std::vector<int> RowLines;              // line number of each row
};

// Reads a station file: "** SMX..." header lines, "NAME = value" station lines and rows of
// numbers. A weather file (any kind but "rainfall") must have LAT and ELEV; ANGA and ANGB
// default to the FAO-56 values 0.25 and 0.5. Throws EModelError naming the file and line.
TStationFile ReadStationFile(const std::string& fileName, const std::string& kind);

// Rain options (timer IRNDAT).
enum TRainOption { RainGenerated = 0, RainSpread = 1, RainFromFile = 2, RainInWeather = 3 };

struct TWeatherSettings {
    int Format = 2;
    std::string WeatherDir;   // format 2
    std::string ClimateDir;   // formats 0, 1, 99
    std::string StationFile;  // CLFILE
    int RainOption = RainInWeather;
    std::string RainFile;     // RAFILE (option 2)
    int RainYearOffset = 0;   // rain year = weather year + offset (option 2)
    std::uint64_t Seed = 1;   // option 0
};

// One year of daily weather as a season uses it, with each day's light for the crop.
struct TWeatherYear {
    std::shared_ptr<const TStationFile> Station;  // the station whose place it was worked out for
    std::vector<TDayWeather> Days;
    std::shared_ptr<const std::vector<TDayLight>> Light;
    // Rain generated from monthly statistics (option 0) differs from season to season: the year
    // shared has none yet, and each season adds its own from these.
    std::array<double, 12> MonthRain{}, RainDays{};
};

// Parsed station files and built weather years, shared between seasons and reruns.
class TWeatherCache {
public:
    // The most weather years kept; seasons beyond build their own.
    static constexpr std::size_t MaxYears = 256;

    std::shared_ptr<const TStationFile> Get(const std::string& fullName, const std::string& kind);
    // A year built before under the same key, or null.
    std::shared_ptr<const TWeatherYear> FindYear(const std::string& key);
    // Keeps a year under its key unless one is kept already (or the cache is full); returns
    // the year kept under the key, or `year` itself.
    std::shared_ptr<const TWeatherYear> KeepYear(const std::string& key, std::shared_ptr<const TWeatherYear> year);
    // The full name of a station file: found (without regard to case) in the first folder
    // that has it; the first folder when none has it.
    static std::string Locate(const std::vector<std::string>& dirs, const std::string& name);
    // The same, looked up once per model run (every season names its files).
    std::string Where(const std::vector<std::string>& dirs, const std::string& name);
    // A station file read before, or null.
    std::shared_ptr<const TStationFile> Find(const std::string& fullName);

private:
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const TStationFile>> m_files;
    std::map<std::string, std::string> m_where;  // guarded by m_mutex
    std::mutex m_yearMutex;
    std::map<std::string, std::shared_ptr<const TWeatherYear>> m_years;
};

// The weather of one season, built year by year as the season reaches it.
class TSeasonWeather {
public:
    TSeasonWeather(TWeatherSettings settings, TWeatherCache& cache);
    // Throws EModelError when the year is not in the data or a value is missing.
    const TDayWeather& Day(int year, int doy);
    // The light of a day (Day first): DayLight of the day at Latitude() and the day's radiation.
    const TDayLight& Light(int year, int doy);
    double Latitude();
    // The weather file that holds (or would hold) a year, as the output names it.
    std::string WeatherFileName(int year);
    std::string StationDescription();

private:
    const TWeatherYear& Year(int year);
    std::string YearKey(int year) const;
    std::shared_ptr<const TStationFile> DailyFile(int year);
    std::vector<TDayWeather> BuildDaily(int year);
    std::vector<TDayWeather> BuildMonthly(int year, TWeatherYear& y);
    void ApplyRain(std::vector<TDayWeather>& days, int year, const std::array<double, 12>& monthRain,
                   const std::array<double, 12>& rainDays);
    const TStationFile& Station();

    TWeatherSettings m_s;
    TWeatherCache& m_cache;
    std::shared_ptr<const TStationFile> m_station;  // formats 0 and 1; format 2: the first year read
    std::map<int, std::shared_ptr<const TWeatherYear>> m_years;
    const TWeatherYear* m_last = nullptr;  // the year asked for last
    int m_lastYear = 0;
};

int DaysInYear(int year);
// Day of year to month (1..12) and day of month.
void MonthDay(int year, int doy, int& month, int& day);
// Daily value from 14 monthly values (December before, January..December, January after) by
// linear interpolation between the middles of the months.
double InterpolateMonthly(const std::array<double, 14>& values, int year, int doy);
// Rain of one month spread evenly over its rainy days (option 1).
std::vector<double> SpreadMonthlyRain(double total, double rainDays, int daysInMonth);
// Rain of one month drawn at random: wet days with the probability rainDays/days, amounts
// from an exponential distribution with the mean total/rainDays (option 0).
std::vector<double> GenerateMonthlyRain(double total, double rainDays, int daysInMonth, std::uint64_t& state);
// Reference evapotranspiration (mm/d) by the FAO-56 Penman-Monteith equation; radiation in
// kJ/m2/d, vapour pressure in kPa, wind at 2 m.
double ReferenceET0(const TDayWeather& w, double latitude, double elevation);

// The steps of the FAO-56 method (Allen, Pereira, Raes & Smith 1998, FAO Irrigation and
// Drainage Paper 56), by the paper's equations.
namespace fao56 {
double AtmosphericPressure(double elevation);                  // kPa (eq. 7)
double PsychrometricConstant(double pressure);                 // kPa/degC (eq. 8)
double SaturationVapourPressure(double t);                     // kPa (eq. 11)
double ExtraterrestrialRadiation(double latitude, int doy);    // MJ/m2/d (eq. 21)
double DaylightHours(double latitude, int doy);                // h (eq. 34)
// Net outgoing long-wave radiation (MJ/m2/d, eq. 39); ea kPa, rs and rso MJ/m2/d.
double NetLongwaveRadiation(double tmax, double tmin, double ea, double rs, double rso);
}  // namespace fao56
