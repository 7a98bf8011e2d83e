#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ResultsCommand.h"
#include "output/DetailedOutput.h"
#include "output/OutputWords.h"
#include "textio/StrUtils.h"

namespace {

// Column names of the model's day tables, in file order.
const std::vector<std::string> PotentialColumns = {"YEAR", "DAY", "IDSEM", "DVS", "TSUM", "WLV", "WST",
                                                   "WSO", "TAGP", "LAI", "TRA", "GASS", "MRES", "DMI"};
const std::vector<std::string> WaterColumnsGroundwater = {"YEAR", "DAY", "WLV", "WST", "WSO",  "LAI", "RD", "RAIN",
                                                          "TRA",  "EVAP", "SM", "SS",  "ZT", "wet", "dry"};
const std::vector<std::string> WaterColumnsFree = {"YEAR", "DAY",   "WLV",   "WST",  "WSO", "TAGP", "LAI", "RD",
                                                   "SM",   "RESRV", "AVAIL", "RAIN", "TRA", "EVA",  "wet", "dry"};

void AppendField(std::string& to, std::string_view s)
{
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
        to += s;
        return;
    }
    to += '"';
    for (const char c : s) {
        if (c == '"') to += '"';
        to += c;
    }
    to += '"';
}

template <class TRun>
void WriteTable(const TObjectList<TRun>& list, const std::vector<std::string>& names, std::ostream& os)
{
    int columns = 0;
    TDayTable::TWords words;
    for (const auto& run : list)
        for (std::size_t i = 0; i < run.Object.Days.size(); ++i)
            columns = std::max(columns, run.Object.Days.Words(i, words));
    os << "RunName,RunYear,RainYear";
    for (int k = 1; k <= columns; ++k)
        os << ',' << (k <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(k - 1)] : "C" + std::to_string(k));
    os << "\r\n";
    // One run's rows are made in a buffer and written at once.
    std::string rows;
    for (const auto& run : list) {
        const THeader& h = run.Object.Header;
        std::string prefix;
        AppendField(prefix, h.RunName.view());
        prefix += ',';
        AppendField(prefix, h.RunYear.view());
        prefix += ',';
        AppendField(prefix, h.RainYear.view());
        rows.clear();
        const TDayTable& days = run.Object.Days;
        for (std::size_t i = 0; i < days.size(); ++i) {
            rows += prefix;
            const int n = days.Words(i, words);
            for (int k = 1; k <= columns; ++k) {
                rows += ',';
                // The value as the reader hands it out (padded, cut to 16), without the padding.
                if (k <= n) AppendField(rows, TrimBlanks(smout::PadValue(words[static_cast<std::size_t>(k)]).view()));
            }
            rows += "\r\n";
        }
        os.write(rows.data(), static_cast<std::streamsize>(rows.size()));
    }
}

}  // namespace

void WriteDayTablesCsv(const TDetailedOutput& out, std::ostream& os)
{
    WriteTable(out.Data.PotentialList, PotentialColumns, os);
    os << "\r\n";
    WriteTable(out.Data.WaterList, out.Data.HasGroundwater ? WaterColumnsGroundwater : WaterColumnsFree, os);
}
