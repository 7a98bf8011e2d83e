// Weather conversions: monthly to daily, rain options, Angstrom, FAO-56, station files.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "model/ModelError.h"
#include "model/Weather.h"
#include "tests/support/TempDir.h"

// Mid-month values are kept, values between them lie on the line joining them.
TEST(MonthlyToDaily, KeepsMidMonthValuesAndInterpolatesBetween)
{
    std::array<double, 14> v{};
    for (int k = 0; k < 14; ++k) v[k] = 10.0 * k;  // December before = 0, January = 10, ...
    EXPECT_NEAR(InterpolateMonthly(v, 2001, 16), 10.0, 1e-9);    // 16 January
    EXPECT_NEAR(InterpolateMonthly(v, 2001, 365 - 15), 120.0, 0.01);  // 16 December
    // Halfway between the middles of January (day 16) and February (day 45.5).
    EXPECT_NEAR(InterpolateMonthly(v, 2001, 31), 10.0 + 10.0 * 15.0 / 29.5, 1e-9);
    // The first days of the year lie between December before and January.
    EXPECT_GT(InterpolateMonthly(v, 2001, 1), 0.0);
    EXPECT_LT(InterpolateMonthly(v, 2001, 1), 10.0);
}

// Option 1: the month's total falls on exactly its rainy days, evenly.
TEST(RainOptions, SpreadKeepsTotalAndRainyDays)
{
    struct Case { double total, days; int n; int wet; };
    for (const Case c : {Case{62.0, 10.0, 31, 10}, Case{5.0, 0.0, 30, 1}, Case{80.0, 40.0, 28, 28}, Case{0.0, 5.0, 31, 0}}) {
        const auto r = SpreadMonthlyRain(c.total, c.days, c.n);
        EXPECT_NEAR(std::accumulate(r.begin(), r.end(), 0.0), c.total, 1e-9);
        EXPECT_EQ(std::count_if(r.begin(), r.end(), [](double x) { return x > 0; }), c.wet);
    }
}

// Option 0: the same seed gives the same rain; over many months the mean total and the
// mean number of rainy days match the statistics.
TEST(RainOptions, GeneratorIsSeededAndUnbiased)
{
    std::uint64_t a = 42, b = 42;
    EXPECT_EQ(GenerateMonthlyRain(70, 12, 31, a), GenerateMonthlyRain(70, 12, 31, b));
    std::uint64_t s = 7;
    double total = 0, wet = 0;
    const int months = 4000;
    for (int m = 0; m < months; ++m) {
        const auto r = GenerateMonthlyRain(70, 12, 31, s);
        total += std::accumulate(r.begin(), r.end(), 0.0);
        wet += std::count_if(r.begin(), r.end(), [](double x) { return x > 0; });
    }
    EXPECT_NEAR(total / months, 70.0, 2.0);
    EXPECT_NEAR(wet / months, 12.0, 0.3);
}

// FAO Irrigation and Drainage Paper 56, example 18 (Brussels, 6 July): ET0 = 3.9 mm/d.
TEST(ReferenceEvapotranspiration, Fao56Example18)
{
    TDayWeather w;
    w.Doy = 187;
    w.TMax = 21.5;
    w.TMin = 12.3;
    w.Rad = 22070.0;  // 22.07 MJ/m2/d
    w.Wind = 2.078;
    w.Vap = 1.409;
    EXPECT_NEAR(ReferenceET0(w, 50.8, 100.0), 3.9, 0.1);
}

// Angstrom: radiation between A and A + B times the extraterrestrial radiation.
TEST(Astro, AngstromAndDayLength)
{
    const TAstro summer = ComputeAstro(172, 52.1), winter = ComputeAstro(355, 52.1);
    EXPECT_NEAR(summer.DayLength, 16.6, 0.2);
    EXPECT_NEAR(winter.DayLength, 7.5, 0.2);  // without refraction
    EXPECT_GT(summer.DayLengthP, summer.DayLength);
    EXPECT_NEAR(AngstromRadiation(summer, 0.0, 0.18, 0.55), 0.18 * summer.Angot, 1e-6);
    EXPECT_NEAR(AngstromRadiation(summer, summer.DayLength, 0.18, 0.55), 0.73 * summer.Angot, 1e-6);
    EXPECT_NEAR(summer.Angot / 1e6, 41.5, 1.5);  // MJ/m2/d at 52 N in June
}

namespace {

std::string DailyFile(int year, int days, const std::string& row2)
{
    std::string s = "** SMXDESCRIPTION=Test station\r\n** SMXFORMAT=2\r\n** SMXYEARNR=" + std::to_string(year) +
                    "\r\nLAT = 52.0\r\nELEV = 10\r\nANGA = 0.2\r\nANGB = 0.5\r\n";
    for (int d = 1; d <= days; ++d)
        s += d == 2 ? row2 + "\r\n" : std::to_string(year) + " " + std::to_string(d) + " 10000 5.0 15.0 1.0 3.0 1.5 6.0\r\n";
    return s;
}

TWeatherSettings Daily(const TTempDir& dir)
{
    TWeatherSettings s;
    s.Format = 2;
    s.WeatherDir = dir.str();
    s.ClimateDir = dir.str();
    s.StationFile = "TEST.";
    s.RainOption = RainInWeather;
    return s;
}

}  // namespace

// A daily file: names from the base name and the year; radiation -99 from sunshine.
TEST(StationFiles, DailyFileWithRadiationFromSunshine)
{
    TTempDir dir;
    dir.Write("test.2001", DailyFile(2001, 365, "2001 2 -99 5.0 15.0 1.0 3.0 0.0 8.0"));
    TWeatherCache cache;
    TSeasonWeather w(Daily(dir), cache);
    EXPECT_EQ(w.Day(2001, 1).Rad, 10000.0);
    const double expected = AngstromRadiation(ComputeAstro(2, 52.0), 8.0, 0.2, 0.5) / 1000.0;
    EXPECT_NEAR(w.Day(2001, 2).Rad, expected, 1e-6);
    EXPECT_EQ(w.Day(2001, 3).Rain, 1.5);
    EXPECT_GT(w.Day(2001, 3).ET0, 0.0);
    EXPECT_EQ(w.StationDescription(), "Test station");
}

// Gaps and missing years are errors that say where.
TEST(StationFiles, GapsAndMissingYearsAreErrors)
{
    TTempDir dir;
    dir.Write("TEST.2001", DailyFile(2001, 365, "2001 2 10000 -99 15.0 1.0 3.0 0.0 8.0"));
    dir.Write("TEST.2002", DailyFile(2002, 300, "2002 2 10000 5.0 15.0 1.0 3.0 0.0 8.0"));
    TWeatherCache cache;
    TSeasonWeather w(Daily(dir), cache);
    auto message = [&](int year) {
        try {
            w.Day(year, 1);
        } catch (const EModelError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_NE(message(2001).find("line 9: missing value of TMIN"), std::string::npos) << message(2001);
    EXPECT_NE(message(2002).find("300 days instead of 365"), std::string::npos) << message(2002);
    EXPECT_NE(message(2003).find("year 2003 is not in the weather data"), std::string::npos) << message(2003);
}

// Monthly data: daily temperatures follow the months; option 1 rain keeps the month totals.
TEST(StationFiles, MonthlyFileGivesDailyWeather)
{
    TTempDir dir;
    std::string s = "** SMXDESCRIPTION=Monthly\r\n** SMXFORMAT=0\r\n** SMXYEARS=2001-2001\r\nLAT = 40\r\nELEV = 0\r\n";
    for (int m = 1; m <= 12; ++m)
        s += "2001 " + std::to_string(m) + " -99 " + std::to_string(m) + ".0 " + std::to_string(m + 10) + ".0 1.0 2.0 " +
             std::to_string(10 * m) + ".0 5 7.0\r\n";
    dir.Write("MON.MON", s);
    TWeatherSettings set;
    set.Format = 0;
    set.ClimateDir = dir.str();
    set.StationFile = "MON.MON";
    set.RainOption = RainSpread;
    TWeatherCache cache;
    TSeasonWeather w(set, cache);
    EXPECT_NEAR(w.Day(2001, 16).TMin, 1.0, 1e-9);
    EXPECT_NEAR(w.Day(2001, 196).TMin, 7.0, 0.05);
    double july = 0;
    for (int d = 182; d <= 212; ++d) july += w.Day(2001, d).Rain;
    EXPECT_NEAR(july, 70.0, 1e-9);
    EXPECT_GT(w.Day(2001, 180).Rad, 15000.0);  // from sunshine at 40 N in summer
}

// Weather and rain options that do not fit together are refused.
TEST(StationFiles, RainOptionMustFitTheFormat)
{
    TTempDir dir;
    TWeatherCache cache;
    TWeatherSettings s = Daily(dir);
    s.RainOption = RainSpread;
    EXPECT_THROW(TSeasonWeather(s, cache), EModelError);
    s.Format = 0;
    s.RainOption = RainInWeather;
    EXPECT_THROW(TSeasonWeather(s, cache), EModelError);
}

// Seasons share the years they read through the cache; a year must only be shared with a
// season that would build the same one: not across rain years, rain options, stations or
// places (each season works evapotranspiration and light out at its first year's station).
TEST(StationFiles, SharedYearsAreThoseTheSeasonWouldBuild)
{
    TTempDir dir;
    dir.Write("TEST.2001", DailyFile(2001, 365, "2001 2 10000 5.0 15.0 1.0 3.0 1.5 6.0"));
    std::string place2 = DailyFile(2002, 365, "2002 2 12000 5.0 15.0 1.0 3.0 1.5 6.0");
    place2.replace(place2.find("LAT = 52.0"), 10, "LAT = 40.0");
    dir.Write("TEST.2002", place2);
    dir.Write("OTHER.2001", DailyFile(2001, 365, "2001 2 10000 9.0 19.0 1.0 3.0 1.5 6.0"));
    std::string rain = "** SMXDESCRIPTION=Rain\r\n** SMXFORMAT=99\r\n";
    for (int y : {1990, 1991})
        for (int d = 1; d <= 365; ++d)
            rain += std::to_string(y) + " " + std::to_string(d) + " " + std::to_string(y - 1989 + d % 3) + ".0\r\n";
    dir.Write("RAIN.RAI", rain);

    auto day = [&](TWeatherCache& cache, TWeatherSettings s, int firstYear, int year, int doy) {
        TSeasonWeather w(s, cache);
        w.Day(firstYear, 1);
        return std::pair{w.Day(year, doy), w.Light(year, doy)};
    };
    auto same = [](const std::pair<TDayWeather, TDayLight>& a, const std::pair<TDayWeather, TDayLight>& b) {
        return a.first.Rain == b.first.Rain && a.first.TMin == b.first.TMin && a.first.ET0 == b.first.ET0 &&
               a.second.Astro.DayLength == b.second.Astro.DayLength && a.second.Hour[1].ParDir == b.second.Hour[1].ParDir;
    };
    TWeatherSettings fromFile = Daily(dir);
    fromFile.RainOption = RainFromFile;
    fromFile.RainFile = "RAIN.RAI";
    TWeatherSettings later = fromFile;
    later.RainYearOffset = 1991 - 2001;
    fromFile.RainYearOffset = 1990 - 2001;
    TWeatherSettings other = Daily(dir);
    other.StationFile = "OTHER.";

    const std::vector<std::tuple<TWeatherSettings, int, int>> cases = {
        {fromFile, 2001, 2001}, {later, 2001, 2001}, {Daily(dir), 2001, 2001}, {other, 2001, 2001},
        {Daily(dir), 2001, 2002}, {Daily(dir), 2002, 2002}};
    TWeatherCache shared;
    std::vector<std::pair<TDayWeather, TDayLight>> seen;
    for (const auto& [s, first, year] : cases) {
        TWeatherCache alone;
        const auto expected = day(alone, s, first, year, 2);
        EXPECT_TRUE(same(day(shared, s, first, year, 2), expected)) << "case " << seen.size();
        seen.push_back(expected);
    }
    // The cases differ indeed, so that sharing the wrong year would show.
    EXPECT_FALSE(same(seen[0], seen[1]));
    EXPECT_FALSE(same(seen[0], seen[2]));
    EXPECT_FALSE(same(seen[2], seen[3]));
    EXPECT_FALSE(same(seen[4], seen[5]));
}

// Generated rain is each season's own (its seed), though the rest of the year is shared.
TEST(StationFiles, GeneratedRainIsNotShared)
{
    TTempDir dir;
    std::string s = "** SMXDESCRIPTION=Monthly\r\n** SMXFORMAT=0\r\nLAT = 40\r\nELEV = 0\r\n";
    for (int m = 1; m <= 12; ++m)
        s += "2001 " + std::to_string(m) + " 15000 5.0 15.0 1.0 2.0 60.0 12 7.0\r\n";
    dir.Write("MON.MON", s);
    TWeatherSettings set;
    set.Format = 0;
    set.ClimateDir = dir.str();
    set.StationFile = "MON.MON";
    set.RainOption = RainGenerated;
    auto rain = [&](TWeatherCache& cache, std::uint64_t seed) {
        set.Seed = seed;
        TSeasonWeather w(set, cache);
        std::vector<double> r;
        for (int d = 1; d <= 365; ++d)
            r.push_back(w.Day(2001, d).Rain);
        return r;
    };
    TWeatherCache shared, alone1, alone2;
    const auto first = rain(shared, 1), second = rain(shared, 2);
    EXPECT_EQ(first, rain(alone1, 1));
    EXPECT_EQ(second, rain(alone2, 2));
    EXPECT_NE(first, second);
}
