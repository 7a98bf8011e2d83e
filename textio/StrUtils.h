#pragma once
// Number tests and conversions ("." as decimal separator whatever the locale) and string helpers.
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

bool IsBlank(std::string_view s);
std::string TrimBlanks(std::string_view s);

bool IsFloat(std::string_view s);
double StrToFloatOrZero(std::string_view s);
bool IsInteger(std::string_view s);
int StrToIntOrZero(std::string_view s);
// Parses like IsFloat/IsInteger; false leaves value untouched.
bool TryStrToFloat(std::string_view s, double& value);
bool TryStrToInt(std::string_view s, int& value);

// 0 when |a - b| < 1e-6; otherwise -1 when a > b and 1 when a < b.
int CompareFloat(double a, double b);

std::string StripQuotes(std::string_view s);
void StripQuotesInPlace(std::string& s);

using TDxCharSet = std::bitset<256>;
TDxCharSet MakeCharSet(std::string_view chars);
std::string RemoveCharSet(std::string_view s, const TDxCharSet& chars);

// Cuts text into pieces of at most 80 characters, each ending at a comma where there is one.
void SplitAtCommas(std::string_view text, std::vector<std::string>& lines);

// "%.<decimals>f" with "." whatever the locale.
std::string FormatFixed(double value, int decimals);
// printf-style formatting, always with the "C" number format ("." as decimal separator).
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
