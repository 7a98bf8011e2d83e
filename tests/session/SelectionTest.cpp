/*
 * Tests how the crop, soil and weather selection objects fill list controls from the program-wide
 * catalogues and take a chosen entry back, using fake list, text and label controls that only
 * record what they are given. The fixture loads the session variable table and fills
 * CropCatalogue, SoilCatalogue and StationCatalogue with fixed entries in SetUp. The workspace's
 * globals guard empties them again before and after each test, so no test sees another's entries.
 * The last test runs the start-up order on real files: variable table, CurrentSession, reading the
 * working session, building the catalogues, then filling the lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SmSession.h"
#include "reruns/DataCatalogue.h"
#include "reruns/SelectionControls.h"
#include "tests/session/SessionTestTable.h"
#include "tests/session/SessionWorkspace.h"
#include "tests/support/FakeDialogs.h"

namespace {
// Stands in for a list box. items and index are public, so a test can preset a stale list or a
// selection directly and then check what the code under test left behind.
class TFakeList : public IDxListControl {
public:
    void Clear() override
    {
        items.clear();
        // Clear also drops the selection, so a list refilled from an empty catalogue ends with
        // index -1, as the last check of the crop test expects.
        index = -1;
    }
    void Add(const std::string& item) override { items.push_back(item); }
    int Count() const override { return static_cast<int>(items.size()); }
    // at() throws on an index outside the items, so a bad index read through Item fails the test
    // instead of reading past the vector.
    std::string Item(int i) const override { return items.at(static_cast<std::size_t>(i)); }
    int ItemIndex() const override { return index; }
    // Like a list box, this rejects a selection beyond the items: with 3 items, SetItemIndex(5)
    // gives -1. A negative index is kept as it is.
    void SetItemIndex(int i) override { index = i < Count() ? i : -1; }
    void SetHint(const std::string& h) override { hint = h; }
    std::vector<std::string> items;
    int index = -1;
    std::string hint;
};

class TFakeText : public IDxTextControl {
public:
    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    // Starts as "untouched" so a test can tell a control the code never wrote from one it set to
    // an empty string.
    std::string text = "untouched";
};

class TFakeLabel : public IDxLabelControl {
public:
    void SetCaption(const std::string& c) override { caption = c; }
    // The "untouched" start shows whether the code under test set the caption at all.
    std::string caption = "untouched";
};

// Builds a catalogue entry. Crop and soil entries keep the -1 defaults for format and years; only
// the station entries set them.
TSmrMenuItem Item(const std::string& description, const std::string& file, int format = -1, int begin = -1,
                  int end = -1)
{
    TSmrMenuItem item;
    item.Description = description;
    item.FileName = file;
    item.Format = format;
    item.YearBegin = begin;
    item.YearEnd = end;
    return item;
}

class SelectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ws.LoadTable(SessionTable);
        // The two maize entries share a description but differ in file name and case.
        // FetchCropData has to match by file, ignoring case, to pick index 2 for "Maize2.cab" and
        // not the first "Maize".
        for (const TSmrMenuItem& i :
             {Item("Winter wheat", "wheat.cab"), Item("Maize", "maize.cab"), Item("Maize", "MAIZE2.CAB")})
            CropCatalogue.push_back({i.Description, i});
        for (const TSmrMenuItem& i : {Item("Clay", "clay.sol"), Item("Sand", "sand.sol")})
            SoilCatalogue.push_back({i.Description, i});
        // Hupsel appears twice, as format 0 and as format 2, with different files and years, and
        // Ede appears only as format 2. This lets the tests check that a station is found by
        // description and format together.
        for (const TSmrMenuItem& i :
             {Item("Hupsel", "hup.dat", 0, 1971, 1990), Item("Averages", "avg.dat", 1, 1000, 1000),
              Item("Hupsel", "HUP1.", 2, 1983, 1987), Item("Ede", "EDE.", 2, 1990, 1999)})
            StationCatalogue.push_back({i.Description, i});
    }
    TSessionWorkspace ws;
    TFakeDialogs dialogs;
};

TEST_F(SelectionTest, FetchCropDataSelectsTheSessionsCropIgnoringCase)
{
    TSmCrop crop;
    TFakeList list;
    // The stale item shows that FetchCropData clears the list before adding the catalogue's three
    // entries.
    list.items = {"stale"};
    crop.SetCropFile(std::string("Maize2.cab"));
    crop.FetchCropData(list);
    EXPECT_EQ(list.items, (std::vector<std::string>{"Winter wheat", "Maize", "Maize"}));
    EXPECT_EQ(list.index, 2);
    crop.SetCropFile(std::string("unknown.cab"));
    crop.FetchCropData(list);
    // A crop file the catalogue does not hold falls back to the first entry.
    EXPECT_EQ(list.index, 0);
    CropCatalogue.clear();
    crop.FetchCropData(list);
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.index, -1);
}

TEST_F(SelectionTest, SetCropFileTakesTheSelectedEntry)
{
    TSmCrop crop;
    TFakeList list;
    TFakeLabel label;
    crop.FetchCropData(list);
    // Sets the selection through the field, as a user's click would.
    list.index = 1;
    crop.SetCropFile(list, label);
    EXPECT_EQ(crop.CropDescription(), "Maize");
    EXPECT_EQ(crop.CropFile(), "maize.cab");
    // The caption is a fixed prefix, a CR LF pair, then the chosen description.
    EXPECT_EQ(label.caption, "Selected crop: \r\nMaize");
    // no selection: nothing changes
    list.index = -1;
    crop.SetCropFile(list, label);
    EXPECT_EQ(crop.CropFile(), "maize.cab");
    // a selection the catalogue does not have: the crop is cleared
    list.index = 7;
    crop.SetCropFile(list, label);
    EXPECT_EQ(crop.CropFile(), "");
    EXPECT_EQ(crop.CropDescription(), "");
}

TEST_F(SelectionTest, SoilSelectionFollowsTheSoilCatalogue)
{
    TSmSoil soil;
    TFakeList list;
    soil.SetSoilFile(std::string("SAND.SOL"));
    soil.FetchSoilData(list);
    EXPECT_EQ(list.items, (std::vector<std::string>{"Clay", "Sand"}));
    EXPECT_EQ(list.index, 1);
    list.index = 0;
    // The cast picks the SetSoilFile overload that takes a list control rather than a file name.
    soil.SetSoilFile(static_cast<const IDxListControl&>(list));
    EXPECT_EQ(soil.SoilFile(), "clay.sol");
    EXPECT_EQ(soil.SoilDescription(), "Clay");
    list.index = 5;
    soil.SetSoilFile(static_cast<const IDxListControl&>(list));
    EXPECT_EQ(soil.SoilFile(), "");
    // SoilFileFromListbox maps a catalogue index to its file. Index 1 gives "sand.sol", while -1
    // and 2 (one past the two soils) give "".
    EXPECT_EQ(TSmSoil::SoilFileFromListbox(1), "sand.sol");
    EXPECT_EQ(TSmSoil::SoilFileFromListbox(-1), "");
    EXPECT_EQ(TSmSoil::SoilFileFromListbox(2), "");
}

TEST_F(SelectionTest, FetchWeatherFormatDataSelectsTheSessionsFormatOrTheFirst)
{
    TSmWeather weather;
    TFakeList list;
    weather.SetWeatherFormatNo(2);
    weather.FetchWeatherFormatData(list);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0], "SEMORA format weather, different years with monthly averages");
    EXPECT_EQ(list.items[1], "SEMORA format weather, monthly climate averages");
    // The format list holds three entries in format-number order, so format 2 selects index 2.
    EXPECT_EQ(list.index, 2);
    weather.SetWeatherFormatNo(7);
    // A format number with no entry must not throw. The list is still filled and the first entry
    // is selected.
    EXPECT_NO_THROW(weather.FetchWeatherFormatData(list));
    EXPECT_EQ(list.index, 0);
    EXPECT_EQ(list.items.size(), 3u);
}

TEST_F(SelectionTest, SetWeatherFormatTakesTheFormatOfAnIndex)
{
    TSmWeather weather;
    weather.SetWeatherFormat(2);
    EXPECT_EQ(weather.WeatherFormat(), 2);
    weather.SetWeatherFormat(-1);
    // A negative index leaves the format as it was.
    EXPECT_EQ(weather.WeatherFormat(), 2);
    weather.SetWeatherFormat(3);
    // Index 3 is beyond the three formats and gives format 0.
    EXPECT_EQ(weather.WeatherFormat(), 0);
}

TEST_F(SelectionTest, UpdateWeatherFormatListsTheStationsOfTheChosenFormat)
{
    TSmWeather weather;
    TFakeList formats, stations;
    weather.FetchWeatherFormatData(formats);
    // The session's station is given in lower case, while the catalogue holds "EDE.". The test
    // expects a case-blind match, giving stations.index 1.
    weather.SetStationFile("ede.");
    formats.index = 2;
    weather.UpdateWeatherFormat(formats, stations);
    EXPECT_EQ(weather.WeatherFormat(), 2);
    // Only the format 2 stations are listed, in catalogue order. The format 0 Hupsel and the
    // format 1 Averages entries are left out.
    EXPECT_EQ(stations.items, (std::vector<std::string>{"Hupsel", "Ede"}));
    EXPECT_EQ(stations.index, 1);
    // the session's station is not among them: the first is selected
    formats.index = 0;
    weather.UpdateWeatherFormat(formats, stations);
    EXPECT_EQ(stations.items, std::vector<std::string>{"Hupsel"});
    EXPECT_EQ(stations.index, 0);
    // no format selected: nothing happens
    formats.index = -1;
    weather.UpdateWeatherFormat(formats, stations);
    // With no format selected, the format stays at 0 from the step before and the station list
    // keeps its single item.
    EXPECT_EQ(weather.WeatherFormat(), 0);
    EXPECT_EQ(stations.items.size(), 1u);
}

TEST_F(SelectionTest, UpdateStationsShowsTheYearsOfTheSelectedStation)
{
    TSmWeather weather;
    // With format 2, "Hupsel" resolves to the HUP1. entry with years 1983 to 1987, not to the
    // format 0 entry with 1971 to 1990.
    weather.SetWeatherFormatNo(2);
    TFakeList stations;
    stations.items = {"Hupsel", "Ede"};
    stations.index = 0;
    TFakeText first, last, first2, last2;
    TFakeLabel label;
    weather.UpdateStations(stations, first, last, first2, last2, label);
    // Both pairs of year fields get the same first and last year of the station.
    EXPECT_EQ(first.text + " " + last.text + " " + first2.text + " " + last2.text, "1983 1987 1983 1987");
    EXPECT_EQ(label.caption, "Selected station: \r\nHupsel");
    // a description that the current format does not have
    weather.SetWeatherFormatNo(1);
    label.caption = "kept";
    weather.UpdateStations(stations, first, last, first2, last2, label);
    EXPECT_EQ(first.text + " " + last.text + " " + first2.text + " " + last2.text, "0 0 0 0");
    EXPECT_EQ(label.caption, "kept");
    stations.index = -1;
    first.text = "x";
    weather.UpdateStations(stations, first, last, first2, last2, label);
    // With no selection the year fields are also written as "0", overwriting the "x".
    EXPECT_EQ(first.text, "0");
}

TEST_F(SelectionTest, SetStationFindsDescriptionAndFormatTogether)
{
    TSmWeather weather;
    // Hupsel exists under formats 0 and 2, and the format picks the HUP1. file.
    weather.SetStation("Hupsel", 2);
    EXPECT_EQ(weather.StationFile(), "HUP1.");
    EXPECT_EQ(weather.StationDescription(), "Hupsel");
    weather.SetStation("Ede", 0);  // Ede exists only as format 2
    // When no entry matches both description and format, file and description are both cleared.
    EXPECT_EQ(weather.StationFile(), "");
    EXPECT_EQ(weather.StationDescription(), "");
}
}  // namespace

namespace {
// The start-up order: table, session, working session, catalogues, then the lists.
TEST(StartUp, TheProgramWideObjectsWorkTogether)
{
    TSessionWorkspace ws;
    TFakeDialogs dialogs;
    // The table is written to the program folder, which becomes the current directory before
    // LoadVariableTable is called.
    ws.Write("program/smx_var.csv", SessionTable);
    ws.Write("cropd/wheat.cab", "CRPNAM='Winter wheat'\r\nTSUM1 = 1000.\r\n");
    ws.Write("cropd/barley.cab", "CRPNAM='Spring barley'\r\n");
    ws.Write("soild/clay.sol", "SOLNAM='Clay'\r\nSMW = 0.10\r\nSM0 = 0.40\r\n");
    // The DIRECT.INI folders are relative, such as ..\cropd\, so they resolve only with the
    // program folder as the current directory.
    std::filesystem::current_path(ws.Program());

    ASSERT_TRUE(LoadVariableTable());
    CurrentSession = std::make_unique<TSmSession>(ws.Program());
    // The working files are absent here. The single Error message checked at the end comes from
    // this read.
    CurrentSession->Read(CurrentSession->FileManager.SMXWerkFullName());  // no working files yet
    BuildDataCatalogues();
    // Two crop files in cropd give two catalogue entries, named by their CRPNAM lines.
    ASSERT_EQ(CropCatalogue.size(), 2u);

    TFakeList crops, soils;
    TFakeLabel label;
    // An upper-case file name selects the "Winter wheat" entry, matched ignoring case.
    CurrentSession->Crop.SetCropFile(std::string("WHEAT.CAB"));
    CurrentSession->Crop.FetchCropData(crops);
    EXPECT_EQ(crops.items[crops.index], "Winter wheat");
    CurrentSession->Crop.SetCropFile(crops, label);
    // The default of TSUM1 for the chosen crop file is read as text, keeping the trailing dot:
    // "1000.".
    EXPECT_EQ(CurrentSession->Rerun.GetDefaultVarValue("TSUM1", "R", "CF"), "1000.");

    CurrentSession->Soil.FetchSoilData(soils);
    CurrentSession->Soil.SetSoilFile(static_cast<const IDxListControl&>(soils));
    CurrentSession->SetMinMaxSMLIM();
    // With SMW 0.10 and SM0 0.40 in the chosen soil file, the maximum moisture ends at 0.10, the
    // lower bound.
    EXPECT_DOUBLE_EQ(CurrentSession->Hydrology.MaximumMoisture(), 0.10);
    // The only message is the one about the missing working run options file.
    EXPECT_EQ(dialogs.Texts("Error").size(), 1u);
    EXPECT_TRUE(dialogs.Texts("Info").empty());
}
}  // namespace
