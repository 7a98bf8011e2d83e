/*
 * Supplies each season with daily weather built from station files: daily files with one file per
 * year, or monthly files that are interpolated to days. It also adds rainfall from a separate
 * file, spread evenly, or generated at random, then adds FAO-56 reference evapotranspiration and
 * light per day. ReadStationFile parses a file into numeric rows plus station keys. TWeatherCache
 * shares parsed files, located paths and built years between seasons behind mutexes.
 * TSeasonWeather checks its settings once, then builds each requested year (daily or monthly, then
 * rain, then ET0 and light) and keeps it per season. A season's station must be known before a
 * year's cache key can be formed, so Year settles it first.
 */
#include "model/Weather.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "model/DataFile.h"
#include "model/ModelError.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"

namespace {
// What to do, in the words of the control centre's window and then the file's keys.
constexpr const char* YearsHint =
    "Choose years that the station covers: Timer tab, \"Start year\" and \"Consecutive years\" (ISYR, INYEAR in "
    "the timer file).";
constexpr const char* RainYearsHint =
    "Choose rainfall years that the rainfall station covers: Weather tab, \"Rainfall data options...\", \"Start year\" "
    "and \"Consecutive years\" (ISYRR, INYRG in the timer file).";
}  // namespace

namespace {

// Cumulative days at the start of each month in a common year. Entry 12 is the year length.
constexpr int CumDays[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static constexpr int dim[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : dim[month - 1];
}

// Day of year of the 1st of a month. In a leap year March gives 59 + 1 + 1 = 61.
int FirstDoyOfMonth(int year, int month) { return CumDays[month - 1] + (month > 2 && IsLeap(year) ? 1 : 0) + 1; }

// Anything at or below the missing mark, with a small tolerance, counts as missing, so a value
// read back a little off the mark still matches.
bool Missing(double v) { return v <= MissingValue + 1e-6; }

// SplitMix step: advances the state by a fixed increment and mixes the result. The same seed
// always gives the same sequence.
std::uint64_t SplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Turns the next SplitMix value into a uniform fraction below one, as drawn in
// GenerateMonthlyRain.
double Uniform(std::uint64_t& state) { return (SplitMix(state) >> 11) * (1.0 / 9007199254740992.0); }

// Saturation vapour pressure in kPa at t °C (FAO-56 form). ReferenceET0 uses it both directly and
// through its slope.
double SatVap(double t) { return 0.6108 * std::exp(17.27 * t / (t + 237.3)); }

// Reports the file's own line number, not the row index, because blank, comment and key lines are
// not in Rows.
[[noreturn]] void FailAt(const TStationFile& f, std::size_t row, const std::string& what)
{
    throw EModelError("in weather file " + f.FileName + ", line " + std::to_string(f.RowLines[row]) + ": " + what);
}

void CheckRange(const TStationFile& f, std::size_t row, const char* name, double v, double lo, double hi)
{
    // Missing is tested before the range so that the missing mark is reported as a weather gap,
    // not as an out-of-range value.
    if (Missing(v)) FailAt(f, row, std::string("missing value of ") + name + " (weather gap)");
    if (v < lo || v > hi)
        FailAt(f, row, std::string(name) + " = " + FormatFixed(v, 2) + " is outside its range " + FormatFixed(lo, 1) + " to " +
                           FormatFixed(hi, 1));
}

}  // namespace

// Used both for the number of days built and for the checks of day counts in the files.
int DaysInYear(int year) { return IsLeap(year) ? 366 : 365; }

// Scans the months from December down and keeps the first whose 1st is not after doy. A doy below
// 1 leaves month 1 with a day of zero or less.
void MonthDay(int year, int doy, int& month, int& day)
{
    month = 1;
    for (int m = 12; m >= 1; --m)
        if (doy >= FirstDoyOfMonth(year, m)) {
            month = m;
            break;
        }
    day = doy - FirstDoyOfMonth(year, month) + 1;
}

// Linear interpolation between mid-month values. v[1] to v[12] are January to December, and v[0]
// and v[13] are the December before and the January after, so days before mid-January and after
// mid-December still have two neighbours.
double InterpolateMonthly(const std::array<double, 14>& v, int year, int doy)
{
    // Middles of the months in days of this year; index 0 is December before, 13 January after.
    double mid[14];
    mid[0] = 16.0 - 31.0;
    // January's middle is 1 - 1 + 32 / 2 = 16. In a common year February's is 32 - 1 + 29 / 2 =
    // 45.5, so day 30 takes weight 14 / 29.5 = 0.47 of February.
    for (int m = 1; m <= 12; ++m) mid[m] = FirstDoyOfMonth(year, m) - 1 + (DaysInMonth(year, m) + 1) / 2.0;
    mid[13] = DaysInYear(year) + 16.0;
    const double x = doy;
    for (int k = 0; k < 13; ++k) {
        if (x >= mid[k] && x <= mid[k + 1]) {
            const double w = (x - mid[k]) / (mid[k + 1] - mid[k]);
            return v[k] + w * (v[k + 1] - v[k]);
        }
    }
    // Reached only for a day outside the span from the December middle to the January-after
    // middle.
    return v[1];
}

// Puts the month total on evenly spaced wet days of equal size, with no randomness.
std::vector<double> SpreadMonthlyRain(double total, double rainDays, int n)
{
    std::vector<double> out(n, 0.0);
    if (total <= 0) return out;
    // At least one wet day is kept. A positive total with zero rain days falls on a single day in
    // the middle of the month.
    int wet = std::clamp(static_cast<int>(std::lround(rainDays)), 1, n);
    for (int k = 0; k < wet; ++k) {
        // Wet day k sits at the middle of its share of the month. 60 mm over 3 wet days in 30 days
        // gives 20 mm on indices 5, 15 and 25.
        const int d = std::min(n - 1, static_cast<int>((k + 0.5) * n / wet));
        out[d] += total / wet;
    }
    return out;
}

// Each day is wet with probability rainDays / n, with an exponential amount whose mean is total /
// rainDays. The month total therefore matches only on average.
std::vector<double> GenerateMonthlyRain(double total, double rainDays, int n, std::uint64_t& state)
{
    std::vector<double> out(n, 0.0);
    if (total <= 0 || rainDays <= 0) return out;
    const double p = std::min(1.0, rainDays / n);
    const double mean = total / std::max(rainDays, 1e-6);
    for (int d = 0; d < n; ++d) {
        // Two draws are made every day, wet or not, so the random stream advances by the same
        // amount whatever falls, and later months do not depend on earlier outcomes.
        const double u = Uniform(state);
        const double a = Uniform(state);
        if (u < p) out[d] = -mean * std::log(1.0 - a);
    }
    return out;
}

namespace fao56 {

constexpr double Pi = 3.14159265358979323846;

// FAO-56 atmospheric pressure in kPa for an elevation z in metres.
double AtmosphericPressure(double z) { return 101.3 * std::pow((293.0 - 0.0065 * z) / 293.0, 5.26); }

double PsychrometricConstant(double pressure) { return 0.665e-3 * pressure; }

double SaturationVapourPressure(double t) { return SatVap(t); }

namespace {

// FAO-56 solar declination in radians, on a 365-day cycle even in leap years.
double Declination(int doy) { return 0.409 * std::sin(2.0 * Pi * doy / 365.0 - 1.39); }

double SunsetHourAngle(double latitude, int doy)
{
    const double phi = latitude * Pi / 180.0;
    // The clamp keeps acos defined on days of polar day or night: it gives a sunset angle of pi or
    // of 0 instead of NaN.
    return std::acos(std::clamp(-std::tan(phi) * std::tan(Declination(doy)), -1.0, 1.0));
}

}  // namespace

// FAO-56 daily extraterrestrial radiation in MJ/m2/d from latitude (degrees) and day of year.
double ExtraterrestrialRadiation(double latitude, int doy)
{
    const double phi = latitude * Pi / 180.0;
    const double dr = 1.0 + 0.033 * std::cos(2.0 * Pi * doy / 365.0);
    const double dec = Declination(doy);
    const double ws = SunsetHourAngle(latitude, doy);
    return 24.0 * 60.0 / Pi * 0.0820 * dr * (ws * std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::sin(ws));
}

double DaylightHours(double latitude, int doy) { return 24.0 / Pi * SunsetHourAngle(latitude, doy); }

// FAO-56 net longwave radiation with the mean of the fourth powers of TMax and TMin in kelvin.
double NetLongwaveRadiation(double tmax, double tmin, double ea, double rs, double rso)
{
    const double tk4 = (std::pow(tmax + 273.16, 4) + std::pow(tmin + 273.16, 4)) / 2.0;
    // The relative shortwave radiation is bounded to 0.25 to 1. When the clear-sky value is zero,
    // as in polar night, 0.5 is used instead of a division by zero.
    const double ratio = rso > 0 ? std::clamp(rs / rso, 0.25, 1.0) : 0.5;
    return 4.903e-9 * tk4 * (0.34 - 0.14 * std::sqrt(std::max(0.0, ea))) * (1.35 * ratio - 0.35);
}

}  // namespace fao56

// FAO-56 Penman-Monteith reference evapotranspiration for one day, in mm/d. Rad is held in
// kJ/m2/d, hence the division to MJ. Net shortwave is 0.77 of the incoming radiation.
double ReferenceET0(const TDayWeather& w, double latitude, double z)
{
    const double rs = w.Rad / 1000.0;  // MJ/m2/d
    const double t = (w.TMin + w.TMax) / 2.0;
    // The clear-sky radiation grows with elevation. It is the reference against which
    // NetLongwaveRadiation judges cloudiness.
    const double rso = (0.75 + 2e-5 * z) * fao56::ExtraterrestrialRadiation(latitude, w.Doy);
    const double rn = 0.77 * rs - fao56::NetLongwaveRadiation(w.TMax, w.TMin, w.Vap, rs, rso);
    const double gamma = fao56::PsychrometricConstant(fao56::AtmosphericPressure(z));
    const double delta = 4098.0 * SatVap(t) / ((t + 237.3) * (t + 237.3));
    const double es = (SatVap(w.TMax) + SatVap(w.TMin)) / 2.0;
    // Daily steps: the soil heat flux is neglected (FAO-56 eq. 42).
    const double et0 = (0.408 * delta * rn + gamma * 900.0 / (t + 273.0) * w.Wind * std::max(0.0, es - w.Vap)) /
                       (delta + gamma * (1.0 + 0.34 * w.Wind));
    // Negative results, as on cold days with a strongly negative net radiation, are cut to zero.
    return std::max(0.0, et0);
}

// Parses a station file into rows of numbers, each paired with its source line. Key = value lines
// set station fields, with range checks, and '*' lines may set the description and format. Every
// other non-blank line must be all numbers.
TStationFile ReadStationFile(const std::string& fileName, const std::string& kind)
{
    std::istringstream in(ReadInputFile(fileName, kind, "Check the station file and the directory in DIRECT.INI."));
    TStationFile f;
    f.FileName = fileName;
    std::string raw;
    int lineNo = 0;
    bool seenLat = false, seenElev = false;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Files with CR LF ends would otherwise leave a CR on each line.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = TrimBlanks(raw);
        if (line.empty()) continue;
        // Star lines are comments unless they hold an '=' and their text before it is one of the
        // two header keys. Other star lines are ignored.
        if (line[0] == '*') {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            const std::string value = TrimBlanks(std::string_view(line).substr(eq + 1));
            if (key == "** SMXDESCRIPTION") f.Description = value;
            else if (key == "** SMXFORMAT") f.Format = StrToIntOrZero(value);
            continue;
        }
        const auto eq = line.find('=');
        if (eq != std::string::npos) {
            // Station keys are matched in upper case, so "lat = 52" and "LAT = 52" both count.
            // Unknown keys are skipped without error.
            const std::string key = dx::UpperCase(TrimBlanks(std::string_view(line).substr(0, eq)));
            const std::string value = UnquoteValue(std::string_view(line).substr(eq + 1));
            double v = 0;
            const bool num = TryStrToFloat(value, v);
            // Both a text that is no number and a number outside the range give the same range
            // message, naming the key and the value as written.
            auto need = [&](double lo, double hi) {
                if (!num || v < lo || v > hi)
                    throw EModelError("in " + kind + " file " + fileName + ", line " + std::to_string(lineNo) + ": " + key +
                                      " = " + value + " is outside its range " + FormatFixed(lo, 2) + " to " + FormatFixed(hi, 2));
                return v;
            };
            if (key == "LAT")
                f.Lat = need(-67.0, 67.0), seenLat = true;
            else if (key == "LON") f.Lon = need(-180.0, 180.0);
            else if (key == "ELEV")
                f.Elev = need(-400.0, 6000.0), seenElev = true;
            else if (key == "ANGA") f.AngA = need(0.0, 1.0);
            else if (key == "ANGB") f.AngB = need(0.0, 1.0);
            continue;
        }
        // A data row may hold any number of values. The builders check the counts they need, so
        // short rows fail there with the row's line number.
        std::vector<double> row;
        std::istringstream words(line);
        std::string w;
        while (words >> w) {
            double v = 0;
            // Non-finite values such as inf or nan are refused like text.
            if (!TryStrToFloat(w, v) || !std::isfinite(v))
                throw EModelError("in " + kind + " file " + fileName + ", line " + std::to_string(lineNo) + ": '" + w +
                                  "' is not a number");
            row.push_back(v);
        }
        f.Rows.push_back(std::move(row));
        f.RowLines.push_back(lineNo);
    }
    // Day length, radiation and evapotranspiration depend on where the station lies; a rainfall
    // file gives rain only. ANGA and ANGB fall back on the FAO-56 values, LON is not used.
    if (kind != "rainfall")
        for (const auto& [name, seen] : {std::pair{"LAT", seenLat}, std::pair{"ELEV", seenElev}})
            if (!seen)
                throw EModelError("in " + kind + " file " + fileName + ": station line " + name + " is missing",
                                  {std::string("Add a line ") + name + " = value above the weather rows."});
    return f;
}

// The lock is held while the file is read, so two seasons asking for the same file at once parse
// it only once. The second one gets the shared result.
std::shared_ptr<const TStationFile> TWeatherCache::Get(const std::string& fullName, const std::string& kind)
{
    std::lock_guard lock(m_mutex);
    auto it = m_files.find(fullName);
    if (it != m_files.end()) return it->second;
    auto f = std::make_shared<const TStationFile>(ReadStationFile(fullName, kind));
    m_files.emplace(fullName, f);
    return f;
}

// The key joins the name and the directories in order, so the same name searched through other
// directories is located on its own.
std::string TWeatherCache::Where(const std::vector<std::string>& dirs, const std::string& name)
{
    std::string key = name;
    for (const auto& d : dirs)
        key += '\n' + d;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_where.find(key);
        if (it != m_where.end()) return it->second;
    }
    // The search runs outside the lock. If two threads locate the same key, emplace keeps the
    // entry stored first and both return that.
    std::string full = Locate(dirs, name);
    std::lock_guard lock(m_mutex);
    return m_where.emplace(std::move(key), std::move(full)).first->second;
}

std::shared_ptr<const TStationFile> TWeatherCache::Find(const std::string& fullName)
{
    std::lock_guard lock(m_mutex);
    auto it = m_files.find(fullName);
    return it == m_files.end() ? nullptr : it->second;
}

std::shared_ptr<const TWeatherYear> TWeatherCache::FindYear(const std::string& key)
{
    std::lock_guard lock(m_yearMutex);
    auto it = m_years.find(key);
    return it == m_years.end() ? nullptr : it->second;
}

// The first year stored under a key wins, and a later caller gets that one back. Once MaxYears are
// kept, new years are still returned but no longer shared.
std::shared_ptr<const TWeatherYear> TWeatherCache::KeepYear(const std::string& key, std::shared_ptr<const TWeatherYear> year)
{
    std::lock_guard lock(m_yearMutex);
    auto it = m_years.find(key);
    if (it != m_years.end()) return it->second;
    if (m_years.size() < MaxYears) m_years.emplace(key, year);
    return year;
}

// Returns the first directory holding the file. If none does, the name in the first directory is
// returned so that the later read reports that path.
std::string TWeatherCache::Locate(const std::vector<std::string>& dirs, const std::string& name)
{
    for (const auto& d : dirs) {
        const std::string full = d + name;
        if (dx::FileExists(full)) return full;
    }
    return dirs.empty() ? name : dirs.front() + name;
}

// Settings are checked once here. Monthly-only rain options are refused with daily weather and the
// rain-in-weather option with monthly weather, before the option's own range is tested.
TSeasonWeather::TSeasonWeather(TWeatherSettings settings, TWeatherCache& cache) : m_s(std::move(settings)), m_cache(cache)
{
    if (m_s.Format != 0 && m_s.Format != 1 && m_s.Format != 2)
        throw EModelError("weather format IWEATH = " + std::to_string(m_s.Format) + " is not 0, 1 or 2");
    if (m_s.Format == 2 && (m_s.RainOption == RainGenerated || m_s.RainOption == RainSpread))
        throw EModelError("rainfall option IRNDAT = " + std::to_string(m_s.RainOption) + " needs monthly weather (IWEATH 0 or 1)",
                          {"With daily weather choose rainfall option 2 or 3."});
    if (m_s.Format != 2 && m_s.RainOption == RainInWeather)
        throw EModelError("rainfall option IRNDAT = 3 needs daily weather (IWEATH 2)",
                          {"With monthly weather choose rainfall option 0, 1 or 2."});
    if (m_s.RainOption < 0 || m_s.RainOption > 3)
        throw EModelError("rainfall option IRNDAT = " + std::to_string(m_s.RainOption) + " is not 0, 1, 2 or 3");
}

std::string TSeasonWeather::WeatherFileName(int year)
{
    // A monthly file holds all years and is looked for in the climate directory first.
    if (m_s.Format != 2) return m_cache.Where({m_s.ClimateDir, m_s.WeatherDir}, m_s.StationFile);
    std::string base = m_s.StationFile;
    if (base.empty() || base.back() != '.') base += '.';
    // A daily file holds one year, named after the station with the year as extension ("abc" for
    // 1990 becomes "abc.1990"), and is looked for in the weather directory first.
    return m_cache.Where({m_s.WeatherDir, m_s.ClimateDir}, base + std::to_string(year));
}

const TStationFile& TSeasonWeather::Station()
{
    if (!m_station) {
        // Daily weather knows its station once the first year has been read.
        if (m_s.Format == 2) throw EModelError("no daily weather read yet from " + WeatherFileName(0));
        m_station = m_cache.Get(WeatherFileName(0), "weather");
    }
    return *m_station;
}

double TSeasonWeather::Latitude() { return Station().Lat; }
std::string TSeasonWeather::StationDescription() { return Station().Description; }

// Throws for a day beyond the year's length, such as day 366 in a common year.
const TDayWeather& TSeasonWeather::Day(int year, int doy)
{
    const auto& days = Year(year).Days;
    if (doy < 1 || doy > static_cast<int>(days.size()))
        throw EModelError("day " + std::to_string(doy) + " of " + std::to_string(year) + " is not a day of the year");
    return days[doy - 1];
}

const TDayLight& TSeasonWeather::Light(int year, int doy)
{
    const TDayWeather& d = Day(year, doy);
    // Day has just set m_last to the year holding d, so d's offset in that year's Days is its
    // index into the parallel Light vector.
    return (*m_last->Light)[static_cast<std::size_t>(&d - m_last->Days.data())];
}

// Everything a built year depends on: the settings, the year and the place of the station
// that evapotranspiration and light are worked out for (the season's first station).
std::string TSeasonWeather::YearKey(int year) const
{
    // The raw bits of the double go into the key, so stations differing in any digit get distinct
    // keys, which rounded text could merge.
    auto bits = [](double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        return std::to_string(u);
    };
    const char sep = '\n';
    return std::to_string(m_s.Format) + sep + m_s.WeatherDir + sep + m_s.ClimateDir + sep + m_s.StationFile + sep +
           std::to_string(m_s.RainOption) + sep + m_s.RainFile + sep + std::to_string(m_s.RainYearOffset) + sep +
           std::to_string(year) + sep + bits(m_station->Lat) + sep + bits(m_station->Elev);
}

const TWeatherYear& TSeasonWeather::Year(int year)
{
    // Seasons usually read day after day in one year, so the last year is returned without a map
    // lookup.
    if (m_last && m_lastYear == year) return *m_last;
    auto it = m_years.find(year);
    if (it != m_years.end()) {
        m_lastYear = year;
        return *(m_last = it->second.get());
    }
    // Daily weather takes its station from the first year the season reads.
    if (!m_station) {
        if (m_s.Format == 2) m_station = DailyFile(year);
        else Station();
    }
    // The weather is the same for every season that reads the year, but for generated rain,
    // which each season adds to a copy of its own.
    const std::string key = YearKey(year);
    std::shared_ptr<const TWeatherYear> built = m_cache.FindYear(key);
    if (!built) {
        auto y = std::make_shared<TWeatherYear>();
        y->Station = m_station;
        // BuildMonthly also fills MonthRain and RainDays on y, which generated rain needs later.
        y->Days = m_s.Format == 2 ? BuildDaily(year) : BuildMonthly(year, *y);
        const TStationFile& st = *m_station;
        auto light = std::make_shared<std::vector<TDayLight>>();
        light->reserve(y->Days.size());
        for (auto& d : y->Days) {
            // ET0 and light are worked out for the first station of the season, which is why
            // YearKey includes its place.
            d.ET0 = ReferenceET0(d, st.Lat, st.Elev);
            light->push_back(DayLight(ComputeAstro(d.Doy, st.Lat), d.Rad * 1000.0));
        }
        y->Light = std::move(light);
        built = m_cache.KeepYear(key, std::move(y));
    }
    // Generated rain is left out of the shared year. Each season works on a copy and adds rain
    // drawn from a state seeded by Seed and the year, so the shared year stays dry for the others.
    if (m_s.RainOption == RainGenerated) {
        auto own = std::make_shared<TWeatherYear>(*built);
        ApplyRain(own->Days, year, own->MonthRain, own->RainDays);
        built = std::move(own);
    }
    m_lastYear = year;
    // The year is kept per season as well, so later reads of it skip the cache lock and the rain
    // copy.
    return *(m_last = m_years.emplace(year, std::move(built)).first->second.get());
}

std::shared_ptr<const TStationFile> TSeasonWeather::DailyFile(int year)
{
    const std::string name = WeatherFileName(year);
    // A file already parsed needs no check on disk.
    if (auto read = m_cache.Find(name)) return read;
    std::error_code ec;
    // Something that is there but no regular file is refused by name when it is read.
    if (!dx::FileExists(name) && !std::filesystem::exists(std::filesystem::symlink_status(dx::ResolveCase(name), ec)))
        throw EModelError("year " + std::to_string(year) + " is not in the weather data: " + name + " not found",
                          {YearsHint});
    return m_cache.Get(name, "weather");
}

std::vector<TDayWeather> TSeasonWeather::BuildDaily(int year)
{
    auto file = DailyFile(year);
    const std::string& name = file->FileName;
    const TStationFile& f = *file;
    const int n = DaysInYear(year);
    // A year must have a row for each of its days. Rows are matched to days by position, not by
    // searching.
    if (static_cast<int>(f.Rows.size()) < n)
        throw EModelError("in weather file " + name + ": " + std::to_string(f.Rows.size()) + " days instead of " +
                          std::to_string(n) + " (weather gap)");
    // A day 366 in a year of 365 days would otherwise be passed over without a word.
    if (static_cast<int>(f.Rows.size()) > n && f.Rows[n].size() >= 2 && static_cast<int>(f.Rows[n][0]) == year)
        FailAt(f, n, "day " + std::to_string(static_cast<int>(f.Rows[n][1])) + " in " + std::to_string(year) +
                         ", a year of " + std::to_string(n) + " days");
    std::vector<TDayWeather> days(n);
    for (int i = 0; i < n; ++i) {
        const auto& r = f.Rows[i];
        if (r.size() < 9) FailAt(f, i, "expected 9 values: YEAR DAY RAD TMIN TMAX VAP WIND RAIN SUN");
        // Row i must be day i + 1 of the year, so a skipped or repeated day shows up as a gap at
        // the first row out of step.
        if (static_cast<int>(r[0]) != year || static_cast<int>(r[1]) != i + 1)
            FailAt(f, i, "expected year " + std::to_string(year) + " day " + std::to_string(i + 1) + " (weather gap)");
        TDayWeather& d = days[i];
        d.Year = year;
        d.Doy = i + 1;
        CheckRange(f, i, "TMIN", r[3], -60.0, 45.0);
        CheckRange(f, i, "TMAX", r[4], -50.0, 60.0);
        if (r[4] < r[3]) FailAt(f, i, "TMAX is below TMIN");
        CheckRange(f, i, "VAP", r[5], 0.0, 8.0);
        CheckRange(f, i, "WIND", r[6], 0.0, 40.0);
        d.TMin = r[3];
        d.TMax = r[4];
        d.Vap = r[5];
        d.Wind = r[6];
        // A missing RAD is rebuilt with the Angstrom formula from sunshine hours and the station's
        // ANGA and ANGB. The result is divided by a thousand to the stored unit.
        if (Missing(r[2])) {
            CheckRange(f, i, "SUN (needed for the missing RAD)", r[8], 0.0, 24.0);
            d.Rad = AngstromRadiation(ComputeAstro(d.Doy, f.Lat), r[8], f.AngA, f.AngB) / 1000.0;
        } else {
            CheckRange(f, i, "RAD", r[2], 0.0, 45000.0);
            d.Rad = r[2];
        }
        // With other rain options the RAIN column is neither read nor checked, and the rain comes
        // from ApplyRain or stays at the TDayWeather default.
        if (m_s.RainOption == RainInWeather) {
            CheckRange(f, i, "RAIN", r[7], 0.0, 500.0);
            d.Rain = r[7];
        }
    }
    if (m_s.RainOption == RainFromFile) ApplyRain(days, year, {}, {});
    return days;
}

// Interpolates the twelve monthly rows of a year to days, using neighbouring months at both ends.
// The month rain and rain days are stored on y so that rain can be spread or generated.
std::vector<TDayWeather> TSeasonWeather::BuildMonthly(int year, TWeatherYear& y)
{
    const TStationFile& f = Station();
    // Format 1 reads the rows filed under a single fixed year for every simulated year.
    const int wantYear = m_s.Format == 1 ? 1000 : year;
    // Rows by (year, month); the neighbouring years give the December before and January after.
    auto find = [&](int y, int m) -> int {
        // A linear search for each (year, month) pair. The first matching row wins if a month
        // occurs twice.
        for (std::size_t i = 0; i < f.Rows.size(); ++i)
            if (f.Rows[i].size() >= 2 && static_cast<int>(f.Rows[i][0]) == y && static_cast<int>(f.Rows[i][1]) == m)
                return static_cast<int>(i);
        return -1;
    };
    std::array<int, 14> rows{};
    for (int m = 1; m <= 12; ++m) {
        rows[m] = find(wantYear, m);
        if (rows[m] < 0)
            throw EModelError("year " + std::to_string(year) + " is not in the weather data: month " + std::to_string(m) +
                                  " missing in " + f.FileName,
                              {YearsHint});
    }
    // Without a December before or a January after, as always for format 1, the year's own
    // December and January stand in. The curve then wraps within the year.
    const int before = m_s.Format == 1 ? -1 : find(wantYear - 1, 12);
    const int after = m_s.Format == 1 ? -1 : find(wantYear + 1, 1);
    rows[0] = before >= 0 ? before : rows[12];
    rows[13] = after >= 0 ? after : rows[1];
    // All 14 rows are checked, neighbours included, since each one enters the interpolation.
    for (int k = 0; k < 14; ++k) {
        const auto& r = f.Rows[rows[k]];
        if (r.size() < 10) FailAt(f, rows[k], "expected 10 values: YEAR MONTH RAD TMIN TMAX VAP WIND RAIN RDAYS SUN");
        CheckRange(f, rows[k], "TMIN", r[3], -60.0, 45.0);
        CheckRange(f, rows[k], "TMAX", r[4], -50.0, 60.0);
        CheckRange(f, rows[k], "VAP", r[5], 0.0, 8.0);
        CheckRange(f, rows[k], "WIND", r[6], 0.0, 40.0);
        CheckRange(f, rows[k], "RAIN", r[7], 0.0, 3000.0);
        CheckRange(f, rows[k], "RDAYS", r[8], 0.0, 31.0);
        if (Missing(r[2])) CheckRange(f, rows[k], "SUN (needed for the missing RAD)", r[9], 0.0, 24.0);
        else CheckRange(f, rows[k], "RAD", r[2], 0.0, 45000.0);
    }
    auto column = [&](int c) {
        std::array<double, 14> v{};
        for (int k = 0; k < 14; ++k) v[k] = f.Rows[rows[k]][c];
        return v;
    };
    const auto rad = column(2), tmin = column(3), tmax = column(4), vap = column(5), wind = column(6), sun = column(9);
    bool radMissing = false;
    // If any of the 14 RAD values is missing, the whole year takes its radiation from sunshine, so
    // radiation and sunshine are never mixed in one interpolation.
    for (double v : rad) radMissing = radMissing || Missing(v);
    const int n = DaysInYear(year);
    std::vector<TDayWeather> days(n);
    for (int i = 0; i < n; ++i) {
        TDayWeather& d = days[i];
        d.Year = year;
        d.Doy = i + 1;
        d.TMin = InterpolateMonthly(tmin, year, d.Doy);
        // TMin and TMax are interpolated separately, and their curves can cross between mid-month
        // points. TMax is therefore held at or above TMin.
        d.TMax = std::max(d.TMin, InterpolateMonthly(tmax, year, d.Doy));
        d.Vap = InterpolateMonthly(vap, year, d.Doy);
        d.Wind = InterpolateMonthly(wind, year, d.Doy);
        if (radMissing)
            d.Rad = AngstromRadiation(ComputeAstro(d.Doy, f.Lat), InterpolateMonthly(sun, year, d.Doy), f.AngA, f.AngB) / 1000.0;
        else
            d.Rad = InterpolateMonthly(rad, year, d.Doy);
    }
    for (int m = 1; m <= 12; ++m) {
        y.MonthRain[m - 1] = f.Rows[rows[m]][7];
        y.RainDays[m - 1] = f.Rows[rows[m]][8];
    }
    // Generated rain is left to Year, which applies it to each season's own copy.
    if (m_s.RainOption != RainGenerated) ApplyRain(days, year, y.MonthRain, y.RainDays);
    return days;
}

void TSeasonWeather::ApplyRain(std::vector<TDayWeather>& days, int year, const std::array<double, 12>& monthRain,
                               const std::array<double, 12>& rainDays)
{
    // Daily rain is read from a separate file for the rain year, which is the weather year shifted
    // by RainYearOffset. Column 2 of that year's rows is taken in file order.
    if (m_s.RainOption == RainFromFile) {
        const std::string name = m_cache.Where({m_s.ClimateDir, m_s.WeatherDir}, m_s.RainFile);
        auto file = m_cache.Get(name, "rainfall");
        const int rainYear = year + m_s.RainYearOffset;
        const int n = DaysInYear(year);
        std::vector<double> rain;
        std::vector<std::size_t> rowOf;
        for (std::size_t i = 0; i < file->Rows.size(); ++i)
            if (file->Rows[i].size() >= 3 && static_cast<int>(file->Rows[i][0]) == rainYear) {
                rain.push_back(file->Rows[i][2]);
                rowOf.push_back(i);
            }
        if (rain.empty())
            throw EModelError("rain year " + std::to_string(rainYear) + " is not in the rainfall file " + name,
                              {RainYearsHint});
        // The rain year must cover the shorter of the two years, so a common rain year can feed a
        // leap weather year.
        if (static_cast<int>(rain.size()) < std::min(n, DaysInYear(rainYear)))
            throw EModelError("in rainfall file " + name + ": rain year " + std::to_string(rainYear) + " has " +
                              std::to_string(rain.size()) + " days (weather gap)");
        for (int i = 0; i < n; ++i) {
            // A leap day that the rain year lacks takes the rain of the day before.
            const std::size_t k = std::min<std::size_t>(i, rain.size() - 1);
            // Only the values actually used are range-checked, and errors name the rainfall file's
            // own line.
            CheckRange(*file, rowOf[k], "RAIN", rain[k], 0.0, 500.0);
            days[i].Rain = rain[k];
        }
        return;
    }
    // Other options leave the rain as it was built (the weather file's RAIN column, or none).
    if (m_s.RainOption != RainGenerated && m_s.RainOption != RainSpread) return;
    // The state depends only on Seed and the year, so the same settings give the same generated
    // rain in every run and season.
    std::uint64_t state = m_s.Seed ^ (static_cast<std::uint64_t>(year) * 0x9E3779B97F4A7C15ull);
    for (int m = 1; m <= 12; ++m) {
        const int dim = DaysInMonth(year, m);
        // Spread rain draws no random numbers, so state matters only for generated rain.
        const auto rain = m_s.RainOption == RainSpread ? SpreadMonthlyRain(monthRain[m - 1], rainDays[m - 1], dim)
                                                       : GenerateMonthlyRain(monthRain[m - 1], rainDays[m - 1], dim, state);
        const int first = FirstDoyOfMonth(year, m);
        // Each month fills its own days of the year. The February rain of a leap year covers 29
        // days.
        for (int d = 0; d < dim; ++d) days[first - 1 + d].Rain = rain[d];
    }
}
