#pragma once
// The weather of a session: format, station, years and the rainfall data options.
#include <string>
#include <vector>

class IDxLabelControl;
class IDxListControl;
class IDxTextControl;

struct TWeatherFormat {
    TWeatherFormat(int aFormatNr, std::string aDescription) : FormatNo(aFormatNr), Description(std::move(aDescription))
    {
    }
    int FormatNo;
    std::string Description;
};

class TSmWeather {
public:
    TSmWeather();
    // Every value to its default, the ranges read again from the variable table.
    void Reset();

    // The weather formats offered, in their fixed order.
    std::vector<TWeatherFormat> SlFormat;

    int WeatherFormat() const { return FWeatherFormat; }
    void SetWeatherFormatNo(int v) { FWeatherFormat = v; }
    const std::string& StationDescription() const { return FStationDescription; }
    void SetStationDescription(const std::string& v) { FStationDescription = v; }
    const std::string& StationFile() const { return FStationFile; }
    void SetStationFile(const std::string& v) { FStationFile = v; }
    int Year() const { return FYear; }
    void SetYear(int v) { FYear = v; }
    int ConsecutiveYears() const { return FConsecutiveYears; }
    void SetConsecutiveYears(int v) { FConsecutiveYears = v; }
    int NoOfRunsWithRandomizedRain() const { return FNoOfRunsWithRandomizedRain; }
    void SetNoOfRunsWithRandomizedRain(int v) { FNoOfRunsWithRandomizedRain = v; }
    int MaxNoOfRunsWithRandomizedRain() const { return FMaxNoOfRunsWithRandomizedRain; }
    int MinNoOfRunsWithRandomizedRain() const { return FMinNoOfRunsWithRandomizedRain; }
    int RainfallDataOptions() const { return FRainfallDataOptions; }
    void SetRainfallDataOptions(int v) { FRainfallDataOptions = v; }
    const std::string& RainfallStationDescription() const { return FRainfallStationDescription; }
    void SetRainfallStationDescription(const std::string& v) { FRainfallStationDescription = v; }
    const std::string& RainfallStationFile() const { return FRainfallStationFile; }
    void SetRainfallStationFile(const std::string& v) { FRainfallStationFile = v; }
    int RainfallYear() const { return FRainfallYear; }
    void SetRainfallYear(int v) { FRainfallYear = v; }
    int RainfallConsecutiveYears() const { return FRainfallConsecutiveYears; }
    void SetRainfallConsecutiveYears(int v) { FRainfallConsecutiveYears = v; }
    int MaxRainfallConsecutiveYears() const { return FMaxRainfallConsecutiveYears; }
    int MinRainfallConsecutiveYears() const { return FMinRainfallConsecutiveYears; }

    // Adjusts the rainfall data option to a weather format the user has just chosen.
    void ResetRainfall(int aWeatherFormat);
    // The number of years the weather settings make the model simulate.
    int GetNrOfSimulationYears() const;
    // Daily rain read from a separate station pairs rain year i with weather year i. Empty when
    // each weather year has its own rain year; otherwise which years drift apart and what to do.
    std::string RainYearsNotPaired() const;

    // Fills the list with the formats and selects the session's format (else the first).
    void FetchWeatherFormatData(IDxListControl& ListBox);
    // The format of SlFormat entry Index; 0 when Index names none. A negative Index changes nothing.
    void SetWeatherFormat(int Index);
    // Takes the format selected in ListBox1 and lists its stations in ListBox2.
    void UpdateWeatherFormat(const IDxListControl& ListBox1, IDxListControl& ListBox2);
    // Shows the years of the station selected in ListBox ("0" when there is none).
    void UpdateStations(const IDxListControl& ListBox, IDxTextControl& First, IDxTextControl& Last,
                        IDxTextControl& First2, IDxTextControl& Last2, IDxLabelControl& station) const;
    // Takes the station of that description and format from the catalogue; clears it if none.
    void SetStation(const std::string& aDescription, int aFormat);

private:
    void BuildFormats();

    int FWeatherFormat = 0;
    std::string FStationDescription;
    std::string FStationFile;
    int FYear = 1980;
    int FConsecutiveYears = 1;
    int FNoOfRunsWithRandomizedRain = 1;
    int FMaxNoOfRunsWithRandomizedRain = 0;
    int FMinNoOfRunsWithRandomizedRain = 0;
    int FRainfallDataOptions = 1;
    std::string FRainfallStationDescription = "<none>";
    std::string FRainfallStationFile = "<none>";
    int FRainfallYear = 0;
    int FRainfallConsecutiveYears = 1;
    int FMaxRainfallConsecutiveYears = 0;
    int FMinRainfallConsecutiveYears = 0;
};
