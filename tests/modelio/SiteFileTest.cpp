/*
 * Tests SMXSI.SIT: the body SiteFileBody builds from the soil, hydrology and nutrient settings,
 * the written file with its header, and reading it back. Reading starts at the SOFILE line, so
 * lines before it are ignored and a file without it changes nothing. A value that does not convert
 * reads as 0, while a nutrient value outside its range leaves the old value in place.
 */
#include <gtest/gtest.h>

#include "modelio/SiteFile.h"
#include "tests/modelio/InputsWorkspace.h"

namespace {
// Integers are written bare and reals with six decimals, each key padded to six characters before
// " = ".
const char* const DefaultSiteBody =
    "SOFILE = ''\r\n"
    "IZT    = 0\r\n"
    "IFUNRN = 0\r\n"
    "IDRAIN = 0\r\n"
    "SSMAX  = 0.000000\r\n"
    "WAV    = 20.000000\r\n"
    "ZTI    = 999.000000\r\n"
    "DD     = 20.000000\r\n"
    "RDMSOL = 120.000000\r\n"
    "NOTINF = 0.000000\r\n"
    "NBASE  = 60.000000\r\n"
    "NREC   = 0.500000\r\n"
    "PBASE  = 10.000000\r\n"
    "PREC   = 0.100000\r\n"
    "KBASE  = 60.000000\r\n"
    "KREC   = 0.500000\r\n"
    "SSI    = 0.000000\r\n"
    "SMLIM  = 0.000000\r\n";
}  // namespace

TEST(SiteFile, DefaultsGiveTheExampleBodyAfterTheHeader)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    EXPECT_EQ(SiteFileBody(s), DefaultSiteBody);
    WriteSiteFile(s);
    const std::string text = ws.Read("runio/SMXSI.SIT");
    EXPECT_EQ(CrLfLines(text).at(0), "** File        : ../runio/SMXSI.SIT");
    EXPECT_EQ(BodyOf(text), DefaultSiteBody);
}

TEST(SiteFile, WriteThenReadRestoresAllEighteenValues)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    TSmHydrology& h = s.Hydrology;
    TSmNutrients& n = s.Nutrients;
    // Every value gets a non-default setting with at most three decimals, so its six-decimal text
    // reads back to the same double.
    s.Soil.SetSoilFile("CLAY.SOL");
    h.SetGroundwater(1);
    h.SetTypeOfNonInfiltratingFractionOfRain(1);
    h.SetDrainage(1);
    h.SetMaximumSurfaceStorage(1.5);
    h.SetInitialAvailableSoilWater(12.25);
    h.SetInitialGroundWaterTable(150.0);
    h.SetDrainageDepth(80.5);
    h.SetMaximumRootDepthOfSoil(95.0);
    h.SetMaxNonInfiltratingFractionOfRain(0.125);
    n.SetNBase(80.0);
    n.SetNrec(0.75);
    n.SetPBase(12.5);
    n.SetPrec(0.2);
    n.SetKBase(90.0);
    n.SetKrec(0.625);
    h.SetInitialSurfaceStorage(0.375);
    h.SetMaximumMoisture(0.3);
    WriteSiteFile(s);

    // Reset before reading, so each value can only come from the file.
    s.Reset();
    ReadSiteFile(s);
    EXPECT_TRUE(ws.dialogs.shown.empty());
    EXPECT_EQ(s.Soil.SoilFile(), "CLAY.SOL");
    EXPECT_EQ(h.Groundwater(), 1);
    EXPECT_EQ(h.TypeOfNonInfiltratingFractionOfRain(), 1);
    EXPECT_EQ(h.Drainage(), 1);
    EXPECT_DOUBLE_EQ(h.MaximumSurfaceStorage(), 1.5);
    EXPECT_DOUBLE_EQ(h.InitialAvailableSoilWater(), 12.25);
    EXPECT_DOUBLE_EQ(h.InitialGroundWaterTable(), 150.0);
    EXPECT_DOUBLE_EQ(h.DrainageDepth(), 80.5);
    EXPECT_DOUBLE_EQ(h.MaximumRootDepthOfSoil(), 95.0);
    EXPECT_DOUBLE_EQ(h.MaxNonInfiltratingFractionOfRain(), 0.125);
    EXPECT_DOUBLE_EQ(n.NBase(), 80.0);
    EXPECT_DOUBLE_EQ(n.Nrec(), 0.75);
    EXPECT_DOUBLE_EQ(n.PBase(), 12.5);
    EXPECT_DOUBLE_EQ(n.Prec(), 0.2);
    EXPECT_DOUBLE_EQ(n.KBase(), 90.0);
    EXPECT_DOUBLE_EQ(n.Krec(), 0.625);
    EXPECT_DOUBLE_EQ(h.InitialSurfaceStorage(), 0.375);
    EXPECT_DOUBLE_EQ(h.MaximumMoisture(), 0.3);
}

TEST(SiteFile, SoilLineFoundAfterOtherLinesQuotesRemovedNutrientsRangeChecked)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    ws.Write("runio/SMXSI.SIT",
             "IZT    = 1\r\n"  // before the key: ignored
             "SOFILE = \"CLAY.SOL\"\r\nIZT    = 1\r\nIFUNRN = x\r\nIDRAIN = 1\r\nSSMAX  = 2\r\n"
             "WAV    = 3\r\nZTI    = 4\r\nDD     = 5\r\nRDMSOL = 6\r\nNOTINF = 0.5\r\n"
             "NBASE  = 250\r\nNREC   = 0.9\r\nPBASE  = -1\r\nPREC   = 1\r\nKBASE  = 0\r\nKREC   = 1.5\r\n"
             "SSI    = 7\r\nSMLIM  = 0.35\r\n");
    // Double quotes around the soil file are removed, IFUNRN holds a word, and NBASE, PBASE and
    // KREC lie outside their ranges.
    ReadSiteFile(s);
    EXPECT_EQ(s.Soil.SoilFile(), "CLAY.SOL");
    EXPECT_EQ(s.Hydrology.Groundwater(), 1);
    EXPECT_EQ(s.Hydrology.TypeOfNonInfiltratingFractionOfRain(), 0) << "a word that does not convert";
    EXPECT_DOUBLE_EQ(s.Hydrology.MaximumRootDepthOfSoil(), 6);
    EXPECT_DOUBLE_EQ(s.Nutrients.NBase(), 60.0) << "above its range: kept";
    EXPECT_DOUBLE_EQ(s.Nutrients.Nrec(), 0.9);
    EXPECT_DOUBLE_EQ(s.Nutrients.PBase(), 10.0) << "below its range: kept";
    EXPECT_DOUBLE_EQ(s.Nutrients.Prec(), 1.0) << "the bound itself is stored";
    EXPECT_DOUBLE_EQ(s.Nutrients.KBase(), 0.0);
    // KREC 1.5 is refused as well, so the default 0.5 remains.
    EXPECT_DOUBLE_EQ(s.Nutrients.Krec(), 0.5);
    EXPECT_DOUBLE_EQ(s.Hydrology.InitialSurfaceStorage(), 7);
    EXPECT_DOUBLE_EQ(s.Hydrology.MaximumMoisture(), 0.35);
}

TEST(SiteFile, WithoutSoilLineNothingChangesAndAMissingFileIsReported)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    // Without a SOFILE line nothing is taken, so IZT = 1 leaves Groundwater at 0.
    ws.Write("runio/SMXSI.SIT", "IZT    = 1\r\nWAV    = 3\r\n");
    ReadSiteFile(s);
    EXPECT_EQ(s.Hydrology.Groundwater(), 0);
    std::filesystem::remove(ws.Runio("SMXSI.SIT"));
    // A missing file is reported in an Info dialog.
    ReadSiteFile(s);
    EXPECT_EQ(ws.dialogs.Texts("Info"), std::vector<std::string>{"File not found: ../runio/SMXsi.sit"});
}
