/*
 * Tests the reading of data-file headers into catalogue items and the building of the crop, soil
 * and station catalogues from folders. A table of header texts drives ReadDataFileInfo for each
 * kind. Each case also checks that TDataFileHeader::Read on the file and Parse on the same text
 * give the same value for every header key, and a seeded random test repeats that check over long,
 * mixed texts. Folder tests cover name order, files left out, folder-name case and the error for a
 * missing folder. Station tests cover FindStation and MergeStationLists. BuildDataCatalogues is
 * run against a session workspace, and the fake dialogs' busy counters must end balanced.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "reruns/DataCatalogue.h"
#include "tests/session/SessionWorkspace.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"
#include "tests/support/TestPlatform.h"

namespace {
// Builds a weather header whose year key depends on the format: format 2 writes SMXYEARNR and any
// other format writes SMXYEARS. A short data line follows. For example, Weather("Hupsel", 2,
// "1983") yields "** SMXFORMAT=2" and "** SMXYEARNR=1983".
std::string Weather(const std::string& description, int format, const std::string& years)
{
    return "** SMXDESCRIPTION=" + description + "\r\n** SMXFORMAT=" + std::to_string(format) + "\r\n" +
           (format == 2 ? "** SMXYEARNR=" : "** SMXYEARS=") + years + "\r\n  1  2  3\r\n";
}

class DataCatalogueTest : public testing::Test {
protected:
    TGlobalsGuard globals;
    TFakeDialogs dialogs;
    TTempDir dir;
};

// One header case. listed is what ReadDataFileInfo must return, and the fields after it are the
// item it must fill. The crop and soil rows expect -1 for format and both years.
struct THeaderCase {
    const char* label;
    int kind;
    std::string text;
    bool listed;
    const char* description;
    int format, yearBegin, yearEnd;
};
// Prints only the label, so a failing case is named the same way as the generated test name.
void PrintTo(const THeaderCase& c, std::ostream* os) { *os << c.label; }

class DataFileInfo : public DataCatalogueTest, public testing::WithParamInterface<THeaderCase> {};

TEST_P(DataFileInfo, ReadsTheHeaderOfItsKind)
{
    const THeaderCase& c = GetParam();
    // The file sits in a subfolder so the test can check that FileName keeps only the bare name,
    // without "sub/".
    const std::string name = dir.Write("sub/file.dat", c.text);
    TSmrMenuItem item;
    EXPECT_EQ(ReadDataFileInfo(name, item, c.kind), c.listed);
    EXPECT_EQ(item.Description, c.description);
    EXPECT_EQ(item.FileName, "file.dat");
    EXPECT_EQ(item.Format, c.format);
    EXPECT_EQ(item.YearBegin, c.yearBegin);
    EXPECT_EQ(item.YearEnd, c.yearEnd);
    // The one-pass reader of a file and the reader of the same text in memory agree.
    TDataFileHeader fromFile, fromText;
    // Read must succeed even for texts that are not listed, such as the binary case, because only
    // the parsed values are compared.
    ASSERT_TRUE(fromFile.Read(name, c.kind));
    fromText.Parse(c.text, c.kind);
    for (const char* key : {"CRPNAM", "SOLNAM", "** SMXDESCRIPTION", "** SMXFORMAT", "** SMXYEARNR", "** SMXYEARS"})
        EXPECT_EQ(fromFile.ReadHeaderValue(key), fromText.ReadHeaderValue(key)) << key;
}

// 40000 characters, used both before a key and as a value. A key after such a line must still be
// found, and a value of that length must be kept whole.
const std::string LongLine(40000, 'x');

// Besides the labels, the rows fix these rules. CRPNAM counts only at the start of a line and
// directly before "=". The first occurrence wins, even when its value is empty. A value is trimmed
// before its quotes are removed, while weather descriptions keep their quotes. A format that is
// not a number gives 0, and years that are not numbers give 0 to 0. A single year gives the same
// begin and end. Format 2 takes its year from SMXYEARNR even when SMXYEARS comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileInfo,
    testing::Values(
        THeaderCase{"Crop", dkCrop, "** crop\r\nCRPNAM='Winter wheat 102'\r\nCRPNAM='Other'\r\n", true,
                    "Winter wheat 102", -1, -1, -1},
        THeaderCase{"CropBlankBeforeEquals", dkCrop, "CRPNAM ='Winter wheat 102'\n", false, "", -1, -1, -1},
        THeaderCase{"CropKeyNotAtStart", dkCrop, " CRPNAM=Maize\n", false, "", -1, -1, -1},
        THeaderCase{"CropTrimmedThenUnquoted", dkCrop, "CRPNAM=  \"Maize\" \t\r\n", true, "Maize", -1, -1, -1},
        THeaderCase{"CropWithoutKey", dkCrop, "TSUM1 = 1000.\n", false, "", -1, -1, -1},
        THeaderCase{"CropEmptyValue", dkCrop, "CRPNAM=\nCRPNAM=Later\n", false, "", -1, -1, -1},
        THeaderCase{"CropAfterLongLine", dkCrop, LongLine + "\nCRPNAM=Late\n", true, "Late", -1, -1, -1},
        THeaderCase{"CropLongValue", dkCrop, "CRPNAM=" + LongLine + "\n", true, LongLine.c_str(), -1, -1, -1},
        THeaderCase{"CropNoLineBreak", dkCrop, "CRPNAM=Rye", true, "Rye", -1, -1, -1},
        THeaderCase{"Binary", dkCrop, std::string("\0\x01\xFF=\n\0CRPNAM=x", 13), false, "", -1, -1, -1},
        THeaderCase{"Soil", dkSoil, "SOLNAM='Clay loam'\nCRPNAM=x\n", true, "Clay loam", -1, -1, -1},
        THeaderCase{"SoilIgnoresCropKey", dkSoil, "CRPNAM=x\n", false, "", -1, -1, -1},
        THeaderCase{"Climate", dkWeather,
                    "** SMXDESCRIPTION=Example station, monthly data\n** SMXFORMAT=0\n** SMXYEARS=1971-1990\n", true,
                    "Example station, monthly data", 0, 1971, 1990},
        THeaderCase{"QuotesKept", dkWeather, Weather("'Quoted'", 1, "1961-1990"), true, "'Quoted'", 1, 1961, 1990},
        THeaderCase{"NoFormat", dkWeather, "** SMXDESCRIPTION=No format\n** SMXYEARS=1971-1990\n", true, "No format",
                    -1, 1971, 1990},
        THeaderCase{"Years1000", dkWeather, Weather("Averages", 1, "1000"), true, "Averages", 1, 1000, 1000},
        THeaderCase{"Yearly", dkWeather, Weather("Station", 2, "1983"), true, "Station", 2, 1983, 1983},
        THeaderCase{"YearlyYearsKeyIgnored", dkWeather,
                    "** SMXDESCRIPTION=S\n** SMXYEARS=1971-1990\n** SMXFORMAT=2\n** SMXYEARNR=1985\n", true, "S", 2,
                    1985, 1985},
        THeaderCase{"FormatNotANumber", dkWeather, "** SMXDESCRIPTION=S\n** SMXFORMAT=x\n** SMXYEARS=1971-1990\n", true,
                    "S", 0, 1971, 1990},
        THeaderCase{"YearsNotNumbers", dkWeather, "** SMXDESCRIPTION=S\n** SMXFORMAT=0\n** SMXYEARS=ab\n", true, "S", 0,
                    0, 0},
        THeaderCase{"WeatherWithoutDescription", dkWeather, "** SMXFORMAT=0\n", false, "", 0, 0, 0}),
    [](const testing::TestParamInfo<THeaderCase>& info) { return std::string(info.param.label); });

TEST_F(DataCatalogueTest, TheOnePassReaderAgreesWithTheTextAcrossBufferBorders)
{
    // Key lines placed around the reader's buffer borders, with long lines and no line breaks.
    std::mt19937 rng(7);
    // Besides the real keys, near misses are mixed in: a bare "**", an unrelated "x=", and
    // SMXFORMAT without its "=".
    const char* keys[] = {
        "** SMXDESCRIPTION=", "** SMXFORMAT=", "** SMXYEARS=", "** SMXYEARNR=", "**", "x=", "** SMXFORMAT"};
    // Sixty rounds, each text growing to at least 40000 bytes, so key lines land at many offsets.
    for (int round = 0; round < 60; ++round) {
        std::string text;
        while (text.size() < 40000) {
            // Values 0 to 3 write a key line with up to 39 padding characters and the value "2" or
            // "1983". Value 4 writes a run of up to 8999 "=" signs, and 5 to 9 write a run of "y".
            const int what = static_cast<int>(rng() % 10);
            if (what < 4)
                text += keys[rng() % 7] + std::string(rng() % 40, 'v') + (rng() % 2 ? "2" : "1983");
            else
                text += std::string(rng() % 9000, what == 4 ? '=' : 'y');
            // About one line in five ends in CRLF, because only rng() % 5 == 0 picks "\r\n".
            text += rng() % 5 ? "\n" : "\r\n";
        }
        const std::string name = dir.Write("w.dat", text);
        TDataFileHeader fromFile, fromText;
        ASSERT_TRUE(fromFile.Read(name, dkWeather));
        fromText.Parse(text, dkWeather);
        // ASSERT stops at the first mismatch, and the message names the round and the key.
        for (const char* key : {"** SMXDESCRIPTION", "** SMXFORMAT", "** SMXYEARNR", "** SMXYEARS"})
            ASSERT_EQ(fromFile.ReadHeaderValue(key), fromText.ReadHeaderValue(key)) << "round " << round << " " << key;
    }
}

TEST_F(DataCatalogueTest, ReadDataDirectoryListsDescribedFilesInNameOrder)
{
    // Needs FIFOs and case-sensitive names, so Windows is skipped.
    if (!HasSpecialFiles()) GTEST_SKIP() << "Windows has no FIFOs, and its names ignore case (a.cab is A.cab)";
    dir.Write("cropd/b.cab", "CRPNAM=Barley\n");
    dir.Write("cropd/a.cab", "CRPNAM=lower a\n");
    dir.Write("cropd/A.cab", "CRPNAM=upper A\n");
    dir.Write("cropd/notes.txt", "no header here\n");
    dir.Write("cropd/sub/c.cab", "CRPNAM=in a subfolder\n");
    std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "cropd/dangling.cab");
    ASSERT_TRUE(MakeFifo(dir.path() / "cropd/pipe.cab"));

    // Of the seven entries, three are listed. notes.txt has no CRPNAM, and the subfolder file, the
    // dangling link and the FIFO are left out. Order is by file name, with upper case first:
    // A.cab, a.cab, b.cab. Key holds the description.
    TSmCatalogue list;
    EXPECT_TRUE(ReadDataDirectory(list, dir.str() + "cropd", dkCrop));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Key, "upper A");
    EXPECT_EQ(list[0].Item.FileName, "A.cab");
    EXPECT_EQ(list[1].Item.FileName, "a.cab");
    EXPECT_EQ(list[2].Key, "Barley");
}

TEST_F(DataCatalogueTest, AFileThatCannotBeOpenedIsLeftOut)
{
    // A root process or a Windows owner could still read a file with no permissions, so the check
    // would prove nothing there.
    if (RunningAsRoot()) GTEST_SKIP() << "root reads every file";
    if (!OwnerCanBeDenied()) GTEST_SKIP() << "Windows cannot deny a file's owner reading it";
    dir.Write("soild/a.sol", "SOLNAM=Readable\n");
    const std::string locked = dir.Write("soild/b.sol", "SOLNAM=Locked\n");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    TSmCatalogue list;
    ReadDataDirectory(list, dir.str() + "soild", dkSoil);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Key, "Readable");
}

TEST_F(DataCatalogueTest, ReadDataDirectoryFindsAFolderWrittenInAnotherCase)
{
    dir.Write("cropd/a.cab", "CRPNAM=A\n");
    TSmCatalogue list;
    // The folder exists as "cropd" but is named in upper case with a trailing backslash, and it is
    // still found.
    ReadDataDirectory(list, dir.str() + "CROPD\\", dkCrop);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(DataCatalogueTest, AMissingDirectoryRaisesWithItsName)
{
    TSmCatalogue list;
    try {
        ReadDataDirectory(list, dir.str() + "nothere", dkSoil);
        FAIL() << "no error";
    } catch (const ESmError& e) {
        // The message ends with the folder name followed by "/", though the call passed it without
        // a slash.
        EXPECT_EQ(std::string(e.what()), "Error finding data info from directory " + dir.str() + "nothere/");
    }
}

// Builds a station item with only the fields that FindStation and MergeStationLists are checked
// against.
TSmrMenuItem Station(const std::string& description, int format, const std::string& file, int begin, int end)
{
    TSmrMenuItem item;
    item.Description = description;
    item.Format = format;
    item.FileName = file;
    item.YearBegin = begin;
    item.YearEnd = end;
    return item;
}

TEST(FindStation, MatchesDescriptionExactlyAndFormat)
{
    // FindStation returns the index of the first entry whose description matches exactly, case
    // included, and whose format matches, or -1. "B" with format 0 gives 2, because index 1 has
    // format 2.
    const TSmCatalogue list = {
        {"A", Station("A", 0, "a", 1, 1)}, {"B", Station("B", 2, "b", 1, 1)}, {"B", Station("B", 0, "b2", 1, 1)}};
    EXPECT_EQ(FindStation("B", 0, list), 2);
    EXPECT_EQ(FindStation("B", 2, list), 1);
    EXPECT_EQ(FindStation("b", 2, list), -1);
    EXPECT_EQ(FindStation("A", 1, list), -1);
}

TEST(MergeStationLists, YearlyFilesOfAStationBecomeOneEntry)
{
    // Weather entries are merged into the catalogue. Clim with format 0 joins clim.dat, which
    // keeps its file name while its years widen to 1980 to 1995. The two NL format-2 files become
    // one appended entry, "HUP1.", covering 1983 to 1987. Clim with format 2 differs in format, so
    // it is appended separately as "clim2.".
    TSmCatalogue catalogue = {{"Clim", Station("Clim", 0, "clim.dat", 1990, 1995)}};
    TSmCatalogue weather = {{"NL", Station("NL", 2, "HUP1.987", 1987, 1987)},
                            {"NL", Station("NL", 2, "HUP1.983", 1983, 1983)},
                            {"Clim", Station("Clim", 0, "other.dat", 1980, 1992)},
                            {"Clim", Station("Clim", 2, "clim2.001", 2001, 2001)}};
    MergeStationLists(weather, catalogue);
    ASSERT_EQ(catalogue.size(), 3u);
    EXPECT_EQ(catalogue[0].Item.FileName, "clim.dat");
    EXPECT_EQ(catalogue[0].Item.YearBegin, 1980);
    EXPECT_EQ(catalogue[0].Item.YearEnd, 1995);
    EXPECT_EQ(catalogue[1].Key, "NL");
    EXPECT_EQ(catalogue[1].Item.FileName, "HUP1.");
    EXPECT_EQ(catalogue[1].Item.YearBegin, 1983);
    EXPECT_EQ(catalogue[1].Item.YearEnd, 1987);
    EXPECT_EQ(catalogue[2].Item.FileName, "clim2.");
}

TEST_F(DataCatalogueTest, BuildDataCataloguesListsTheFourDirectories)
{
    TSessionWorkspace ws;
    ws.Write("cropd/wheat.cab", "CRPNAM='Winter wheat 102'\r\n");
    ws.Write("soild/clay.sol", "SOLNAM='Clay'\r\n");
    ws.Write("meteo/climd/clim.dat", Weather("Hupsel", 0, "1971-1990"));
    ws.Write("meteo/climd/rain.dat", Weather("Rain station", 99, "1960-1970"));
    ws.Write("meteo/nivawe/HUP1.983", Weather("Hupsel", 2, "1983"));
    ws.Write("meteo/nivawe/HUP1.987", Weather("Hupsel", 2, "1987"));
    ws.Write("meteo/nivawe/HUP2.960", Weather("Hupsel", 0, "1960-1961"));
    const TSmFileManager fm(ws.Program());

    // A leftover entry shows that the build clears each catalogue before filling it.
    CropCatalogue.push_back({"left over", {}});
    BuildDataCatalogues(fm);
    // At least one busy call and a final depth of 0 mean every busy start was matched by an end.
    EXPECT_GE(dialogs.busyCalls, 1);
    EXPECT_EQ(dialogs.busyDepth, 0);
    ASSERT_EQ(CropCatalogue.size(), 1u);
    EXPECT_EQ(CropCatalogue[0].Key, "Winter wheat 102");
    ASSERT_EQ(SoilCatalogue.size(), 1u);
    EXPECT_EQ(SoilCatalogue[0].Item.FileName, "clay.sol");
    // The station catalogue reads two folders, climd and nivawe. HUP2.960, "Hupsel" format 0,
    // merges into clim.dat's "Hupsel" format-0 entry and moves its begin year to 1960. Format 99
    // is still listed, and the yearly HUP1 files become "HUP1.".
    ASSERT_EQ(StationCatalogue.size(), 3u);
    EXPECT_EQ(StationCatalogue[0].Item.FileName, "clim.dat");
    EXPECT_EQ(StationCatalogue[0].Item.YearBegin, 1960);
    EXPECT_EQ(StationCatalogue[1].Item.Format, 99);
    EXPECT_EQ(StationCatalogue[2].Item.FileName, "HUP1.");
    EXPECT_EQ(StationCatalogue[2].Item.YearBegin, 1983);
    EXPECT_EQ(StationCatalogue[2].Item.YearEnd, 1987);

    FreeDataCatalogues();
    EXPECT_TRUE(CropCatalogue.empty() && SoilCatalogue.empty() && StationCatalogue.empty());
}

TEST_F(DataCatalogueTest, AMissingDirectoryStopsTheBuildAfterTheCataloguesBeforeIt)
{
    TSessionWorkspace ws;
    ws.Write("cropd/wheat.cab", "CRPNAM=Wheat\r\n");
    // With soild missing, the build raises after the crop catalogue is filled. Soil and station
    // stay empty, and the busy depth still returns to 0.
    std::filesystem::remove_all(ws.dir.path() / "soild");
    const TSmFileManager fm(ws.Program());
    EXPECT_THROW(BuildDataCatalogues(fm), ESmError);
    EXPECT_EQ(CropCatalogue.size(), 1u);
    EXPECT_TRUE(SoilCatalogue.empty() && StationCatalogue.empty());
    EXPECT_EQ(dialogs.busyDepth, 0);
}

// No TSessionWorkspace is created here, so the overload without arguments has no session to read
// from.
TEST_F(DataCatalogueTest, WithoutACurrentSessionTheBuildRaises) { EXPECT_THROW(BuildDataCatalogues(), ESmError); }
}  // namespace
