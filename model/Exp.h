#pragma once
// exp for the hot loops (the canopy calls it some thirty times a day): the same bits as
// std::exp, without glibc's errno wrapper where the library offers its computation alone.
using TExpFunction = double (*)(double);
// Set once at start-up.
extern const TExpFunction ExpNoErrno;
