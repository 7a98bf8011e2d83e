/*
 * Gives the current time through a replaceable clock and formats time points as local time in the
 * locale's date and time forms. Now asks whichever clock is installed; the system clock is the
 * default and comes back when InstallClock gets nullptr. Both formatters convert through
 * plat::LocalTime and strftime.
 */
#include "textio/Clock.h"

#include <ctime>

#include "textio/Platform.h"

namespace {
class TSystemClock : public IDxClock {
public:
    std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
};
TSystemClock g_systemClock;
// Starts at a static clock so Now works before any install; an installed clock is not owned and
// must outlive its installation.
const IDxClock* g_clock = &g_systemClock;

std::string Format(std::chrono::system_clock::time_point t, const char* fmt)
{
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    const std::tm tm = plat::LocalTime(tt);
    char buf[128];
    // strftime returns 0 when the result does not fit in 128 bytes, which yields an empty string.
    const std::size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
    return std::string(buf, n);
}
}  // namespace

void InstallClock(const IDxClock* clock) { g_clock = clock ? clock : &g_systemClock; }
std::chrono::system_clock::time_point Now() { return g_clock->Now(); }

std::string FormatShortDateLongTime(std::chrono::system_clock::time_point t) { return Format(t, "%x %X"); }

std::string FormatDateTime(std::chrono::system_clock::time_point t)
{
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    const std::tm tm = plat::LocalTime(tt);
    // Exactly 00:00:00 local time prints the date alone; 00:00:01 prints date and time.
    if (tm.tm_hour == 0 && tm.tm_min == 0 && tm.tm_sec == 0) return Format(t, "%x");
    return Format(t, "%x %X");
}
