/*
 * Reads the day tables of a model output file into plot series for one chart. TTableReader walks
 * the file through one TDxTextFile: FindNextTable finds a run line, its weather label and then a
 * line whose words match the chart's column names. ReadTable then learns units from the line after
 * that header and hands the data rows to ReadSingle or, for a composite Y column, to
 * ReadComposite. TDayPlacer turns each row's day into an X that keeps rising across a year end,
 * using DaysToNewYear, of which CivilFromDays is the inverse. IndexChartFile lists run blocks with
 * their offsets, so that ReadChartSeriesAt can read just the chosen blocks.
 */
#include "results/SmTableReader.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "textio/DxTextFile.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"

namespace {

// Each entry holds the Y column name that selects it, one title suffix per part (its text after
// the comma becomes the series' Variable) and the 1-based word of each part in a data row;
// ReadComposite converts into a four-slot array, so an entry has at most four parts.
const TCompositeColumn composites[] = {
    {"WLV+WST+WSO=TAGP", {",WLV", ",WST", ",WSO", ",TAGP"}, {6, 7, 8, 9}},
    {"RESRV+AVAIL", {",RESRV", ",AVAIL"}, {10, 11}},
    {"TRA+EVAP", {",TRA", ",EVAP"}, {9, 10}},
};

// A header line of the chart: every listed name but the last (the composite) in its place.
bool IsHeader(const TDxLine& line, const TChartInfo& chart)
{
    const std::size_t n = chart.FColumnNames.size();
    // Word i must be name i-1, so the last name is never checked. With fewer than two names the
    // loop is empty and any line counts as a header; a list longer than TDxLine::MaxWords + 1
    // never matches.
    for (std::size_t i = 1; i < n; ++i)
        if (i > TDxLine::MaxWords || !line.MatchNo(chart.FColumnNames[i - 1], static_cast<uint8_t>(i))) return false;
    return true;
}

// Throws where ToInt returns false, so one bad word in a composite row ends the whole read.
double ToFloat(std::string_view word)
{
    double v = 0;
    if (!TryStrToFloat(word, v))
        throw std::runtime_error("'" + std::string(word) + "' is not a valid floating point value");
    return v;
}

// A day as a number; false for a word that is no integer.
bool ToInt(std::string_view word, long long& v)
{
    if (!IsInteger(word)) return false;
    v = StrToIntOrZero(word);
    return true;
}

// Where each point of a table lies along the bottom axis: its own day, counted on across
// the end of a year so that a season that runs into the next year keeps going right.
class TDayPlacer {
public:
    // Placement is on only when the X column is DAY and the header has a YEAR word (yearWord not
    // 0).
    TDayPlacer(const std::string& xColumn, int yearWord) : m_isDay(xColumn == "DAY"), m_yearWord(yearWord) {}

    double Place(const TDxLine& line, long long x, TPlotSeries& s)
    {
        if (!m_isDay || m_yearWord == 0) return static_cast<double>(x);
        long long year = 0;
        // A YEAR word that is no integer or lies outside 1..99999 leaves the day as it stands.
        if (!ToInt(line.WordView(static_cast<uint8_t>(m_yearWord)), year) || year <= 0 || year > 99999)
            return static_cast<double>(x);
        if (s.FirstYear == 0) s.FirstYear = static_cast<int>(year);
        // Example: the first valid row has year 2001, so FirstYear becomes 2001; a later row of
        // day 5 in 2002 gets 5 + 365 = 370, as 2001 has 365 days. FirstYear lives in the series,
        // so each series starts its own count.
        return static_cast<double>(x + DaysToNewYear(static_cast<int>(year)) - DaysToNewYear(s.FirstYear));
    }

private:
    bool m_isDay;
    int m_yearWord;
};

// Holds references to the caller's chart, bottom title and output vector, and passes the run name,
// weather label and header flag from FindNextTable to ReadTable.
class TTableReader {
public:
    TTableReader(TChartInfo& chart, int nr, int unitOffset, std::string& bottom, std::vector<TPlotSeries>& out)
        : m_chart(chart), m_nr(nr), m_unitOffset(unitOffset), m_bottom(bottom), m_out(out), m_file(chart.FFullName)
    {
    }

    void Read()
    {
        while (!m_file.Eof()) {
            FindNextTable();
            ReadTable();
        }
    }

    // The tables of the run blocks at the offsets only.
    bool ReadAt(const std::vector<std::uint64_t>& offsets, const TProgressFn& progress)
    {
        // Makes FindNextTable stop at a second run line instead of running on into the next block.
        m_bounded = true;
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            // Progress counts blocks (i of offsets.size()), not bytes; on false the series read so
            // far stay in out.
            if (progress && !progress(i, offsets.size())) return false;
            m_file.SeekLine(offsets[i]);
            FindNextTable();
            ReadTable();
        }
        return true;
    }

private:
    TDxLine& Line() { return m_file.Line(); }

    void FindNextTable()
    {
        // Cleared first so that ReadTable reads nothing when the search ends without a header.
        m_runName.clear();
        m_haveHeader = false;
        if (!m_file.NextLine()) return;
        // first is true only for the line read just above, which is the block's own run line when
        // reading by offset.
        for (bool first = true;; first = false) {
            if (Line().Match({"RUNNAM", "->"})) {
                // Read by offset, a block ends where the next begins: that table is another run's.
                if (m_bounded && !first) {
                    m_runName.clear();
                    return;
                }
                // Word 3 of the run line is the name; the weather label is the last word of the
                // line after the next "WEATHER->" line, and that label line is then tested as a
                // header too.
                m_runName = Line().Words(3);
                m_file.SkipUntil({"WEATHER->"});
                if (m_file.NextLine()) m_weather = Line().LastWord();
            }
            if (IsHeader(Line(), m_chart)) {
                m_haveHeader = true;
                return;
            }
            // End of file leaves m_haveHeader false, so ReadTable returns at once.
            if (!m_file.NextLine()) return;
        }
    }

    void ReadTable()
    {
        // A header without a run name in this search is not a table of a run.
        if (!m_haveHeader || m_runName.empty() || m_file.Eof()) return;
        // GetNo gives the word position of a name on the header line; a header without the X
        // column yields no table.
        const int x = Line().GetNo(m_chart.FXColumn);
        const int y = Line().GetNo(m_chart.FYColumn);
        // A yearWord of 0 switches TDayPlacer off for this table.
        m_yearWord = Line().GetNo("YEAR");
        if (x == 0) return;
        // After the blank lines the current line is the one LearnUnits takes units from;
        // SkipUntilFloat then moves on to the first data row.
        m_file.SkipBlankLines();
        const std::string prefix = m_runName + "," + m_weather;
        // A composite has no y word of its own, since its parts sit at fixed words, so this test
        // comes before the y == 0 check.
        if (const TCompositeColumn* c = FindComposite(m_chart.FYColumn)) {
            LearnUnits();
            if (!m_file.SkipUntilFloat()) return;
            ReadComposite(*c, x, prefix);
            return;
        }
        if (y == 0) return;
        LearnUnits();
        if (!m_file.SkipUntilFloat()) return;
        ReadSingle(x, y, prefix);
    }

    void LearnUnits()
    {
        TChartInfo& c = m_chart;
        // Both titles are rebuilt from the bare names on each table, so a unit is never appended
        // twice.
        c.FAxisTitle = c.FYColumn;
        m_bottom = c.FXColumn;
        const int n = static_cast<int>(c.FColumnNames.size());
        // Word i of the unit line goes to column unitOffset + i - 1: with unitOffset 2 and five
        // names, words 1..3 fill columns 2..4. Only empty units are filled, so units given
        // beforehand or learnt from an earlier table stay.
        for (int i = 1; i <= n - m_unitOffset; ++i) {
            const int index = m_unitOffset + i - 1;
            if (index >= 0 && c.FColumnUnits[index].empty() && i <= 255)
                c.FColumnUnits[index] = Line().Words(static_cast<uint8_t>(i));
        }
        auto unitOf = [&](const std::string& name) {
            const int i = c.IndexOfName(name);
            return i < 0 ? std::string() : c.FColumnUnits[i];
        };
        // E.g. a Y column whose unit is "u" gets the title "Y (u)"; an unknown name or an empty
        // unit leaves the bare name.
        if (const std::string u = unitOf(c.FYColumn); !u.empty()) c.FAxisTitle += " (" + u + ")";
        if (const std::string u = unitOf(c.FXColumn); !u.empty()) m_bottom += " (" + u + ")";
    }

    TPlotSeries& NewSeries(const std::string& title, bool bars, const std::string& variable)
    {
        // The reference returned may be invalidated by the next emplace_back, which is why
        // ReadComposite keeps an index. The title gets the chart number: prefix "runA,wx" with nr
        // 2 gives "runA,wx(2)".
        TPlotSeries& s = m_out.emplace_back();
        s.Title = title + "(" + std::to_string(m_nr) + ")";
        s.RunName = m_runName;
        s.Weather = m_weather;
        s.Variable = variable;
        s.Chart = m_nr;
        s.Bars = bars;
        s.Axis = m_chart.FYAxis;
        return s;
    }

    // The last line of a file without a final blank line still counts.
    void ReadSingle(int x, int y, const std::string& prefix)
    {
        // Bars only for the Y columns named exactly "wet" or "dry".
        const bool bars = m_chart.FYColumn == "wet" || m_chart.FYColumn == "dry";
        TPlotSeries& s = NewSeries(prefix, bars, m_chart.FYColumn);
        TDayPlacer placer(m_chart.FXColumn, m_yearWord);
        // A table ends at the first line without words; a row whose X word is no integer or whose
        // Y word is no number is skipped, not added as a gap.
        while (Line().NoOfWords() > 0) {
            const std::string_view xw = Line().WordView(static_cast<uint8_t>(x));
            double v = 0;
            long long day = 0;
            if (ToInt(xw, day) && TryStrToFloat(Line().WordView(static_cast<uint8_t>(y)), v)) {
                s.X.push_back(placer.Place(Line(), day, s));
                s.Y.push_back(v);
                s.Labels.emplace_back(xw);
            }
            if (!m_file.NextLine()) break;
        }
    }

    void ReadComposite(const TCompositeColumn& c, int x, const std::string& prefix)
    {
        // Index of the first of the part series, one per suffix, appended in suffix order.
        const std::size_t first = m_out.size();
        for (const char* suffix : c.Suffixes)
            NewSeries(prefix + suffix, false, suffix + 1);
        TDayPlacer placer(m_chart.FXColumn, m_yearWord);
        while (Line().NoOfWords() > 0) {
            const std::string_view xw = Line().WordView(static_cast<uint8_t>(x));
            long long day = 0;
            // Only the first part's word is tested; a row that passes with another part not a
            // number makes ToFloat throw.
            if (ToInt(xw, day) && IsFloat(Line().WordView(static_cast<uint8_t>(c.Words[0])))) {
                // Every word converted before any is added, so the series stay of one length.
                double values[4];
                for (std::size_t k = 0; k < c.Words.size(); ++k)
                    values[k] = ToFloat(Line().WordView(static_cast<uint8_t>(c.Words[k])));
                // The first part's series keeps FirstYear for the placer; copying it to the other
                // parts after each row keeps their DateSerial the same.
                const double at = placer.Place(Line(), day, m_out[first]);
                for (std::size_t k = 0; k < c.Words.size(); ++k) {
                    TPlotSeries& s = m_out[first + k];
                    s.FirstYear = m_out[first].FirstYear;
                    s.X.push_back(at);
                    s.Y.push_back(values[k]);
                    s.Labels.emplace_back(xw);
                }
            }
            if (!m_file.NextLine()) break;
        }
    }

    TChartInfo& m_chart;
    // The chart number, put into each title and into Chart.
    int m_nr;
    // The column that word 1 of the unit line belongs to.
    int m_unitOffset;
    std::string& m_bottom;
    std::vector<TPlotSeries>& m_out;
    TDxTextFile m_file;
    std::string m_runName;
    std::string m_weather;
    bool m_haveHeader = false;
    int m_yearWord = 0;
    bool m_bounded = false;
};

}  // namespace

// First exact, case-sensitive match.
int TChartInfo::IndexOfName(const std::string& name) const
{
    for (std::size_t i = 0; i < FColumnNames.size(); ++i)
        if (FColumnNames[i] == name) return static_cast<int>(i);
    return -1;
}

// Compares upper-cased copies, so "tagp" finds "TAGP"; the first match wins.
int TChartInfo::IndexOfDesc(const std::string& desc) const
{
    for (std::size_t i = 0; i < FColumnDesc.size(); ++i)
        if (dx::UpperCase(FColumnDesc[i]) == dx::UpperCase(desc)) return static_cast<int>(i);
    return -1;
}

// Worked example: year 1970 gives y 1969, era 4, yoe 369, doe 369*365 + 92 - 3 + 306 = 135080, and
// 4*146097 + 135080 - 719468 = 0.
long long DaysToNewYear(int year)
{
    // Days from civil, after H. Hinnant's algorithm for the proleptic Gregorian calendar.
    const long long y = static_cast<long long>(year) - 1;
    // C++ division rounds toward zero, so a negative y is shifted by 399 to floor it to its
    // 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = 306;  // 1 January counted from 1 March of the year before
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day)
{
    // Counts from 1 March of year 0; e.g. z 0 gives doe 135080, yoe 369, doy 306 and mp 10, which
    // comes back as 1 January 1970.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so mp 10 and 11 are January and February of the next civil
    // year, hence the +1 to the year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

double TPlotSeries::DateSerial(std::size_t i) const
{
    // Without a year a bare day has no date.
    if (FirstYear == 0) return std::numeric_limits<double>::quiet_NaN();
    // X 1 is 1 January of FirstYear: with FirstYear 2001, X 370 is 5 January 2002.
    return static_cast<double>(DaysToNewYear(FirstYear)) + X[i] - 1;
}

const TCompositeColumn* FindComposite(const std::string& name)
{
    for (const TCompositeColumn& c : composites)
        if (name == c.Name) return &c;
    return nullptr;
}

void ReadChartSeries(TChartInfo& chart, int nr, int unitOffset, std::string& bottomAxisTitle,
                     std::vector<TPlotSeries>& out)
{
    // An inactive chart or one without a file appends nothing.
    if (!chart.FActive || chart.FFullName.empty()) return;
    TTableReader(chart, nr, unitOffset, bottomAxisTitle, out).Read();
}

bool IndexChartFile(const std::string& fileName, std::vector<TGraphTable>& out, const TProgressFn& progress)
{
    TDxTextFile file(fileName);
    const std::uint64_t size = file.Size();
    const std::vector<std::string> runLine = {"RUNNAM", "->"};
    std::size_t n = 0;
    bool pending = false;  // the current line is a run line not listed yet
    for (;;) {
        if (!pending) {
            if (!file.SeekLineMatching(runLine)) break;
            file.NextLine();
        }
        pending = false;
        // n only counts when progress is given; it is called every 256 blocks with the byte
        // position of the block.
        if (progress && ++n % 256 == 0 && !progress(file.LineStart(), size)) return false;
        TGraphTable t;
        t.Offset = file.LineStart();
        t.RunName = file.Line().Words(3);
        // As the reading of a table takes them: the line after "WEATHER->" ends in the label.
        // A damaged block without one ends at the next run line, which is then listed too.
        for (int i = 0; i < 64 && file.NextLine(); ++i) {
            if (file.Line().Match(runLine)) {
                pending = true;
                break;
            }
            // "WEATHER->" must be the first word of the line here.
            if (file.Line().MatchNo("WEATHER->", 1)) {
                if (file.NextLine()) {
                    t.Weather = file.Line().LastWord();
                    // A label line that is itself a run line starts the next entry without a new
                    // seek.
                    pending = file.Line().Match(runLine);
                }
                break;
            }
        }
        // A block without a weather line within 64 lines is listed with an empty Weather.
        out.push_back(std::move(t));
    }
    // The final report's answer is ignored; the listing is complete by now.
    if (progress) progress(size, size);
    return true;
}

bool ReadChartSeriesAt(TChartInfo& chart, int nr, int unitOffset, std::string& bottomAxisTitle,
                       std::vector<TPlotSeries>& out, const std::vector<std::uint64_t>& offsets,
                       const TProgressFn& progress)
{
    // True for an inactive chart, since no progress call stopped anything.
    if (!chart.FActive || chart.FFullName.empty()) return true;
    return TTableReader(chart, nr, unitOffset, bottomAxisTitle, out).ReadAt(offsets, progress);
}
