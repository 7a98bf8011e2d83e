// The warning for a crop used far from the region its values were set for.
#include <gtest/gtest.h>

#include "reruns/CropRegion.h"
#include "tests/support/TempDir.h"

// Within the band widened by 5 degrees: no warning; beyond it on either side: a warning that
// names the crop, its band and the station's latitude.
TEST(CropRegion, WarnsOnlyFarOutsideTheBand)
{
    struct Case {
        double lat;
        bool warns;
    };
    const TCropRegion dutch{50.5, 53.5};
    const Case cases[] = {{52.1, false}, {45.6, false}, {58.4, false}, {45.4, true}, {58.6, true}, {37.4, true}, {-52.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lat);
        const std::string w = CropRegionWarning("Spring barley, Netherlands", dutch, c.lat);
        EXPECT_EQ(!w.empty(), c.warns);
        if (!c.warns) continue;
        EXPECT_NE(w.find("Spring barley, Netherlands"), std::string::npos);
        EXPECT_NE(w.find("50.5 N to 53.5 N"), std::string::npos);
        EXPECT_NE(w.find(c.lat < 0 ? "52.0 S" : "N"), std::string::npos);
        EXPECT_EQ(w.find("ERROR"), std::string::npos);  // a warning must not read as a failed run
    }
    EXPECT_TRUE(CropRegionWarning("any", TCropRegion{}, 37.4).empty());  // no band: fits everywhere
}

// From the files as the control centre has them: a crop file with or without its band, a
// weather file with or without LAT; unreadable files give no warning and no exception.
TEST(CropRegion, ReadsTheBandAndTheStationFromTheFiles)
{
    TTempDir dir;
    const std::string dutch = dir.Write("cropd/SBARLEY.CRP", "CRPNAM='Spring barley, Netherlands'\r\nLATMIN = 50.5\r\nLATMAX = 53.5\r\nTSUM1 = 800\r\n");
    const std::string old = dir.Write("cropd/OLD.CRP", "CRPNAM='Old crop'\r\nTSUM1 = 800\r\n");
    const std::string sevilla = dir.Write("meteo/SEVILLA.1991", "** SMXDESCRIPTION=Sevilla\r\n** SMXFORMAT=2\r\nLAT = 37.42\r\nELEV = 34\r\n");
    const std::string debilt = dir.Write("meteo/DEBILT.2001", "** SMXDESCRIPTION=De Bilt\r\n** SMXFORMAT=2\r\nLAT = 52.10\r\nELEV = 2\r\n");
    const std::string noLat = dir.Write("meteo/NOLAT.2001", "** SMXDESCRIPTION=Somewhere\r\nELEV = 2\r\n");
    struct Case {
        std::string crop, weather;
        bool warns;
    };
    const Case cases[] = {{dutch, sevilla, true},   {dutch, debilt, false}, {old, sevilla, false},
                          {dutch, noLat, false},    {dutch, dir.str() + "meteo/MISSING.1991", false},
                          {dir.str() + "cropd/MISSING.CRP", sevilla, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crop + " " + c.weather);
        std::string w;
        EXPECT_NO_THROW(w = CropRegionWarningForFiles(c.crop, c.weather));
        EXPECT_EQ(!w.empty(), c.warns);
        if (c.warns) {
            EXPECT_NE(w.find("'Spring barley, Netherlands'"), std::string::npos) << w;
        }
    }
}
