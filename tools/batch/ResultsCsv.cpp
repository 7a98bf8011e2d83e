#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ResultsCommand.h"
#include "output/DetailedOutput.h"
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

// A row with no control character, no byte past ASCII, no comma and no quote: its words are
// fields as they are.
bool PlainRow(std::string_view text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x80 || c == ',' || c == '"') return false;
    }
    return true;
}

template <class TRun>
void WriteTable(const TObjectList<TRun>& list, const std::vector<std::string>& names, std::ostream& os)
{
    int columns = 0;
    TRowTable::TWords words;
    for (const auto& run : list)
        for (std::size_t i = 0; i < run.Object.Days.size(); ++i)
            columns = std::max(columns, run.Object.Days.Words(i, words));
    os << "RunName,RunYear,RainYear";
    for (int k = 1; k <= columns; ++k)
        os << ',' << (k <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(k - 1)] : "C" + std::to_string(k));
    os << "\r\n";
    // Rows are made in a buffer and written about a megabyte at a time.
    constexpr std::size_t Chunk = 1 << 20;
    std::string rows;
    rows.reserve(Chunk + Chunk / 4);
    for (const auto& run : list) {
        const THeader& h = run.Object.Header;
        std::string prefix;
        AppendField(prefix, h.Whole(&THeader::RunName));
        prefix += ',';
        AppendField(prefix, h.Whole(&THeader::RunYear));
        prefix += ',';
        AppendField(prefix, h.Whole(&THeader::RainYear));
        const TRowTable& days = run.Object.Days;
        for (std::size_t i = 0; i < days.size(); ++i) {
            rows += prefix;
            const int n = days.Words(i, words);
            const bool plain = PlainRow(days.Text(i));
            for (int k = 1; k <= columns; ++k) {
                rows += ',';
                if (k > n) continue;
                const std::string_view word = words[static_cast<std::size_t>(k)];
                // The word whole, as the file has it: the reader's value without its padding,
                // and never cut to the 16 characters the windows show.
                if (plain)
                    rows += word;
                else
                    AppendField(rows, TrimBlanks(word));
            }
            rows += "\r\n";
        }
        if (rows.size() >= Chunk) {
            os.write(rows.data(), static_cast<std::streamsize>(rows.size()));
            rows.clear();
        }
    }
    os.write(rows.data(), static_cast<std::streamsize>(rows.size()));
}

}  // namespace

void WriteDayTablesCsv(const TDetailedOutput& out, std::ostream& os)
{
    WriteTable(out.Data.PotentialList, PotentialColumns, os);
    os << "\r\n";
    WriteTable(out.Data.WaterList, out.Data.HasGroundwater ? WaterColumnsGroundwater : WaterColumnsFree, os);
}
