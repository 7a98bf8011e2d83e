#pragma once
// The data side of the graph view: what one chart of it plots (an output file, its column list,
// the chosen columns, the axis) and the reading of that file's day tables into series.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class TYAxis { Left, Right };

struct TChartInfo {
    std::string FFullName;  // empty: the chart has no file
    bool FActive = false;
    // Same length; entry i of each describes one column.
    std::vector<std::string> FColumnNames;
    std::vector<std::string> FColumnUnits;  // an empty unit is learnt from the file
    std::vector<std::string> FColumnDesc;
    std::string FXColumn = "DAY";
    std::string FYColumn;
    TYAxis FYAxis = TYAxis::Left;
    std::string FAxisTitle;

    // Index of the column name or description, -1 when absent.
    int IndexOfName(const std::string& name) const;
    int IndexOfDesc(const std::string& desc) const;  // ignoring case
};

// One plotted series. Point i lies at its own day X[i]: the DAY word, counted on from 1 January
// of the table's first year when the table runs into a next year, so that runs sown on
// different days stand where they were sown. Labels[i] is the X word as written.
struct TPlotSeries {
    std::string Title;
    int Chart = 1;
    bool Bars = false;
    TYAxis Axis = TYAxis::Left;
    std::vector<double> X;
    std::vector<double> Y;
    std::vector<std::string> Labels;
    int FirstYear = 0;  // YEAR of the first point; 0 when the table gives no year
    // Where the series comes from: the run block's run name and weather label, and the output
    // column whose values it plots (for a composite, the part's own column).
    std::string RunName;
    std::string Weather;
    std::string Variable;
    // Field observations rather than model output; SD[i] is point i's standard deviation
    // (NaN when none is given; empty when no point has one).
    bool Observed = false;
    std::vector<double> SD;

    // Days since 1 January 1970 of point i, for a date axis; NaN without a year.
    double DateSerial(std::size_t i) const;
};

// Days from 1 January 1970 to 1 January of year (proleptic Gregorian calendar).
long long DaysToNewYear(int year);
// Year, month and day of a day serial (days since 1 January 1970).
void CivilFromDays(long long days, int& year, int& month, int& day);

// The composite columns: plotted as several lines from fixed word positions.
struct TCompositeColumn {
    const char* Name;
    std::vector<const char*> Suffixes;
    std::vector<int> Words;  // from 1
};
const TCompositeColumn* FindComposite(const std::string& name);

// Reads the day tables of chart nr's file that carry its header and appends their series.
// Learns units into the chart's list and sets its axis title; bottomAxisTitle is set when a
// table is read. Throws when the file cannot be read or a composite word is no number.
void ReadChartSeries(TChartInfo& chart, int nr, int unitOffset, std::string& bottomAxisTitle,
                     std::vector<TPlotSeries>& out);

// One run block of an output file as the graph view lists it: the run name (word 3 of its
// "RUNNAM ->" line), the weather label (the last word of the line after "WEATHER->", the
// start year in the model's files) and where the block begins.
struct TGraphTable {
    std::string RunName;
    std::string Weather;
    std::uint64_t Offset = 0;
};

// Called now and then with the bytes passed and the file's size; false stops the work.
using TProgressFn = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Lists the run blocks of a file in file order; false when progress stopped it (out then
// holds the blocks found so far). Throws as the text file reader does for a missing file.
bool IndexChartFile(const std::string& fileName, std::vector<TGraphTable>& out, const TProgressFn& progress = {});

// As ReadChartSeries, but only the table of each run block that begins at one of the offsets
// (in that order); a block whose table is not one of the chart's adds nothing. False when
// progress stopped it (once per block).
bool ReadChartSeriesAt(TChartInfo& chart, int nr, int unitOffset, std::string& bottomAxisTitle,
                       std::vector<TPlotSeries>& out, const std::vector<std::uint64_t>& offsets,
                       const TProgressFn& progress = {});
