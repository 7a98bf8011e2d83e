// The output rows' own formatting must write exactly what printf writes: the same digits, the
// same rounding of ties, the same padding; only a value that rounds to zero loses its sign.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "model/FixedFormat.h"

namespace {

// printf's text, with the sign of a number whose digits are all zero taken off before padding.
std::string Printf(double v, int width, int decimals)
{
    char buf[512];
    // A negative NaN as glibc prints it ("-nan"), which the output keeps on every system.
    if (std::isnan(v)) {
        std::snprintf(buf, sizeof buf, "%*s", width, std::signbit(v) ? "-nan" : "nan");
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    if (s.size() < static_cast<std::size_t>(width)) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string Ours(double v, int width, int decimals)
{
    std::string s;
    AppendFixed(s, v, width, decimals);
    return s;
}

}  // namespace

// Ties that are exact in binary round half to even as glibc does; values just beside a tie,
// negative values that round to zero, negative zero, huge values and non-numbers.
TEST(FixedFormat, EdgeValuesAsPrintf)
{
    const double values[] = {0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -2.5, 0.125, 0.375, -0.125, 0.25, 0.75, 1.005, 2.675,
                             0.045, -0.04, -0.004, -0.0004, 1e-320, -1e-320, 5e-324, 999.95, 4503599627370495.5, 4503599627370496.0, 9007199254740991.0,
                             9007199254740992.0, 123456789012345.678, -0.0000005, 0.0000015, 0.0000025, 9999.5, 99999.5, 1234567.25,
                             std::nextafter(0.5, 0.0), std::nextafter(0.5, 1.0), std::nextafter(2.5, 3.0), 1e22, -1e300,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (double v : values)
        for (int decimals : {0, 1, 2, 3, 6, 7})
            for (int width : {0, 5, 7, 8})
                EXPECT_EQ(Ours(v, width, decimals), Printf(v, width, decimals)) << v << " %" << width << "." << decimals << "f";
}

// Values of the size that the day tables hold, at random, and the ties of every decimal place.
TEST(FixedFormat, RandomValuesAsPrintf)
{
    std::mt19937_64 gen(20261213);
    std::uniform_real_distribution<double> mag(-8.0, 17.0);
    for (int k = 0; k < 300000; ++k) {
        const double v = std::pow(10.0, mag(gen)) * (gen() & 1 ? -1 : 1);
        const int decimals = static_cast<int>(gen() % 8);
        ASSERT_EQ(Ours(v, 7, decimals), Printf(v, 7, decimals)) << v;
    }
    for (int k = -20000; k <= 20000; ++k)
        for (int decimals : {0, 1, 2, 3, 6}) {
            const double v = (k + 0.5) / std::pow(10.0, decimals);
            ASSERT_EQ(Ours(v, 6, decimals), Printf(v, 6, decimals)) << v;
        }
}

// The same output on every platform: a checksum that cancels to -1e-15 here and +1e-15 there
// prints alike. Only the sign of a rounded zero goes; a negative value that shows a digit keeps it.
TEST(FixedFormat, ARoundedZeroHasNoSign)
{
    const struct {
        double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {-0.0, 0, 0, "0"},
        {-0.0, 6, 3, " 0.000"},
        {-1e-15, 9, 3, "    0.000"},
        {-0.04, 0, 1, "0.0"},
        {-0.05, 0, 1, "-0.1"},  // just above 0.05 in binary
        {-0.0004, 0, 3, "0.000"},
        {-0.0005, 0, 3, "-0.001"},
        {-0.4, 3, 0, "  0"},
        {-0.6, 3, 0, " -1"},
        {-1e-320, 0, 6, "0.000000"},
        {-4e-9, 0, 8, "0.00000000"},  // beyond six decimals, by the general way
        {-6e-9, 0, 8, "-0.00000001"},
        {-0.002, 0, 2, "0.00"},
    };
    for (const auto& c : cases) {
        std::string s;
        AppendFixed(s, c.value, c.width, c.decimals);
        EXPECT_EQ(s, c.text) << c.value << " %" << c.width << "." << c.decimals << "f";
    }
    std::string line;
    AppendFormatLine(line, "%-7.2f|%.500f", -0.001, -0.0);
    EXPECT_EQ(line, "0.00   |0." + std::string(500, '0') + "\r\n");
}

TEST(FixedFormat, IntegersAndText)
{
    for (long long v : {0LL, 7LL, -7LL, 99999LL, -99LL, 123456789LL, std::numeric_limits<long long>::min()}) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%5lld", v);
        std::string s;
        AppendInt(s, v, 5);
        EXPECT_EQ(s, buf);
    }
    std::string line;
    AppendFormatLine(line, "%4d %-8s|%3s %6.2f%% %s|%-4d|%-6.1f|", 2001, "BARLEY", "-->", -0.014, std::string("x"), 7, 2.25);
    char expected[128];
    std::snprintf(expected, sizeof expected, "%4d %-8s|%3s %6.2f%% %s|%-4d|%-6.1f|\r\n", 2001, "BARLEY", "-->", -0.014, "x", 7,
                  2.25);
    EXPECT_EQ(line, expected);
}

// A conversion that does not fit its argument is the caller's fault, not silent wrong text.
TEST(FixedFormat, MismatchedArgumentsAreRefused)
{
    std::string s;
    EXPECT_THROW(AppendFormat(s, "%5d", 1.5), std::logic_error);
    EXPECT_THROW(AppendFormat(s, "%5.1f", 3), std::logic_error);
    EXPECT_THROW(AppendFormat(s, "%5.1f %5.1f", 1.0), std::logic_error);
    EXPECT_THROW(AppendFormat(s, "%5.1f", 1.0, 2.0), std::logic_error);
    EXPECT_THROW(AppendFormat(s, "%5x", 1), std::logic_error);
}

// A format parsed once writes what the same format writes through AppendFormatLine: plain
// text before, between and after the conversions, "%%", left alignment, widths narrower than
// the number, no width.
TEST(FixedFormat, LineFormatAsFormatLine)
{
    struct TCase {
        const char* Fmt;
        double Real;
        int Whole;
        const char* Text;
    };
    const TCase cases[] = {
        {"%5d %5.2f %-8s", -0.004, 2001, "BARLEY"},
        {"a%%b %3d|%-6.1f|%s%%", 12345.25, -7, ""},
        {"%d%f%s", 1e300, 0, "x"},
        {"  %1d %0.0f %-1s  end", -2.5, 123456, "WHEAT  "},
    };
    for (const TCase& c : cases) {
        std::string expected, ours;
        AppendFormatLine(expected, c.Fmt, c.Whole, c.Real, c.Text);
        const TLineFormat format(c.Fmt);
        format.AppendLine(ours, c.Whole, c.Real, c.Text);
        format.AppendLine(ours, c.Whole + 1, -c.Real, c.Text);
        AppendFormatLine(expected, c.Fmt, c.Whole + 1, -c.Real, c.Text);
        EXPECT_EQ(ours, expected) << c.Fmt;
    }
    std::string s;
    EXPECT_THROW(TLineFormat("%5x"), std::logic_error);
    EXPECT_THROW(TLineFormat("%5d%"), std::logic_error);
    EXPECT_THROW(TLineFormat("%5d").AppendLine(s, 1.5), std::logic_error);
    EXPECT_THROW(TLineFormat("%5d %5d").AppendLine(s, 1), std::logic_error);
    EXPECT_THROW(TLineFormat("%5d").AppendLine(s, 1, 2), std::logic_error);
    EXPECT_TRUE(s.empty());
}
