#include "model/Exp.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__GLIBC__)  // known once a C library header is in
#include <dlfcn.h>
#endif

namespace {

// glibc's exp is a wrapper that looks for overflow, to set errno, around the computation
// proper, which the library exports on its own as __exp_finite (kept for binaries of its
// 2.15 to 2.30 releases). The wrapper returns what the computation gives, so the bits are the
// same; the hot loops never overflow and need no errno. Without that entry (another C
// library) the standard exp is taken.
TExpFunction FindExp()
{
#if defined(__GLIBC__)
    if (void* lib = dlopen("libm.so.6", RTLD_LAZY | RTLD_NOLOAD))
        if (void* f = dlvsym(lib, "__exp_finite", "GLIBC_2.15")) return reinterpret_cast<TExpFunction>(f);
#endif
    return [](double x) { return std::exp(x); };
}

}  // namespace

const TExpFunction ExpNoErrno = FindExp();

double PowMemo(double base, double x)
{
    struct TEntry {
        std::uint64_t Base = 0, X = 0;
        double Value = 0;
        bool Set = false;
    };
    thread_local TEntry table[1024];
    std::uint64_t b, e;
    std::memcpy(&b, &base, sizeof b);
    std::memcpy(&e, &x, sizeof e);
    TEntry& t = table[((e ^ (e >> 29) ^ (b >> 31)) * 0x9e3779b97f4a7c15ull) >> 54];
    if (!(t.Set && t.Base == b && t.X == e)) t = {b, e, std::pow(base, x), true};
    return t.Value;
}
