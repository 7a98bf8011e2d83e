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
    // Water-limited production.
    int IZT = 0, IOXWL = 0, IBAL = 0;
    double RDMSOL = 0;
    std::string GroundwaterText;  // describes the groundwater situation in the summary files
    std::string SoilInfo, WaterInfo;  // the two descriptive lines below the production level
};

// The nutrient summary of one run (kg/ha; columns potential, nutrient-limited, water-limited).
struct TNutrientSummary {
    double Base[3] = {}, Rec[3] = {};
    double Leaves[3] = {}, Stems[3] = {}, StorageOrgan[3] = {}, Ratio[3] = {}, HarvestIndex[3] = {};
    double FertN[3] = {}, FertP[3] = {}, FertK[3] = {};
    std::string AdviceNote;  // how the advice was made and which bound applied
};

std::string OutputFileHeader(const std::string& session);
// Appends one potential production run: header block, table and summary line (CR LF lines).
void AppendPotentialRun(std::string& out, const TRunHeader& h, const TSeasonResult& r);
// Appends one water-limited run: header block, three info lines, table (15 columns with
// groundwater, 16 without), summary line and the water balances that IBAL asks for.
void AppendWaterLimitedRun(std::string& out, const TRunHeader& h, const TSeasonResult& r);
void AppendNutrientSummary(std::string& out, const std::string& runName, const TNutrientSummary& n);

// The header lines from "WEATHER->" to the soil file line, shared with the summary files.
void AppendRunDescription(std::string& out, const TRunHeader& h);
