#pragma once
// The header block of one run in the detailed output file.
#include <string>

#include "textio/Str16.h"

class TDxTextFile;

class THeader {
public:
    // ReadHeader results.
    enum : int { NoRun = 0, PotentialRun = 1, WaterLimitedRun = 2 };

    THeader() = default;  // every field empty, as after Reset

    void Reset();
    // Reads the next header block from the line after the current one. After it the current
    // line is the production level line.
    int ReadHeader(TDxTextFile& OutFile);

    Str16 RunName;
    std::string LongRunName;  // the run name whole when RunName holds it cut; empty otherwise
    Str16 RunYear;
    Str16 RainYear;
    std::string WeatherName;
    std::string WeatherFile;
    std::string RainName;
    std::string RainFile;
    std::string CropName;
    std::string CropFile;
    std::string SoilName;
    std::string SoilFile;
    std::string Start;
    std::string SowingDate;
    std::string EmergenceDate;
    std::string StartDay;
};
