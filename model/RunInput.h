#pragma once
// What the control centre gives the model: DIRECT.INI beside the program, then in the run
// directory "runopt.dat" and the timer, site and rerun files that it names.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/DataFile.h"

struct TDirectories {
    std::string Program, Out, Crop, Weather, Climate, Soil, Runio;  // each ends with "/"
    bool IniFound = true;
};

// Reads DIRECT.INI of the program folder with the control centre's section, keys and
// defaults; "\" works as "/". Without the file every folder is the program folder.
TDirectories ReadDirectories(const std::string& programDir);

using TRerunValues = std::vector<std::pair<std::string, std::string>>;  // name, value (unquoted)

// The reruns of a rerun file, in file order; each starts with RUNNAM.
std::vector<TRerunValues> ParseRerunText(const std::string& text, const std::string& fileName);
std::vector<TRerunValues> ReadRerunFile(const std::string& fileName);

struct TRunOptions {
    int IOPT2 = 2;
    int IPRODL = 1;
    int IOXWL = 0;
    std::string TimerFile, SiteFile, RerunFile, OutFile, FixName;
    int SERIES = 0, REPORT = 1, RQUIRD = 0;
};
TRunOptions ReadRunOptions(const TDirectories& dirs);

// The input of one run: the timer and site values after the run's rerun values.
struct TRunInput {
    std::string RunName;
    TDataFile Timer;
    TDataFile Site;
    TRerunValues CropSoilValues;  // rerun values for the crop and soil files
};

// Builds the runs: one without reruns (IOPT2 2), one per rerun (IOPT2 4).
std::vector<TRunInput> BuildRuns(const TDirectories& dirs, const TRunOptions& opt);
// The same one run at a time, in file order, each handed to `take`: a study of many reruns
// need not hold every run's input files at once.
void ForEachRun(const TDirectories& dirs, const TRunOptions& opt, const std::function<void(TRunInput&)>& take);
