#pragma once
// The detailed output file (".out"): per run a header block, the day table and its summary
// line, laid out so that the control centre's reader finds every value by its word position.
#include <string>

#include "model/Season.h"

struct TRunHeader {
    std::string RunName;
    std::string WeatherName, WeatherFile;
    int RunYear = 0;
    int RainOption = 3;
    std::string RainName, RainFile;  // option 2
    int RainYear = 0;
    std::string CropName, CropFile, SoilName, SoilFile;
    std::string StartText;
    int StartDay = 1;  // ISDAY
};

std::string OutputFileHeader(const std::string& session);
// Appends one potential production run: header block, table and summary line (CR LF lines).
void AppendPotentialRun(std::string& out, const TRunHeader& h, const TSeasonResult& r);
