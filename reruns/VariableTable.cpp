/*
 * Loads the program-wide VariableTable from a comma-separated file and answers lookups on it.
 * LoadFromFile opens the path only as a regular file, DecodeTextBytes turns a marked UTF-16 text
 * into UTF-8, and LoadFromText drops the header line and appends one TRerunVar per remaining
 * non-blank line in file order. Lookups compare names without regard to case and take the first
 * match, so a later entry with the same name is kept but never found. The free functions wrap
 * loading, clearing, bound lookups and rounding of bounds.
 */
#include "reruns/VariableTable.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "textio/Dialogs.h"
#include "textio/Fd.h"
#include "textio/Paths.h"
#include "textio/RegularFile.h"
#include "textio/StrUtils.h"

TVariableTable VariableTable;

namespace {
// Field order in a line: name, minimum, maximum, type code, file group, meaning; fields beyond the
// sixth are ignored.
constexpr int FieldCount = 6;

// Encodes one code point as 1 to 4 bytes; e.g. U+00E9 gives 0xC3 (0xC0 | 0xE9 >> 6) and 0xA9 (0x80
// | 0x29).
void AppendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    const std::size_t n = bytes.size() / 2;  // an odd last byte is no character
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    constexpr unsigned Replacement = 0xFFFD;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned u = static_cast<unsigned>(unit(i));
        // A high surrogate followed by a low one forms one code point; e.g. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
            const unsigned low = static_cast<unsigned>(unit(i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate without its partner becomes U+FFFD rather than an invalid UTF-8 sequence.
        AppendUtf8(out, (u >= 0xD800 && u < 0xE000) ? Replacement : u);
    }
    return out;
}

// The lines of a text: LF, CR LF and a lone CR each end a line; no empty line after the last break.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    // E.g. "a\r\nb\rc\n" gives "a", "b", "c" and "a\n\nb" gives "a", "", "b". The views point into
    // text, which must outlive them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Every comma ends a field; a final comma opens no further field.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    // No quoting: a comma always splits, so "A,,B," gives "A", "", "B" and an empty line gives no
    // fields.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            if (start < line.size()) fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

TRerunVar MakeVar(const std::vector<std::string_view>& fields)
{
    // A short line throws here; LoadFromText reports it with its line number.
    if (fields.size() < FieldCount)
        throw std::invalid_argument(std::to_string(FieldCount) + " fields expected, " + std::to_string(fields.size()) +
                                    " found");
    TRerunVar var;
    var.SetDescription(fields[0]);
    // A bound that is not a number reads as 0 rather than failing the line.
    var.SetMin(StrToFloatOrZero(fields[1]));
    var.SetMax(StrToFloatOrZero(fields[2]));
    var.SetVarType(fields[3]);
    var.SetFileType(fields[4]);
    var.SetMeaning(fields[5]);
    return var;
}
}  // namespace

std::string DecodeTextBytes(std::string_view bytes)
{
    // The three-byte UTF-8 mark is tested before the two-byte UTF-16 marks.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return Utf16ToUtf8(bytes.substr(2), false);
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return Utf16ToUtf8(bytes.substr(2), true);
    return std::string(bytes);
}

int TVariableTable::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (dx::SameText(m_entries[i].Key, name)) return static_cast<int>(i);
    return -1;
}

const TRerunVar* TVariableTable::Find(std::string_view name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &m_entries[static_cast<std::size_t>(i)].Var;
}

void TVariableTable::LoadFromText(std::string_view text)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    // Index 0, the header, is skipped. Entries are appended to what the table holds, and those
    // added before a bad line stay.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // A line of blanks only, like an empty one, describes no variable.
        if (IsBlank(lines[i])) continue;
        try {
            Add(MakeVar(SplitFields(lines[i])));
        } catch (const std::exception& e) {
            throw std::runtime_error(Format("error in csv-file line %d: %s ", static_cast<int>(i + 1), e.what()));
        }
    }
}

void TVariableTable::LoadFromFile(const std::string& fileName)
{
    const std::filesystem::path path = dx::ResolveCase(fileName);
    std::error_code ec;
    // The directory test comes first so that case reports EISDIR; an error from the test itself
    // counts as not a directory.
    if (std::filesystem::is_directory(path, ec)) throw std::system_error(EISDIR, std::generic_category(), fileName);
    // A FIFO or a device in its place would hang the start-up.
    dx::TOpenFailure failure = dx::TOpenFailure::None;
    int err = 0;
    const TFd fd(dx::OpenRegularFile(path, failure, err));
    if (fd.get() < 0) {
        if (failure == dx::TOpenFailure::NotRegular)
            throw std::system_error(EINVAL, std::generic_category(), dx::NotRegularFileMessage(fileName));
        // ENOENT stands in when the open gives no error number.
        throw std::system_error(err ? err : ENOENT, std::generic_category(), fileName);
    }
    LoadFromText(DecodeTextBytes(dx::ReadAll(fd.get(), fileName)));
}

bool LoadVariableTable() { return LoadVariableTable(VariableTableFileName); }

bool LoadVariableTable(const std::string& fileName)
{
    // The destructor runs on return and on a throw, so the cursor is reset either way.
    struct TNormalCursorAfter {
        ~TNormalCursorAfter() { SetNormalCursor(); }
    } normalCursor;
    // Cleared before loading, so a failed load leaves an empty or partial table, never the
    // previous one.
    VariableTable.Clear();
    VariableTable.LoadFromFile(fileName);
    return true;
}

void FreeVariableTable() { VariableTable.Clear(); }

double GetVarMin(std::string_view name)
{
    if (const TRerunVar* var = VariableTable.Find(name)) return var->Min();
    // Only the minimum tells the user; GetVarMax returns 0 silently.
    ShowInfo("not found: " + std::string(name));
    return 0;
}

double GetVarMax(std::string_view name)
{
    const TRerunVar* var = VariableTable.Find(name);
    return var ? var->Max() : 0;
}

int RoundBound(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    const double lower = std::floor(value);
    const double diff = value - lower;
    double r = lower;
    // Halves go to the even neighbour: 2.5 (floor 2, even) gives 2, 3.5 (floor 3, odd) gives 4,
    // -2.5 (floor -3, odd) gives -2. NaN gives 0 and infinities hit the limits above.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0)) r = lower + 1;
    return static_cast<int>(r);
}
