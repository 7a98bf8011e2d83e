/*
 * Writes the session's weather, rainfall, crop and general settings as the timer file's key =
 * value lines and reads them back by position. TimerFileBody builds the text through TLines, and
 * WriteTimerFile hands it to WriteInputFile under TimerFullName. ReadTimerFile checks the keys
 * with KeyLinesInPlace, finds the RUNNAM line, then consumes one line for each setter. TimerKeys,
 * the writer and the reader must therefore keep the same order. The RUNNAM value, the session's
 * SMX name, is written but not read back here.
 */
#include "modelio/TimerFile.h"

#include "core/SmSession.h"
#include "modelio/FileHeader.h"
#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"

namespace {
// The RainfallDataOptions value for which rainfall comes from its own station file. With any other
// value, the rainfall file and the rainfall year are written as placeholders.
const int RainfallFromFile = 2;

// The key of each line, in the order the reader takes the values.
constexpr const char* TimerKeys[] = {"RUNNAM", "IWEATH", "CLFILE", "ISYR",   "INYEAR", "IRNDAT", "RAFILE",
                                     "ISYRR",  "INYRG",  "CRFILE", "ISTCHO", "IDEM",   "IDSOW",  "IDESOW",
                                     "IDLSOW", "IENCHO", "IDAYEN", "IDURMX", "IBAL",   "PRDEL",  "CRPNAM",
                                     "SOLNAM", "CLMNAM", "RAINAM", "ISDAY"};

// Collects lines, each ended with CR LF. Quoted expects its prefix to hold the opening quote and
// adds the closing one itself.
class TLines {
public:
    void Add(const std::string& line) { m_text += line + CrLf; }
    void Int(const char* prefix, int value) { Add(prefix + std::to_string(value)); }
    void Quoted(const char* prefix, const std::string& value) { Add(prefix + value + "'"); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
}  // namespace

std::string TimerFileBody(const TSmSession& session)
{
    const TSmWeather& w = session.Weather;
    const TSmCrop& c = session.Crop;
    const bool fromFile = w.RainfallDataOptions() == RainfallFromFile;
    TLines out;
    out.Quoted("RUNNAM  = '", session.FileManager.SMXName());
    out.Int("IWEATH  = ", w.WeatherFormat());
    out.Quoted("CLFILE  = '", w.StationFile());
    out.Int("ISYR    = ", w.Year());
    out.Int("INYEAR  = ", w.ConsecutiveYears());
    out.Int("IRNDAT  = ", w.RainfallDataOptions());
    out.Quoted("RAFILE  = '", fromFile ? w.RainfallStationFile() : "<none>");
    // Without a rainfall file the year is written as -999, and the reader stores that number as
    // the rainfall year as it stands.
    if (fromFile)
        out.Int("ISYRR   = ", w.RainfallYear());
    else
        out.Add("ISYRR   = -999");
    // INYRG has two meanings: with option 2 it is the number of years of rainfall data, otherwise
    // the number of runs with randomized rain. The reader splits them by the same test.
    out.Int("INYRG   = ", fromFile ? w.RainfallConsecutiveYears() : w.NoOfRunsWithRandomizedRain());
    out.Quoted("CRFILE  = '", c.CropFile());
    out.Int("ISTCHO  = ", c.StartDay());
    out.Int("IDEM    = ", c.FixedEmergenceDate());
    out.Int("IDSOW   = ", c.FixedSowingDate());
    out.Int("IDESOW  = ", c.EarliestSowingDate());
    out.Int("IDLSOW  = ", c.UltimateSowingDate());
    out.Int("IENCHO  = ", c.EndDay());
    out.Int("IDAYEN  = ", c.FixedEndDate());
    out.Int("IDURMX  = ", c.MaximumDuration());
    out.Int("IBAL    = ", session.General.SummarySeasonalSoilWaterBalance());
    out.Add("PRDEL   = " + FormatFixed(session.General.OutputInterval(), 6));
    out.Quoted("CRPNAM  = '", c.CropDescription());
    out.Quoted("SOLNAM  = '", session.Soil.SoilDescription());
    out.Quoted("CLMNAM  = '", w.StationDescription());
    // The model's own files have always carried this key with three blanks for option 2.
    if (fromFile)
        out.Quoted("RAINAM   = '", w.RainfallStationDescription());
    else
        out.Add("RAINAM  = '<none>'");
    out.Int("ISDAY   = ", session.General.WaterbalanceStartDay());
    return out.Text();
}

void WriteTimerFile(const TSmSession& session)
{
    WriteInputFile(session.FileManager.TimerFullName(), TimerFileBody(session));
}

bool ReadTimerFile(TSmSession& session)
{
    return ReadTimerFile(session, SessionInputFileName(session.FileManager, "ti.tim"));
}

std::string TimerFileError(const std::string& fileName) { return KeyLinesError(fileName, TimerKeys); }

bool ReadTimerFile(TSmSession& session, const std::string& fileName)
{
    if (!KeyLinesInPlace(fileName, TimerKeys)) return false;
    TDxTextFile file(fileName);
    // The RUNNAM line is only located and its value is not taken, so the first read moves on to
    // the IWEATH line.
    if (!file.SkipUntil({"RUNNAM"})) return false;

    // Strictly by position: each value is the third word of the next line, whatever its key.
    auto word = [&] {
        file.NextLine();
        return file.Line().Words(3);
    };
    auto integer = [&] { return StrToIntOrZero(word()); };
    auto fileNameWord = [&] { return StripQuotes(word()); };
    // Descriptions may contain blanks, so they take everything from the third word on rather than
    // a single word.
    auto text = [&] {
        file.NextLine();
        return StripQuotes(file.Line().WordsFrom(3));
    };

    TSmWeather& w = session.Weather;
    TSmCrop& c = session.Crop;
    w.SetWeatherFormatNo(integer());
    w.SetStationFile(fileNameWord());
    w.SetYear(integer());
    w.SetConsecutiveYears(integer());
    w.SetRainfallDataOptions(integer());
    w.SetRainfallStationFile(fileNameWord());
    w.SetRainfallYear(integer());
    // RainfallDataOptions was just set from the file, so this test uses the file's own option, not
    // the value the session held before.
    if (w.RainfallDataOptions() == RainfallFromFile)
        w.SetRainfallConsecutiveYears(integer());
    else
        w.SetNoOfRunsWithRandomizedRain(integer());
    c.SetCropFile(fileNameWord());
    c.SetStartDay(integer());
    c.SetFixedEmergenceDate(integer());
    c.SetFixedSowingDate(integer());
    c.SetEarliestSowingDate(integer());
    c.SetUltimateSowingDate(integer());
    c.SetEndDay(integer());
    c.SetFixedEndDate(integer());
    c.SetMaximumDuration(integer());
    session.General.SetSummarySeasonalSoilWaterBalance(integer());
    session.General.SetOutputInterval(StrToFloatOrZero(word()));
    c.SetCropDescription(text());
    session.Soil.SetSoilDescription(text());
    w.SetStationDescription(text());
    w.SetRainfallStationDescription(text());
    session.General.SetWaterbalanceStartDay(integer());
    return true;
}
