/*
 * Turns the text of a "NAME = value" data file into a list of entries, and answers typed queries
 * on them with range checks. Parse walks the text line by line. It skips blank lines, lines
 * starting with "*" and "!" comments. Each NAME = value line becomes an entry, and a line starting
 * with a number extends the previous numeric or empty entry. The getters go through Need and Find,
 * and every failure goes through Fail, which throws EModelError naming the file and the line. Set
 * appends rerun entries, and Find searches from the end, so those entries shadow the file's own.
 */
#include "model/DataFile.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <system_error>

#include "model/ModelError.h"
#include "textio/Fd.h"
#include "textio/Paths.h"
#include "textio/RegularFile.h"
#include "textio/StrUtils.h"

namespace {

// A line of 0 or less leaves out the line part, as for a missing variable, which has no line.
std::string Where(const std::string& kind, const std::string& file, int line)
{
    std::string s = "in " + kind + " file " + file;
    if (line > 0) s += ", line " + std::to_string(line);
    return s;
}

// Cuts a "!" comment that is not inside quotes.
std::string_view CutComment(std::string_view s)
{
    // Holds the quote that is open, so a "!" between matching quotes stays in the value: in NAME =
    // 'a!b' ! note only " ! note" is cut. An unclosed quote keeps the rest of the line.
    char quote = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '!') {
            return s.substr(0, i);
        }
    }
    return s;
}

bool StartsNumber(std::string_view s)
{
    // A lone "-" or "." also counts, so such a line is taken as a table line and then fails as a
    // number list.
    return !s.empty() && (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '+' || s[0] == '.');
}

void FillNumbers(TDataEntry& e)
{
    e.Numbers.clear();
    // An empty or all-comma text parses without error but gives no numbers, so it is not numeric.
    // ParseNumberList appends, which is why Numbers is cleared first.
    e.Numeric = ParseNumberList(e.Text, e.Numbers) && !e.Numbers.empty();
    if (!e.Numeric) e.Numbers.clear();
}

}  // namespace

bool ParseNumberList(std::string_view text, std::vector<double>& out)
{
    std::size_t pos = 0;
    // Empty pieces are skipped, so "1,,2" gives two numbers and a trailing comma is accepted. The
    // out vector is appended to and keeps what it held before.
    while (pos <= text.size()) {
        const auto comma = text.find(',', pos);
        const std::string piece = TrimBlanks(text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
        if (!piece.empty()) {
            double v = 0;
            // An infinity or NaN that the conversion accepts is refused like text.
            if (!TryStrToFloat(piece, v) || !std::isfinite(v)) return false;
            out.push_back(v);
        }
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return true;
}

std::string UnquoteValue(std::string_view text)
{
    std::string s = TrimBlanks(text);
    // Only a matching pair is removed: 'abc" and a lone quote are kept as they are.
    if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    return s;
}

std::string ReadInputFile(const std::string& fileName, const std::string& kind, const std::string& hint)
{
    dx::TOpenFailure failure;
    int err = 0;
    TFd fd(dx::OpenRegularFile(dx::ResolveCase(fileName), failure, err));
    if (failure == dx::TOpenFailure::Missing) throw EModelError(kind + " file not found: " + fileName, {hint});
    if (failure == dx::TOpenFailure::NotRegular)
        throw EModelError(kind + " file " + fileName + " is not a regular file (a directory, a pipe or a device)",
                          {hint});
    // Any other open failure ends here with the error number that OpenRegularFile reported.
    if (fd.get() < 0) throw EModelError(kind + " file " + fileName + " cannot be opened: " + std::strerror(err));
    try {
        return dx::ReadAll(fd.get(), fileName);
    } catch (const std::system_error& e) {
        throw EModelError(kind + " file " + fileName + " cannot be read: " + e.code().message());
    }
}

TDataFile TDataFile::Load(const std::string& fileName, const std::string& kind)
{
    return Parse(ReadInputFile(fileName, kind, "Check the file name and the directory in DIRECT.INI."), fileName, kind);
}

TDataFile TDataFile::Parse(std::string_view text, const std::string& fileName, const std::string& kind)
{
    TDataFile f;
    f.m_fileName = fileName;
    f.m_kind = kind;
    int lineNo = 0;
    bool continuable = false;  // the previous entry may continue on a line starting with a number
    // The lineNo == 0 test runs the body once even for an empty text, which then gives a file with
    // no entries.
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        const auto nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // A CRLF line end leaves a '\r' before the '\n', and it is dropped here.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string trimmed = TrimBlanks(raw);
        if (trimmed.empty() || trimmed[0] == '*') {
            if (text.empty()) break;
            continue;
        }
        const std::string line = TrimBlanks(CutComment(trimmed));
        if (line.empty()) {
            if (text.empty()) break;
            continue;
        }
        const auto eq = line.find('=');
        // The continuation test comes before the '=' test, so while continuable holds, a line such
        // as "1 = 2" is appended and then fails as a table line.
        if (StartsNumber(line) && continuable) {
            TDataEntry& e = f.m_entries.back();
            // A comma is added unless the text already ends with one. "TAB = 0, 1" followed by
            // "10, 2" gives "0, 1, 10, 2".
            e.Text += (e.Text.empty() || e.Text.back() == ',') ? " " + line : ", " + line;
            FillNumbers(e);
            // Fail reports the entry's own line, and the message adds the line of the continuation
            // that failed.
            if (!e.Numeric) f.Fail(&e, e.Name, "a table line that is not a list of numbers (line " + std::to_string(lineNo) + ")");
        } else if (eq != std::string::npos && eq > 0) {
            TDataEntry e;
            e.Name = TrimBlanks(std::string_view(line).substr(0, eq));
            e.Text = UnquoteValue(std::string_view(line).substr(eq + 1));
            e.Line = lineNo;
            if (e.Name.find(' ') != std::string::npos)
                throw EModelError("unreadable line " + Where(kind, fileName, lineNo) + ": " + line,
                                  {"Expected NAME = value."});
            // A second value would silently win over the first: the file is ambiguous.
            for (const TDataEntry& earlier : f.m_entries)
                if (dx::SameText(earlier.Name, e.Name))
                    throw EModelError("in " + kind + " file " + fileName + ": variable " + e.Name + " is given twice, on line " +
                                          std::to_string(earlier.Line) + " and on line " + std::to_string(lineNo),
                                      {"line " + std::to_string(earlier.Line) + ": " + earlier.Name + " = " + earlier.Text,
                                       "line " + std::to_string(lineNo) + ": " + line, "Keep one of them."});
            FillNumbers(e);
            // Only a new entry sets this, and a continuation keeps it true. After a text value, a
            // line starting with a number is unreadable.
            continuable = e.Numeric || e.Text.empty();
            f.m_entries.push_back(std::move(e));
        } else {
            throw EModelError("unreadable line " + Where(kind, fileName, lineNo) + ": " + line,
                              {"Expected NAME = value, or a table line starting with a number."});
        }
        if (text.empty()) break;
    }
    return f;
}

// Parse refuses duplicate names, so only an entry added by Set can shadow an earlier one.
const TDataEntry* TDataFile::Find(std::string_view name) const
{
    // The last assignment wins, so a rerun value replaces the file's value.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (dx::SameText(it->Name, name)) return &*it;
    return nullptr;
}

void TDataFile::Fail(const TDataEntry* e, std::string_view name, const std::string& what) const
{
    std::string where = e && e->FromRerun ? "in rerun value of " + std::string(name) + " for " + m_kind + " file " + m_fileName
                                          : Where(m_kind, m_fileName, e ? e->Line : 0);
    throw EModelError(where + ": variable " + std::string(name) + " " + what);
}

const TDataEntry& TDataFile::Need(std::string_view name) const
{
    const TDataEntry* e = Find(name);
    // Fail never returns, so a null e is never dereferenced.
    if (!e) Fail(nullptr, name, "is missing");
    return *e;
}

double TDataFile::Real(std::string_view name, double min, double max) const
{
    const TDataEntry& e = Need(name);
    if (!e.Numeric || e.Numbers.size() != 1) Fail(&e, name, "is not a number: '" + e.Text + "'");
    const double v = e.Numbers[0];
    // The 1e-9 slack accepts a value such as 1.0000000001 against a maximum of 1.
    if (v < min - 1e-9 || v > max + 1e-9)
        Fail(&e, name, "= " + e.Text + " is outside its range " + FormatFixed(min, 2) + " to " + FormatFixed(max, 2));
    return v;
}

int TDataFile::Int(std::string_view name, int min, int max) const
{
    const TDataEntry& e = Need(name);
    // 3.0 passes and 3.5 fails. The range test is exact and comes before the cast, so the value
    // fits in an int.
    if (!e.Numeric || e.Numbers.size() != 1 || std::floor(e.Numbers[0]) != e.Numbers[0])
        Fail(&e, name, "is not a whole number: '" + e.Text + "'");
    const double v = e.Numbers[0];
    if (v < min || v > max)
        Fail(&e, name, "= " + e.Text + " is outside its range " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(v);
}

std::string TDataFile::Text(std::string_view name) const { return Need(name).Text; }

std::string TDataFile::TextOr(std::string_view name, const std::string& def) const
{
    const TDataEntry* e = Find(name);
    return e ? e->Text : def;
}

std::vector<double> TDataFile::Table(std::string_view name, double min, double max) const
{
    const TDataEntry& e = Need(name);
    // At least one x, y pair and an even count: "0, 1, 2" fails.
    if (!e.Numeric || e.Numbers.size() < 2 || e.Numbers.size() % 2 != 0)
        Fail(&e, name, "is not a table of x, y pairs");
    for (std::size_t i = 0; i < e.Numbers.size(); i += 2) {
        // The x values must rise strictly, and an equal x fails. The flat list is returned with
        // the x values in it.
        if (i >= 2 && e.Numbers[i] <= e.Numbers[i - 2])
            Fail(&e, name, "has x values that do not increase (" + FormatFixed(e.Numbers[i], 3) + ")");
        const double y = e.Numbers[i + 1];
        if (y < min - 1e-9 || y > max + 1e-9)
            Fail(&e, name, "has a value " + FormatFixed(y, 4) + " outside its range " + FormatFixed(min, 2) + " to " + FormatFixed(max, 2));
    }
    return e.Numbers;
}

void TDataFile::Set(std::string_view name, std::string_view value)
{
    TDataEntry e;
    e.Name = std::string(name);
    e.Text = UnquoteValue(value);
    e.FromRerun = true;
    FillNumbers(e);
    m_entries.push_back(std::move(e));
}
