/*
 * Checks, normalises and quotes the value of a TRerunVar by the first character of its type code.
 * The setters cut the description and codes to fixed lengths. Valid checks a text value's length,
 * a number against FMin..FMax, or each number pair of a comma-separated list against two ranges.
 * FormatValue rewrites numbers in one form, and GetFormatValue gives the text as written out.
 */
#include "reruns/RerunVar.h"

#include <stdexcept>

#include "textio/DxLine.h"
#include "textio/StrUtils.h"

namespace {
std::string Cut(std::string_view value, std::size_t length) { return std::string(value.substr(0, length)); }

// Past the end it gives '\0', so an empty type falls to each switch's default.
char TypeChar(const std::string& type, std::size_t i) { return i < type.size() ? type[i] : '\0'; }

// The range of the first number of each pair of a table, by the second character of its type.
void XRange(char code, double& lo, double& hi)
{
    // Any code other than 'D', 'P' or 'T' gives the range 0 to 0.
    switch (code) {
        case 'D':
            lo = 0;
            hi = 3.0;
            break;
        case 'P':
            lo = 0;
            hi = 4.2;
            break;
        case 'T':
            lo = -10;
            hi = 50;
            break;
        default:
            lo = 0;
            hi = 0;
            break;
    }
}

bool Outside(double v, double lo, double hi) { return CompareFloat(v, lo) == 1 || CompareFloat(v, hi) == -1; }
}  // namespace

void TRerunVar::SetDescription(std::string_view value) { FDescription = Cut(value, NameLength); }
void TRerunVar::SetVarType(std::string_view value) { FVarType = Cut(value, CodeLength); }
void TRerunVar::SetFileType(std::string_view value) { FFileType = Cut(value, CodeLength); }

bool TRerunVar::Valid() const
{
    if (IsEmpty()) return false;
    switch (TypeChar(FVarType, 0)) {
        case 'C':
            // A value for "RUNNAM" may have at most 6 characters; any other 'C' value may have 12.
            return FValue.size() <= (FDescription == "RUNNAM" ? 6u : 12u);
        case 'I': {
            int v = 0;
            // A value that does not parse is invalid; both bounds are inclusive.
            return TryStrToInt(FValue, v) && FMin <= v && v <= FMax;
        }
        case 'R': {
            double v = 0;
            return TryStrToFloat(FValue, v) && FMin <= v && v <= FMax;
        }
        case 'S':
            return ValidSet();
        default:
            // Types other than 'C', 'I', 'R' and 'S' are not checked.
            return true;
    }
}

bool TRerunVar::ValidSet() const
{
    TDxLine line;
    line.SetWordSep(",");
    line.SetStr(FValue);
    const int pieces = line.NoOfWords();
    // Fewer than two pieces make no pair, so there is nothing to check.
    if (pieces < 2) return true;
    double xLo = 0, xHi = 0;
    XRange(TypeChar(FVarType, 1), xLo, xHi);
    // Words 1 and 2 form the first pair, then 3 and 4, and so on; with 5 pieces the fifth goes
    // unchecked.
    for (int k = 1; k <= pieces / 2; ++k) {
        const double x = StrToFloatOrZero(line.WordView(static_cast<uint8_t>(2 * k - 1)));
        const double y = StrToFloatOrZero(line.WordView(static_cast<uint8_t>(2 * k)));
        if (Outside(x, xLo, xHi) || Outside(y, FMin, FMax)) return false;
    }
    return true;
}

void TRerunVar::FormatValue()
{
    switch (TypeChar(FVarType, 0)) {
        case 'I': {
            int v = 0;
            // A non-integer value throws rather than being kept.
            if (!TryStrToInt(FValue, v)) throw std::invalid_argument("'" + FValue + "' is not a valid integer value");
            // The value is written back from the parsed number.
            FValue = std::to_string(v);
            break;
        }
        case 'R': {
            int v = 0;
            // An integer given for a real gets one decimal ("3" becomes "3.0"); any other text is
            // left as it is.
            if (TryStrToInt(FValue, v)) FValue = FormatFixed(v, 1);
            break;
        }
        default:
            break;
    }
}

std::string TRerunVar::GetFormatValue() const
{
    switch (TypeChar(FVarType, 0)) {
        case 'C':
            // Text values are quoted; types other than 'C', 'I' and 'R' give an empty string.
            return "'" + FValue + "'";
        case 'I':
        case 'R':
            return FValue;
        default:
            return {};
    }
}
