/*
 * Tests, conversions and helpers for text. Numbers are parsed by hand-checked grammar plus
 * std::from_chars, so the locale never changes the decimal separator. Number output goes through
 * std::to_chars, or through Format, which holds a plat::TCNumbers for the length of its vsnprintf
 * calls.
 */
#include "textio/StrUtils.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include "textio/Platform.h"

// Every byte of 32 or less counts as blank, so control characters do too. An empty view is blank.
bool IsBlank(std::string_view s)
{
    for (unsigned char c : s)
        if (c > 32) return false;
    return true;
}

// Uses the same set of blanks as IsBlank; an all-blank input gives an empty string.
std::string TrimBlanks(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) < 33) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) < 33) --e;
    return std::string(s.substr(b, e - b));
}

namespace {
// Blanks around a number are allowed, as the number conversions always did.
std::string_view StripBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// The grammar is checked first because from_chars alone would accept a partial prefix. The sign is
// read here, and from_chars starts after it. For example, "-1.5e3" sets negative, parses "1.5e3"
// to 1500 and returns -1500. ".5" and "5." pass; "e5" and "1e" do not.
bool TryStrToFloat(std::string_view s, double& value)
{
    s = StripBlanks(s);
    // Accept [sign] digits [. digits] [e [sign] digits] with at least one digit in the mantissa;
    // no hexadecimal, no infinity or NaN words.
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t numStart = i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    double v = 0;
    const auto r = std::from_chars(s.data() + numStart, s.data() + s.size(), v, std::chars_format::general);
    // "1e400" fails, while "1e-400" is taken as 0, because only a written negative exponent marks
    // underflow.
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow is a conversion error; underflow reads as zero.
        const bool negativeExponent = s.find("e-") != std::string_view::npos || s.find("E-") != std::string_view::npos;
        if (!negativeExponent) return false;
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

bool IsFloat(std::string_view s)
{
    double v;
    return TryStrToFloat(s, v);
}

double StrToFloatOrZero(std::string_view s)
{
    double v = 0;
    return TryStrToFloat(s, v) ? v : 0.0;
}

// from_chars rejects a leading '+', so it is dropped first. Values outside int give
// result_out_of_range and return false.
bool TryStrToInt(std::string_view s, int& value)
{
    s = StripBlanks(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || (s.front() == '-' && s.size() == 1)) return false;
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    value = v;
    return true;
}

bool IsInteger(std::string_view s)
{
    int v;
    return TryStrToInt(s, v);
}

int StrToIntOrZero(std::string_view s)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : 0;
}

int CompareFloat(double a, double b)
{
    if (std::fabs(a - b) < 1e-6) return 0;
    return a > b ? -1 : 1;
}

std::string StripQuotes(std::string_view s)
{
    std::string r(s);
    StripQuotesInPlace(r);
    return r;
}

void StripQuotesInPlace(std::string& s)
{
    // "'a'" becomes "a" and "''" becomes empty. A lone quote or text with unmatched quotes is left
    // as it is.
    if (IsBlank(s) || s.size() < 2) return;
    const char q = s.front();
    if ((q == '\'' || q == '"') && s.back() == q) s = s.substr(1, s.size() - 2);
}

TDxCharSet MakeCharSet(std::string_view chars)
{
    TDxCharSet set;
    for (unsigned char c : chars) set.set(c);
    return set;
}

std::string RemoveCharSet(std::string_view s, const TDxCharSet& chars)
{
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (!chars.test(static_cast<unsigned char>(c))) r += c;
    return r;
}

// Example: 100 characters with the last comma in the first 80 at index 50 give a piece of 51
// characters, then the remaining 49. Empty text still yields one empty line.
void SplitAtCommas(std::string_view text, std::vector<std::string>& lines)
{
    constexpr std::size_t Width = 80;
    lines.clear();
    while (text.size() > Width) {
        const std::size_t comma = text.substr(0, Width).find_last_of(',');
        // No comma to break at: cut after 80 characters so the loop always advances.
        const std::size_t cut = comma == std::string_view::npos ? Width : comma + 1;
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    lines.emplace_back(text);
}

std::string FormatFixed(double value, int decimals)
{
    char buf[64];
    // to_chars fails when 64 characters are too few, for example 1e300 in fixed notation, and then
    // Format builds the longer text.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return Format("%.*f", decimals, value);
    return std::string(buf, r.ptr);
}

std::string Format(const char* fmt, ...)
{
    plat::TCNumbers cNumbers;  // "." whatever the program's locale
    va_list ap;
    va_start(ap, fmt);
    char small[256];
    va_list ap2;
    // The first vsnprintf uses up ap, so the copy is what allows a second pass when the text needs
    // more than 256 bytes.
    va_copy(ap2, ap);
    const int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    std::string out;
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof small) {
        out.assign(small, static_cast<std::size_t>(n));
    } else if (n >= 0) {
        // The extra byte holds vsnprintf's terminating zero, and it is cut off afterwards.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap2);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(ap2);
    return out;
}
