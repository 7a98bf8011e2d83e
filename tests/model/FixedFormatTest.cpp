// The output rows' own formatting must write exactly what printf writes: the same digits, the
// same rounding of ties, the same sign of a value that rounds to zero, the same padding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "model/FixedFormat.h"

namespace {

std::string Printf(double v, int width, int decimals)
{
    char buf[512];
    // A negative NaN as glibc prints it ("-nan"), which the output keeps on every system.
    if (std::isnan(v)) std::snprintf(buf, sizeof buf, "%*s", width, std::signbit(v) ? "-nan" : "nan");
    else std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
    return buf;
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
    AppendFormatLine(line, "%4d %-8s|%3s %6.2f%% %s|%-4d|%-6.1f|", 2001, "BARLEY", "-->", -0.004, std::string("x"), 7, 2.25);
    char expected[128];
    std::snprintf(expected, sizeof expected, "%4d %-8s|%3s %6.2f%% %s|%-4d|%-6.1f|\r\n", 2001, "BARLEY", "-->", -0.004, "x", 7,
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
