#pragma once
// The current time, behind a seam so tests can fix it.
#include <chrono>
#include <string>

class IDxClock {
public:
    virtual ~IDxClock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

// Installs a clock (not owned); nullptr restores the system clock.
void InstallClock(const IDxClock* clock);
std::chrono::system_clock::time_point Now();

// The locale's short date and long time ("%x %X" of the LC_TIME locale).
std::string FormatShortDateLongTime(std::chrono::system_clock::time_point t);
// As above, but the time is left out at midnight.
std::string FormatDateTime(std::chrono::system_clock::time_point t);
