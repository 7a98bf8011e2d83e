#pragma once
// The summary files: ".pps" (potential production) and ".wps" (water-limited production), one
// line per year and run with the means, standard deviations and variation coefficients of
// each run, and ".sum", the long-term statistics of every run and production level.
#include <string>
#include <vector>

#include "model/OutputWriter.h"
#include "model/Season.h"

// One run's seasons in year order; Water is empty without water-limited production.
struct TRunSeasons {
    TRunHeader Header;  // of the run's first season
    std::vector<int> Years;
    std::vector<TSeasonResult> Potential, Water;  // day rows not needed
};

struct TSummaryOptions {
    std::string Session;
    bool Series = true;  // SERIES 1: means, standard deviations and variation coefficients
};

std::string PotentialSummaryText(const std::vector<TRunSeasons>& runs, const TSummaryOptions& o);
std::string WaterLimitedSummaryText(const std::vector<TRunSeasons>& runs, const TSummaryOptions& o);
std::string StatisticsText(const std::vector<TRunSeasons>& runs, const TSummaryOptions& o);

// Mean, sample standard deviation and variation coefficient (%) of a series.
struct TStats {
    double Mean = 0, SD = 0, CV = 0;
};
TStats Statistics(const std::vector<double>& v);
