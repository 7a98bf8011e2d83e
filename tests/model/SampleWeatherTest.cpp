// The converted station data of the sample workspace, judged against the stations' own data.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "model/Weather.h"
#include "tests/model/SourceDir.h"
#include "textio/StrUtils.h"

namespace {

TWeatherSettings Station(const char* base)
{
    TWeatherSettings s;
    s.Format = 2;
    s.WeatherDir = (SourceDir() / "data" / "meteo" / "nivawe").string() + "/";
    s.ClimateDir = (SourceDir() / "data" / "meteo" / "climd").string() + "/";
    s.StationFile = base;
    s.RainOption = RainInWeather;
    return s;
}

double AnnualET0(TSeasonWeather& w, int year)
{
    double sum = 0;
    for (int d = 1; d <= DaysInYear(year); ++d)
        sum += w.Day(year, d).ET0;
    return sum;
}

// The year total of KNMI's Makkink reference evaporation that the converter notes in the
// header of a De Bilt file.
double MakkinkTotal(int year)
{
    std::ifstream f(SourceDir() / "data" / "meteo" / "nivawe" / ("DEBILT." + std::to_string(year)));
    const std::string key = "total of the year: ";
    for (std::string line; std::getline(f, line);)
        if (line.rfind("** KNMI Makkink", 0) == 0 && line.find(key) != std::string::npos)
            return StrToFloatOrZero(TrimBlanks(line.substr(line.find(key) + key.size(), 6)));
    return 0;
}

}  // namespace

// FAO-56 Penman-Monteith ET0 of De Bilt against KNMI's own Makkink reference evaporation
// (EV24 of the raw station file): Makkink is radiation-driven and was fitted to Dutch grass
// in the growing season, so it leaves out most of the aerodynamic demand of the winter half
// year; FAO-56 ET0 comes out 10-25 % higher over the year (de Bruin & Lablans 1998,
// Hydrological Processes 12: 1053-1062, found the two close in summer only). Band per year:
// 1.05-1.30; the mean over 2000-2021: 1.10-1.25.
TEST(SampleWeather, DeBiltET0AgainstKnmiMakkink)
{
    TWeatherCache cache;
    TSeasonWeather w(Station("DEBILT."), cache);
    double sum = 0;
    int years = 0;
    for (int y = 2000; y <= 2021; ++y, ++years) {
        const double makkink = MakkinkTotal(y);
        ASSERT_GT(makkink, 400.0) << y;
        const double ratio = AnnualET0(w, y) / makkink;
        EXPECT_GT(ratio, 1.05) << y;
        EXPECT_LT(ratio, 1.30) << y;
        sum += ratio;
    }
    EXPECT_GT(sum / years, 1.10);
    EXPECT_LT(sum / years, 1.25);
    RecordProperty("MeanRatioPercent", static_cast<int>(std::lround(100 * sum / years)));
}

// AEMET measures wind at 10 m: the files hold it at 2 m (FAO-56 eq. 47, factor 0.748).
// Sevilla, 1995-07-10 (day 191): 4.2 m/s at 10 m in AEMET's data, 3.1 m/s at 2 m. And KNMI
// temperatures of -0.1 degC keep their sign (KNMI's -1 means "below 0.05" for rain and
// sunshine only).
TEST(SampleWeather, WindAtTwoMetresAndTemperaturesKeepTheirSign)
{
    TWeatherCache cache;
    TSeasonWeather sevilla(Station("SEVILLA."), cache);
    EXPECT_NEAR(sevilla.Day(1995, 191).Wind, 4.2 * 0.748, 0.051);
    TSeasonWeather debilt(Station("DEBILT."), cache);
    int minusTenth = 0;
    for (int y = 2000; y <= 2021; ++y)
        for (int d = 1; d <= DaysInYear(y); ++d) {
            const TDayWeather& day = debilt.Day(y, d);
            minusTenth += (std::fabs(day.TMin + 0.1) < 1e-9) + (std::fabs(day.TMax + 0.1) < 1e-9);
        }
    EXPECT_GE(minusTenth, 30);
}
