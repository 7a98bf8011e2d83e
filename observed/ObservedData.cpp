/*
 * Parses an observed-data CSV text into TObservedData. TParser walks the text line by line: the
 * first line that is neither blank nor a "#" comment is the heading, which fixes the separator and
 * the kind of each column, and each later line is a row that adds one observation per value column
 * that is not missing. SD columns are tied to their variable in the heading, and their values are
 * attached to the row's observations after those exist. Every fault throws ESmError through Fail,
 * which names the file, the line and, when known, the column. IsoDateToYearDay reads DATE fields,
 * and ReadObservedFile and FindSessionObservedFile put file access around the parser.
 */
#include "observed/ObservedData.h"

#include <algorithm>
#include <utility>

#include "textio/DxErrors.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/RegularFile.h"
#include "textio/StrUtils.h"

namespace {

// Compared with the parsed number, not the text, so "-99.0" is missing as well.
constexpr double MissingValue = -99;

// Quoted records that the field opened with a quote; Number then allows a decimal comma even when
// commas separate the fields.
struct TField {
    std::string Text;
    bool Quoted = false;
};

// Only spaces and tabs are trimmed.
std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Splits one line at sep outside double quotes; "" inside quotes is one quote.
std::vector<TField> SplitFields(std::string_view line, char sep)
{
    std::vector<TField> fields;
    TField f;
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                f.Text += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                f.Text += c;
            }
        } else if (c == '"' && std::all_of(f.Text.begin(), f.Text.end(), [](char b) { return b == ' '; })) {
            f.Text.clear();
            f.Quoted = inQuotes = true;
        } else if (c == sep) {
            fields.push_back(std::move(f));
            f = TField{};
        } else {
            f.Text += c;
        }
    }
    // The last field is always pushed, so "a," gives two fields and an empty line gives one empty
    // field.
    fields.push_back(std::move(f));
    for (TField& x : fields) x.Text = std::string(TrimView(x.Text));
    return fields;
}

// The separator of the heading line: a semicolon or a tab wherever one stands outside quotes,
// a comma otherwise.
char DetectSeparator(std::string_view heading)
{
    // A semicolon wins at once, even after a tab: "YEAR\tDAY;WSO" gives ';'. Quote handling only
    // toggles, so separators inside quotes are ignored.
    bool inQuotes = false, tab = false;
    for (char c : heading) {
        if (c == '"') inQuotes = !inQuotes;
        if (inQuotes) continue;
        if (c == ';') return ';';
        tab = tab || c == '\t';
    }
    return tab ? '\t' : ',';
}

// Longer than three, so a column named just "_SD" is a value column, not an SD column.
bool EndsWithSD(const std::string& upper) { return upper.size() > 3 && upper.compare(upper.size() - 3, 3, "_SD") == 0; }

// Gregorian rule: 2000 is leap, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

enum class TColumnKind { Ignored, RunName, Year, Day, Date, Value, SD };

struct TColumn {
    TColumnKind Kind = TColumnKind::Ignored;
    std::string Name;
    // Stays -1 for every other kind.
    int Variable = -1;  // index into Variables for Value and SD columns
};

class TParser {
public:
    explicit TParser(std::string fileName) { m_data.FileName = std::move(fileName); }

    TObservedData Parse(std::string_view text)
    {
        // A UTF-8 byte-order mark is dropped so that it cannot become part of the first heading
        // name.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        std::size_t pos = 0;
        bool haveHeading = false;
        // The loop runs up to and including text.size(), so a last line without a newline is still
        // read. It stops at the break once that line is handled.
        while (pos <= text.size()) {
            const std::size_t end = std::min(text.find('\n', pos), text.size());
            std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            // Every physical line is counted, comments and blanks included, so messages point at
            // the line as an editor numbers it.
            ++m_line;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.find('\0') != std::string_view::npos) Fail(0, "the file holds binary data, not CSV text");
            const std::string_view trimmed = TrimView(line);
            // A "#" counts as a comment only as the first character after trimming.
            if (trimmed.empty() || trimmed.front() == '#') continue;
            if (!haveHeading) {
                Heading(line);
                haveHeading = true;
            } else {
                Row(line);
            }
            if (end == text.size()) break;
        }
        if (!haveHeading) Fail(0, "the file has no heading line (RUNNAM, YEAR, DAY or DATE, then output column names)");
        // m_data is moved out, so each TParser parses once.
        return std::move(m_data);
    }

private:
    [[noreturn]] void Fail(int column, const std::string& what) const
    {
        std::string where = m_data.FileName + ", line " + std::to_string(m_line);
        // Column 0 means the whole line. A name is added only for a column inside the heading, so
        // the extra-field fault in Row gets a number alone.
        if (column > 0) {
            where += ", column " + std::to_string(column);
            if (column <= static_cast<int>(m_columns.size()) && !m_columns[column - 1].Name.empty())
                where += " (" + m_columns[column - 1].Name + ")";
        }
        throw ESmError(where + ": " + what);
    }

    void Heading(std::string_view line)
    {
        // The heading's separator is used for every row.
        m_sep = DetectSeparator(line);
        const std::vector<TField> fields = SplitFields(line, m_sep);
        bool year = false, day = false, date = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            TColumn c;
            c.Name = fields[i].Text;
            // Each field gets a column entry, even an empty one, so column numbers match field
            // positions in rows.
            m_columns.push_back(c);
            const int col = static_cast<int>(i) + 1;
            // An empty name is allowed only when every name from it to the end is empty.
            // "YEAR,DAY,WSO,," gives two Ignored columns, while "YEAR,,WSO" fails at column 2.
            if (c.Name.empty()) {
                // A spreadsheet's trailing separators give empty headings over empty columns.
                if (i + 1 == fields.size() || std::all_of(fields.begin() + i, fields.end(),
                                                           [](const TField& f) { return f.Text.empty(); }))
                    continue;
                Fail(col, "the column has no name");
            }
            const std::string upper = dx::UpperCase(c.Name);
            // The case-insensitive check against all earlier names rejects "WSO" and "wso"
            // together.
            for (std::size_t j = 0; j < i; ++j)
                if (dx::SameText(m_columns[j].Name, c.Name)) Fail(col, "a second column named " + c.Name);
            // c is a copy, so the kind is set on the stored column.
            TColumn& mc = m_columns.back();
            if (upper == "RUNNAM") {
                mc.Kind = TColumnKind::RunName;
                m_data.HasRunNames = true;
            } else if (upper == "YEAR") {
                mc.Kind = TColumnKind::Year;
                year = true;
            } else if (upper == "DAY") {
                mc.Kind = TColumnKind::Day;
                day = true;
            } else if (upper == "DATE") {
                mc.Kind = TColumnKind::Date;
                date = true;
            } else if (EndsWithSD(upper)) {
                mc.Kind = TColumnKind::SD;
            } else {
                mc.Kind = TColumnKind::Value;
                mc.Variable = static_cast<int>(m_data.Variables.size());
                m_data.Variables.push_back(c.Name);
            }
        }
        // Each SD column belongs to the variable column of its name without "_SD".
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            TColumn& c = m_columns[i];
            if (c.Kind != TColumnKind::SD) continue;
            const std::string base = c.Name.substr(0, c.Name.size() - 3);
            for (std::size_t v = 0; v < m_data.Variables.size(); ++v)
                if (dx::SameText(m_data.Variables[v], base)) c.Variable = static_cast<int>(v);
            if (c.Variable < 0) Fail(static_cast<int>(i) + 1, "there is no column " + base + " for this standard deviation");
        }
        // YEAR without DAY is allowed and gives season values (day 0); DATE alone gives both.
        if (!year && !date) Fail(0, "the heading has neither a YEAR nor a DATE column");
        if (day && !year) Fail(0, "the heading has a DAY column but no YEAR column");
        if (m_data.Variables.empty())
            Fail(0, "the heading names no output column to compare (for example WSO, LAI or TWSO)");
    }

    // The number in a value field, or nullopt when it is missing (empty or -99).
    std::optional<double> Number(const TField& f, int col) const
    {
        if (f.Text.empty()) return std::nullopt;
        std::string t = f.Text;
        // A decimal comma is possible where the comma separates nothing: with semicolons or
        // tabs between the fields, or inside quotes.
        if ((m_sep != ',' || f.Quoted) && t.find(',') != std::string::npos) {
            if (t.find('.') != std::string::npos || std::count(t.begin(), t.end(), ',') > 1)
                Fail(col, "'" + f.Text + "' is not a number (write no thousands separators)");
            std::replace(t.begin(), t.end(), ',', '.');
        }
        double v = 0;
        if (!TryStrToFloat(t, v))
            Fail(col, "'" + f.Text + "' is not a number (leave the field empty or write -99 for a missing value)");
        if (v == MissingValue) return std::nullopt;
        return v;
    }

    int Integer(const TField& f, int col, int low, int high, const char* what) const
    {
        int v = 0;
        // The range is inclusive, and text that is not a whole number fails the same way as one
        // out of range.
        if (!TryStrToInt(f.Text, v) || v < low || v > high)
            Fail(col, "'" + f.Text + "' is not " + what + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
        return v;
    }

    void Row(std::string_view line)
    {
        std::vector<TField> fields = SplitFields(line, m_sep);
        // A spreadsheet's rows of separators alone are no observations.
        if (std::all_of(fields.begin(), fields.end(), [](const TField& f) { return f.Text.empty(); })) return;
        // Extra fields are tolerated only when all are empty; otherwise the fault points at the
        // first column beyond the heading.
        if (fields.size() > m_columns.size()) {
            const bool extraEmpty = std::all_of(fields.begin() + static_cast<std::ptrdiff_t>(m_columns.size()),
                                                fields.end(), [](const TField& f) { return f.Text.empty(); });
            if (!extraEmpty)
                Fail(static_cast<int>(m_columns.size()) + 1,
                     "the row has " + std::to_string(fields.size()) + " fields, the heading " +
                         std::to_string(m_columns.size()) + std::string(m_sep == ';' ? "" : " (a decimal comma needs ';' between the fields)"));
        }
        // Short rows are padded with empty fields, which count as missing, and the empty extras
        // are dropped.
        fields.resize(m_columns.size());
        std::string run;
        int year = 0, day = 0, dateYear = 0, dateDay = 0;
        bool hasDate = false;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const int col = static_cast<int>(i) + 1;
            const TField& f = fields[i];
            switch (m_columns[i].Kind) {
            // An empty run name makes the observation hold for every run.
            case TColumnKind::RunName: run = f.Text; break;
            case TColumnKind::Year:
                if (!f.Text.empty()) year = Integer(f, col, 1, 9999, "a year");
                break;
            case TColumnKind::Day:
                // A DAY left empty or "-99" keeps day 0, so the row becomes a season value.
                if (!f.Text.empty() && f.Text != "-99") day = Integer(f, col, 1, 366, "a day of the year");
                break;
            case TColumnKind::Date:
                if (!f.Text.empty()) {
                    const auto yd = IsoDateToYearDay(f.Text);
                    if (!yd) Fail(col, "'" + f.Text + "' is not a date written as YYYY-MM-DD");
                    std::tie(dateYear, dateDay) = *yd;
                    hasDate = true;
                }
                break;
            default: break;
            }
        }
        // DATE overrides YEAR and DAY but must agree with them where they are given. YEAR 2001
        // with DATE 2001-05-03 gives day 123.
        if (hasDate) {
            if (year != 0 && year != dateYear) Fail(0, "the YEAR and the DATE of the row differ");
            if (day != 0 && day != dateDay) Fail(0, "the DAY and the DATE of the row differ");
            year = dateYear;
            day = dateDay;
        }
        // Year 0 means neither YEAR nor DATE gave one, since Integer accepts only 1 and above.
        if (year == 0) Fail(0, "the row gives no year (YEAR or DATE)");
        if (day == 366 && !IsLeap(year)) Fail(0, std::to_string(year) + " has no day 366");
        // The index of this row's first point, so the SD pass touches only this row's
        // observations.
        const std::size_t first = m_data.Points.size();
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const TColumn& c = m_columns[i];
            if (c.Kind != TColumnKind::Value) continue;
            if (const auto v = Number(fields[i], static_cast<int>(i) + 1))
                m_data.Points.push_back({c.Name, run, year, day, *v, std::nullopt, m_line});
        }
        // SDs are handled after the values. An SD whose value is missing has no point to attach to
        // and is dropped.
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const TColumn& c = m_columns[i];
            if (c.Kind != TColumnKind::SD) continue;
            const auto sd = Number(fields[i], static_cast<int>(i) + 1);
            if (!sd) continue;
            if (*sd < 0) Fail(static_cast<int>(i) + 1, "a standard deviation cannot be negative");
            const std::string& var = m_data.Variables[static_cast<std::size_t>(c.Variable)];
            // Points carry the heading name, which is the same string as the Variables entry, so
            // an exact comparison is enough.
            for (std::size_t p = first; p < m_data.Points.size(); ++p)
                if (m_data.Points[p].Variable == var) m_data.Points[p].SD = sd;
        }
    }

    TObservedData m_data;
    std::vector<TColumn> m_columns;
    char m_sep = ',';
    int m_line = 0;
};

}  // namespace

std::optional<std::pair<int, int>> IsoDateToYearDay(std::string_view text)
{
    // Exactly ten characters with dashes at positions 4 and 7.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (!TryStrToInt(text.substr(0, 4), y) || !TryStrToInt(text.substr(5, 2), m) || !TryStrToInt(text.substr(8, 2), d))
        return std::nullopt;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1) return std::nullopt;
    // February gets 29 days in leap years.
    const int inMonth = days[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
    if (d > inMonth) return std::nullopt;
    int doy = d;
    // Adds the lengths of the earlier months. 2001-05-03 gives 31+28+31+30+3 = 123, and 2000-03-01
    // gives 31+29+1 = 61.
    for (int i = 0; i < m - 1; ++i) doy += days[i] + (i == 1 && IsLeap(y) ? 1 : 0);
    return std::make_pair(y, doy);
}

TObservedData ParseObserved(std::string_view text, const std::string& fileName)
{
    return TParser(fileName).Parse(text);
}

TObservedData ReadObservedFile(const std::string& fileName)
{
    std::string text;
    // Read errors get an "Observed data: " prefix. Parse errors pass through unchanged and already
    // carry the file name from Fail.
    try {
        text = dx::ReadRegularFile(fileName);
    } catch (const std::exception& e) {
        throw ESmError("Observed data: " + std::string(e.what()));
    }
    return ParseObserved(text, fileName);
}

std::string FindSessionObservedFile(const std::string& folder, const std::string& session)
{
    // Session "RICE" looks for "RICEobs.csv" in folder, with the case resolved through
    // dx::ResolveCase. The result is empty when no file exists.
    const std::filesystem::path p =
        dx::ResolveCase(plat::PathOf(dx::WithTrailingSeparator(folder) + session + "obs.csv"));
    return dx::FileExists(p) ? plat::PathText(p) : std::string();
}
