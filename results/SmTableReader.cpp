#include "results/SmTableReader.h"

#include <stdexcept>

#include "textio/DxTextFile.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"

namespace {

const TCompositeColumn composites[] = {
    {"WLV+WST+WSO=TAGP", {",WLV", ",WST", ",WSO", ",TAGP"}, {6, 7, 8, 9}},
    {"RESRV+AVAIL", {",RESRV", ",AVAIL"}, {10, 11}},
    {"TRA+EVAP", {",TRA", ",EVAP"}, {9, 10}},
};

// A header line of the chart: every listed name but the last (the composite) in its place.
bool IsHeader(const TDxLine& line, const TChartInfo& chart)
{
    const std::size_t n = chart.FColumnNames.size();
    for (std::size_t i = 1; i < n; ++i)
        if (i > TDxLine::MaxWords || !line.MatchNo(chart.FColumnNames[i - 1], static_cast<uint8_t>(i))) return false;
    return true;
}

double ToFloat(std::string_view word)
{
    double v = 0;
    if (!TryStrToFloat(word, v))
        throw std::runtime_error("'" + std::string(word) + "' is not a valid floating point value");
    return v;
}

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

private:
    TDxLine& Line() { return m_file.Line(); }

    void FindNextTable()
    {
        m_runName.clear();
        m_haveHeader = false;
        if (!m_file.NextLine()) return;
        for (;;) {
            if (Line().Match({"RUNNAM", "->"})) {
                m_runName = Line().Words(3);
                m_file.SkipUntil({"WEATHER->"});
                if (m_file.NextLine()) m_weather = Line().LastWord();
            }
            if (IsHeader(Line(), m_chart)) {
                m_haveHeader = true;
                return;
            }
            if (!m_file.NextLine()) return;
        }
    }

    void ReadTable()
    {
        // A header without a run name in this search is not a table of a run.
        if (!m_haveHeader || m_runName.empty() || m_file.Eof()) return;
        const int x = Line().GetNo(m_chart.FXColumn);
        const int y = Line().GetNo(m_chart.FYColumn);
        if (x == 0) return;
        m_file.SkipBlankLines();
        const std::string prefix = m_runName + "," + m_weather;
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
        c.FAxisTitle = c.FYColumn;
        m_bottom = c.FXColumn;
        const int n = static_cast<int>(c.FColumnNames.size());
        for (int i = 1; i <= n - m_unitOffset; ++i) {
            const int index = m_unitOffset + i - 1;
            if (index >= 0 && c.FColumnUnits[index].empty() && i <= 255)
                c.FColumnUnits[index] = Line().Words(static_cast<uint8_t>(i));
        }
        auto unitOf = [&](const std::string& name) {
            const int i = c.IndexOfName(name);
            return i < 0 ? std::string() : c.FColumnUnits[i];
        };
        if (const std::string u = unitOf(c.FYColumn); !u.empty()) c.FAxisTitle += " (" + u + ")";
        if (const std::string u = unitOf(c.FXColumn); !u.empty()) m_bottom += " (" + u + ")";
    }

    TPlotSeries& NewSeries(const std::string& title, bool bars)
    {
        TPlotSeries& s = m_out.emplace_back();
        s.Title = title + "(" + std::to_string(m_nr) + ")";
        s.Chart = m_nr;
        s.Bars = bars;
        s.Axis = m_chart.FYAxis;
        return s;
    }

    // The last line of a file without a final blank line still counts.
    void ReadSingle(int x, int y, const std::string& prefix)
    {
        const bool bars = m_chart.FYColumn == "wet" || m_chart.FYColumn == "dry";
        TPlotSeries& s = NewSeries(prefix, bars);
        while (Line().NoOfWords() > 0) {
            const std::string_view xw = Line().WordView(static_cast<uint8_t>(x));
            double v = 0;
            if (IsInteger(xw) && TryStrToFloat(Line().WordView(static_cast<uint8_t>(y)), v)) {
                s.Y.push_back(v);
                s.Labels.emplace_back(xw);
            }
            if (!m_file.NextLine()) break;
        }
    }

    void ReadComposite(const TCompositeColumn& c, int x, const std::string& prefix)
    {
        const std::size_t first = m_out.size();
        for (const char* suffix : c.Suffixes)
            NewSeries(prefix + suffix, false);
        while (Line().NoOfWords() > 0) {
            const std::string_view xw = Line().WordView(static_cast<uint8_t>(x));
            if (IsInteger(xw) && IsFloat(Line().WordView(static_cast<uint8_t>(c.Words[0])))) {
                // Every word converted before any is added, so the series stay of one length.
                double values[4];
                for (std::size_t k = 0; k < c.Words.size(); ++k)
                    values[k] = ToFloat(Line().WordView(static_cast<uint8_t>(c.Words[k])));
                for (std::size_t k = 0; k < c.Words.size(); ++k) {
                    m_out[first + k].Y.push_back(values[k]);
                    m_out[first + k].Labels.emplace_back(xw);
                }
            }
            if (!m_file.NextLine()) break;
        }
    }

    TChartInfo& m_chart;
    int m_nr;
    int m_unitOffset;
    std::string& m_bottom;
    std::vector<TPlotSeries>& m_out;
    TDxTextFile m_file;
    std::string m_runName;
    std::string m_weather;
    bool m_haveHeader = false;
};

}  // namespace

int TChartInfo::IndexOfName(const std::string& name) const
{
    for (std::size_t i = 0; i < FColumnNames.size(); ++i)
        if (FColumnNames[i] == name) return static_cast<int>(i);
    return -1;
}

int TChartInfo::IndexOfDesc(const std::string& desc) const
{
    for (std::size_t i = 0; i < FColumnDesc.size(); ++i)
        if (dx::UpperCase(FColumnDesc[i]) == dx::UpperCase(desc)) return static_cast<int>(i);
    return -1;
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
    if (!chart.FActive || chart.FFullName.empty()) return;
    TTableReader(chart, nr, unitOffset, bottomAxisTitle, out).Read();
}
