#pragma once
// The field observations the graph view sets beside its series: for every plotted series, the
// observations of its column, run and season, placed at their own days as the series' points are.
#include <cstddef>
#include <vector>

#include "results/SmTableReader.h"

struct TObservedData;

// One observed series per plotted line series that has observations (bars have none), in the
// order of the plotted series; owner[i] is the index of observed series i's plotted series.
// An observation matches a series when its variable is the series' column (ignoring case), its
// run is the series' run (or it names no run) and it lies in the series' season: in the year
// the series begins or between its first and last day. Observations without a day (season
// values) are not drawn.
std::vector<TPlotSeries> MatchObservations(const TObservedData& observed, const std::vector<TPlotSeries>& plotted,
                                           std::vector<std::size_t>& owner);
