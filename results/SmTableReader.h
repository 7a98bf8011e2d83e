#pragma once
// The data side of the graph view: what one chart of it plots (an output file, its column list,
// the chosen columns, the axis) and the reading of that file's day tables into series.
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

// One plotted series: point i lies at x = i, labelled with the X column's word as written.
struct TPlotSeries {
    std::string Title;
    int Chart = 1;
    bool Bars = false;
    TYAxis Axis = TYAxis::Left;
    std::vector<double> Y;
    std::vector<std::string> Labels;
};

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
