#pragma once
// Reader of the model's three summary files (".pps", ".wps", ".sum"), one line per simulated
// year, all kept as text. Every value in a TOutputLine here is padded to 8 characters.
#include <array>
#include <string>

#include "output/OutputList.h"
#include "output/RowTable.h"
#include "textio/Str16.h"

class TDxTextFile;

// One run of a ".pps" file (and, through the derived class, of a ".wps" file).
class TPotentialOutputSum {
public:
    void Clear();
    void ReadData(TDxTextFile& OutFile);
    void ReadHeader(TDxTextFile& OutFile);
    void ReadYears(TDxTextFile& OutFile);
    // The means block that a line beginning "**" right after the years announces.
    void ReadSummary(TDxTextFile& OutFile);

    // Only the first run of a file gets the header fields.
    std::string RunName;
    std::string WeatherName;
    std::string WeatherFile;
    std::string RainName;
    std::string RainFile;
    std::string CropName;
    std::string CropFile;
    std::string SoilName;
    std::string SoilFile;
    std::string Groundwater;
    TRowTable Years;                      // key: word 1 of the row as written
    std::array<TOutputLine, 4> Summary;   // [1] means, [2] standard deviations, [3] variation coefficients
    std::array<TLongValues, 4> SummaryLong;  // the values Summary holds cut, whole
};

class TWaterLimitedOutputSum : public TPotentialOutputSum {
public:
    void ReadData(TDxTextFile& OutFile);
    // The first "MEANS" line after the years; a "**SEMORA" line (the next run) ends the search.
    void ReadSummary(TDxTextFile& OutFile);
};

// The ".sum" table of long-term statistics.
class TOutputSum {
public:
    void ReadRunsYears(const std::string& OutFileName);

    TRowTable Years;
};

class TSummaryOutput {
public:
    // OutputFile is the detailed output file's name; the three summary files are named after
    // it. Nothing is raised: a file that cannot be read leaves its list empty.
    void ReadOutputFiles(const std::string& OutputFile);
    void ReadRunsPotential(const std::string& OutputFile);
    void ReadRunsWater(const std::string& OutputFile);

    TObjectList<TPotentialOutputSum> PotentialOutputList;  // key: RunName
    TObjectList<TWaterLimitedOutputSum> WaterLimitedOutputList;  // key: RunName
    TOutputSum Summary;
};

// The given name with its last three characters replaced by ext.
std::string SummaryFileName(const std::string& outputFile, const char* ext);
