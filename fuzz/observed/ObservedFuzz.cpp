// The observed-data reader from any bytes: data or an error naming the line, and whatever it
// reads compares against a small output with finite or undefined statistics only.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "observed/FitTable.h"
#include "observed/ObservedData.h"
#include "observed/SimulatedOutput.h"
#include "textio/DxErrors.h"

namespace {

bool Finite(const std::optional<double>& v) { return !v || std::isfinite(*v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TObservedData obs;
    try {
        obs = ParseObserved(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.csv");
    } catch (const ESmError& e) {
        if (std::string_view(e.what()).substr(0, 15) != "fuzz.csv, line ") __builtin_trap();
        return 0;
    }
    for (const TObservation& p : obs.Points)
        if (p.Year < 1 || p.Year > 9999 || p.Day < 0 || p.Day > 366 || !std::isfinite(p.Value)) __builtin_trap();
    TSimulatedOutput sim;
    for (int day = 100; day <= 200; day += 10) {
        sim.AddDayValue("R1", 2001, day, "WSO", day * 5.0);
        sim.AddDayValue("R2", 2001, day, "LAI", day / 50.0);
    }
    sim.AddSeasonValue("R1", 2001, "TWSO", 7000);
    const TFitResult fit = CompareObserved(obs, sim);
    if (fit.Rows.size() != fit.Pairs.size()) __builtin_trap();
    for (const TFitRow& r : fit.Rows) {
        const TFitStatistics& s = r.Stats;
        if (!Finite(s.Bias) || !Finite(s.RMSE) || !Finite(s.RelativeRMSE) || !Finite(s.R2) || !Finite(s.NSE) ||
            !Finite(s.Willmott))
            __builtin_trap();
    }
    return 0;
}
