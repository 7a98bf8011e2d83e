#pragma once
// exp and pow for the crop's daily loop, with the same bits as std::exp and std::pow.

// exp for the hot loops (the canopy calls it some thirty times a day), without glibc's errno
// wrapper where the library offers its computation alone. Set once at start-up.
using TExpFunction = double (*)(double);
extern const TExpFunction ExpNoErrno;

// std::pow(base, x) for arguments that repeat, such as a Q10 to the power of a daily mean
// temperature (the weather has one decimal): the values are kept in a small table per thread,
// by the bits of both arguments.
double PowMemo(double base, double x);
