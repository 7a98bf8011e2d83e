// A water-limited season bounds its crop's growth by the potential crop of the same season;
// growing that crop once for both levels must give exactly what growing it alongside gives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "model/DataFile.h"
#include "model/Season.h"
#include "tests/model/SourceDir.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSame(const TSeasonResult& a, const TSeasonResult& b)
{
    EXPECT_EQ(a.Halt, b.Halt);
    EXPECT_EQ(a.Anthesis, b.Anthesis);
    EXPECT_TRUE(SameBits(a.TWSO, b.TWSO)) << a.TWSO << " " << b.TWSO;
    EXPECT_TRUE(SameBits(a.TAGP, b.TAGP));
    EXPECT_TRUE(SameBits(a.TRANSP, b.TRANSP));
    EXPECT_TRUE(SameBits(a.Water.Totals.Transpiration, b.Water.Totals.Transpiration));
    ASSERT_EQ(a.Rows.size(), b.Rows.size());
    for (std::size_t i = 0; i < a.Rows.size(); ++i) {
        EXPECT_TRUE(SameBits(a.Rows[i].WSO, b.Rows[i].WSO)) << "row " << i;
        EXPECT_TRUE(SameBits(a.Rows[i].DMI, b.Rows[i].DMI)) << "row " << i;
    }
}

}  // namespace

// Every sample crop under each end rule (fixed end, maturity, the earlier of both), on a dry
// sandy soil where water limits growth.
TEST(ReferenceGrowth, GrownOnceIsTheSameAsGrownAlongside)
{
    const auto data = SourceDir() / "data";
    TWaterSetup water;
    water.Soil = TSoilParameters::Read(TDataFile::Load((data / "soild" / "SAND.SOL").string(), "soil"));
    water.Site.WAV = 5;
    water.ISDAY = 60;
    TWeatherSettings ws;
    ws.Format = 2;
    ws.WeatherDir = (data / "meteo" / "nivawe").string() + "/";
    ws.ClimateDir = (data / "meteo" / "climd").string() + "/";
    ws.StationFile = "DEBILT.";
    ws.RainOption = RainInWeather;
    TWeatherCache cache;
    int seasons = 0, limited = 0;
    for (const auto& e : std::filesystem::directory_iterator(data / "cropd")) {
        const TCropParameters p = TCropParameters::Read(TDataFile::Load(e.path().string(), "crop"));
        for (int encho : {1, 2, 3})
            for (int year : {2003, 2018}) {
                SCOPED_TRACE(e.path().filename().string() + " IENCHO " + std::to_string(encho) + " " + std::to_string(year));
                TCropCalendar c;
                c.ISTCHO = 1;
                c.IDSOW = 100;
                c.IENCHO = encho;
                c.IDAYEN = 290;
                c.IDURMX = 250;
                TSeasonWeather weather(ws, cache);
                TReferenceGrowth growth;
                const TSeasonResult pot = RunPotentialSeason(c, p, 120, year, 7, weather, &growth);
                const TSeasonResult once = RunWaterLimitedSeason(c, p, 120, year, 7, weather, water, &growth);
                const TSeasonResult alongside = RunWaterLimitedSeason(c, p, 120, year, 7, weather, water);
                ExpectSame(once, alongside);
                ++seasons;
                if (once.TWSO < 0.9 * pot.TWSO) ++limited;
            }
    }
    EXPECT_GE(seasons, 30);
    // Water limited the growth in some of them, so the bound was put to use.
    EXPECT_GT(limited, 0);
}
