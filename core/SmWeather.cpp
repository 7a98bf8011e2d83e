/*
 * Holds a session's weather choice: the format, the station and its years, and the rainfall source
 * with its own station, years and randomized runs. A fixed table of three formats feeds one list,
 * and StationCatalogue entries filtered by format feed another. The update methods copy selections
 * between the lists and the fields. GetNrOfSimulationYears and RainYearsNotPaired derive the
 * season count and a pairing warning from the current fields.
 */
#include "core/SmWeather.h"

#include <algorithm>
#include <string>

#include "reruns/DataCatalogue.h"
#include "reruns/SelectionControls.h"
#include "reruns/VariableTable.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"

TSmWeather::TSmWeather()
{
    Reset();
    BuildFormats();
}

// The list position of each entry is also its FormatNo, 0 to 2.
void TSmWeather::BuildFormats()
{
    SlFormat.clear();
    SlFormat.emplace_back(0, "SEMORA format weather, different years with monthly averages");
    SlFormat.emplace_back(1, "SEMORA format weather, monthly climate averages");
    SlFormat.emplace_back(2, "NIVA format weather");
}

void TSmWeather::Reset()
{
    FWeatherFormat = 0;
    FStationDescription.clear();
    FStationFile.clear();
    FYear = 1980;
    FConsecutiveYears = 1;
    FNoOfRunsWithRandomizedRain = 1;
    FRainfallDataOptions = 1;
    FRainfallStationDescription = "<none>";
    FRainfallStationFile = "<none>";
    FRainfallYear = 0;
    FRainfallConsecutiveYears = 1;
    // Read from the variable table on every Reset, unlike the format table.
    FMaxNoOfRunsWithRandomizedRain = RoundBound(GetVarMax("INYRG"));
    FMinNoOfRunsWithRandomizedRain = RoundBound(GetVarMin("INYRG"));
    // The rainfall years take the same range as the randomized runs.
    FMaxRainfallConsecutiveYears = FMaxNoOfRunsWithRandomizedRain;
    FMinRainfallConsecutiveYears = FMinNoOfRunsWithRandomizedRain;
}

// Only the given pairs change. Format 0 turns options 0 and 3 into 1, format 1 turns 3 into 1, and
// formats 2 and 3 turn 0 and 1 into 3. Option 2 is never changed. For example, format 2 with
// option 1 gives 3.
void TSmWeather::ResetRainfall(int aWeatherFormat)
{
    const int option = FRainfallDataOptions;
    if (aWeatherFormat == 0 && (option == 0 || option == 3))
        FRainfallDataOptions = 1;
    else if (aWeatherFormat == 1 && option == 3)
        FRainfallDataOptions = 1;
    else if ((aWeatherFormat == 2 || aWeatherFormat == 3) && (option == 0 || option == 1))
        FRainfallDataOptions = 3;
}

// Format 1 counts as one year. For example, with format 0, 3 consecutive years, option 2 and 5
// rain years, the result is max(3, 5) = 5. With option 3 it is 3.
int TSmWeather::GetNrOfSimulationYears() const
{
    const int years = FWeatherFormat == 1 ? 1 : FConsecutiveYears;
    switch (FRainfallDataOptions) {
        case 0:
        case 1:
            return std::max(years, FNoOfRunsWithRandomizedRain);
        case 2:
            return std::max(years, FRainfallConsecutiveYears);
        default:
            return years;
    }
}

std::string TSmWeather::RainYearsNotPaired() const
{
    // Monthly averages have no years of their own to pair.
    if (FRainfallDataOptions != 2 || FWeatherFormat == 1) return {};
    // Both counts are raised to at least 1, so the modulo below never divides by zero.
    const int weather = std::max(1, FConsecutiveYears), rain = std::max(1, FRainfallConsecutiveYears);
    if (weather == rain) return {};
    // The first season that repeats one of the two, as the model cycles each through its years.
    const int season = std::min(weather, rain);
    // For example, weather from 1980 with 3 years and rain from 1990 with 5 years gives season 3,
    // printed as 4, pairing weather 1980 + 3 % 3 = 1980 with rain 1990 + 3 % 5 = 1993.
    return Format("Weather years %d-%d (%d) and rain years %d-%d (%d) do not pair one to one: season %d runs "
                  "weather %d with rain %d. Give the rainfall data options %d consecutive years.",
                  FYear, FYear + weather - 1, weather, FRainfallYear, FRainfallYear + rain - 1, rain, season + 1,
                  FYear + season % weather, FRainfallYear + season % rain, weather);
}

void TSmWeather::FetchWeatherFormatData(IDxListControl& ListBox)
{
    ListBox.Clear();
    // Rebuilt on each fill, so the list always shows the three fixed entries.
    BuildFormats();
    for (const TWeatherFormat& f : SlFormat)
        ListBox.Add(f.Description);
    // Position 0 stays selected when no entry has the session's FormatNo.
    ListBox.SetItemIndex(0);
    for (std::size_t i = 0; i < SlFormat.size(); ++i)
        if (SlFormat[i].FormatNo == FWeatherFormat) {
            ListBox.SetItemIndex(static_cast<int>(i));
            break;
        }
}

void TSmWeather::SetWeatherFormat(int Index)
{
    if (Index < 0) return;
    // A negative index is ignored, and an index past the table's end sets format 0.
    FWeatherFormat = Index < static_cast<int>(SlFormat.size()) ? SlFormat[static_cast<std::size_t>(Index)].FormatNo : 0;
}

void TSmWeather::UpdateWeatherFormat(const IDxListControl& ListBox1, IDxListControl& ListBox2)
{
    try {
        const int index = ListBox1.ItemIndex();
        if (index < 0) return;
        SetWeatherFormat(index);
        ListBox2.Clear();
        ListBox2.SetItemIndex(-1);
        // When several stations match FStationFile, the last one added wins, because each match
        // overwrites this index.
        int selected = -1;
        for (const TSmCatalogueEntry& e : StationCatalogue) {
            if (e.Item.Format != FWeatherFormat) continue;
            ListBox2.Add(e.Item.Description);
            // The item was just added, so its index is Count() - 1.
            if (dx::SameText(e.Item.FileName, FStationFile)) selected = ListBox2.Count() - 1;
        }
        if (selected >= 0)
            ListBox2.SetItemIndex(selected);
        else if (ListBox2.Count() > 0)
            ListBox2.SetItemIndex(0);
    } catch (const std::exception&) {
        // A list that cannot be filled leaves the choice to the user.
    }
}

void TSmWeather::UpdateStations(const IDxListControl& ListBox, IDxTextControl& First, IDxTextControl& Last,
                                IDxTextControl& First2, IDxTextControl& Last2, IDxLabelControl& station) const
{
    const int index = ListBox.ItemIndex();
    // The station is found by the list's text together with the current format.
    const int found = index < 0 ? -1 : FindStation(ListBox.Item(index), FWeatherFormat, StationCatalogue);
    // Without a station all four year fields show "0", and the station caption keeps its old text.
    if (found < 0) {
        for (IDxTextControl* t : {&First, &Last, &First2, &Last2})
            t->SetText("0");
        return;
    }
    const TSmrMenuItem& item = StationCatalogue[static_cast<std::size_t>(found)].Item;
    First.SetText(std::to_string(item.YearBegin));
    First2.SetText(std::to_string(item.YearBegin));
    Last.SetText(std::to_string(item.YearEnd));
    Last2.SetText(std::to_string(item.YearEnd));
    station.SetCaption("Selected station: \r\n" + item.Description);
}

void TSmWeather::SetStation(const std::string& aDescription, int aFormat)
{
    // An unknown description clears both the file and the description, so the two never disagree.
    const int i = FindStation(aDescription, aFormat, StationCatalogue);
    if (i >= 0) {
        FStationFile = StationCatalogue[static_cast<std::size_t>(i)].Item.FileName;
        FStationDescription = aDescription;
    } else {
        FStationFile.clear();
        FStationDescription.clear();
    }
}
