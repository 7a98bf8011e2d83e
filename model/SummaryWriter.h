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

// The same texts made piece by piece, so that a run's seasons can go once its part is written:
// the heading, each run's part in run order (index from 0), and for ".pps" and ".wps" the
// finish, which drops the blank lines after the last run.
std::string PotentialSummaryHeading(const TSummaryOptions& o);
void AppendPotentialSummaryRun(std::string& out, const TRunSeasons& run, std::size_t index, const TSummaryOptions& o);
std::string WaterLimitedSummaryHeading(const TSummaryOptions& o);
void AppendWaterLimitedSummaryRun(std::string& out, const TRunSeasons& run, std::size_t index, const TSummaryOptions& o);
std::string StatisticsHeading(const TSummaryOptions& o);
void AppendStatisticsRun(std::string& out, const TRunSeasons& run);
std::string FinishSummary(std::string text);

// Mean, sample standard deviation and variation coefficient (%) of a series.
struct TStats {
    double Mean = 0, SD = 0, CV = 0;
};
TStats Statistics(const std::vector<double>& v);
