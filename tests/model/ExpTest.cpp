// The canopy's exp must give the bits of std::exp: the model's output is compared byte for
// byte between builds, and one unit in the last place can change a written digit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/Exp.h"

namespace {

std::uint64_t Bits(double v)
{
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

}  // namespace

TEST(ExpNoErrno, SameBitsAsTheStandardExp)
{
    // Arguments of every size the canopy and the soil cover meet (down to -50 and a little
    // above 0), on an uneven grid so that the last bits of the arguments vary, and the edges.
    int checked = 0, differ = 0;
    for (double x = -60.0; x < 5.0; x += 0.000731) {
        ++checked;
        if (Bits(ExpNoErrno(x)) != Bits(std::exp(x))) ++differ;
    }
    for (double x : {0.0, -0.0, -1e-300, 1e-300, -745.2, -708.0, 709.0, -1e-9, 1e-9, 0.5, -0.5}) {
        ++checked;
        EXPECT_EQ(Bits(ExpNoErrno(x)), Bits(std::exp(x))) << x;
    }
    EXPECT_EQ(differ, 0) << "of " << checked;
    EXPECT_GT(checked, 80000);
}

// Remembered powers are those of the arguments asked for: the same exponent with another base,
// and exponents that differ in their last bit only or in sign, give their own values.
TEST(PowMemo, SameBitsAsTheStandardPow)
{
    int checked = 0, differ = 0;
    for (int round = 0; round < 3; ++round)
        for (double base : {2.0, 2.5, 1.8, 0.5})
            for (int t = -300; t <= 450; ++t) {
                const double x = (t / 10.0 - 25.0) / 10.0;
                for (double v : {x, std::nextafter(x, 10.0), -x}) {
                    ++checked;
                    if (Bits(PowMemo(base, v)) != Bits(std::pow(base, v))) ++differ;
                }
            }
    EXPECT_EQ(differ, 0) << "of " << checked;
}
