#pragma once
// The day table and season totals of one run of the detailed output file.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "output/RowTable.h"
#include "output/OutputHeader.h"
#include "output/OutputList.h"
#include "textio/Str16.h"

class TDxTextFile;

class TPotentialOutput {
public:
    TPotentialOutput() = default;
    explicit TPotentialOutput(THeader header) : Header(std::move(header)) {}

    void Clear();
    // Reads the day rows (from the first line after the current one that begins with an
    // integer up to the first line without words) and the summary line after them.
    void ReadDaysSummary(TDxTextFile& OutFile);

    THeader Header;
    TRowTable Days;                 // key: word 1 of the row as written; values padded
    TOutputLine Summary;            // values as written
    TLongValues SummaryLong;        // the values Summary holds cut, whole
};

class TWaterLimitedOutput : public TPotentialOutput {
public:
    TWaterLimitedOutput() = default;
    explicit TWaterLimitedOutput(THeader header) : TPotentialOutput(std::move(header)) {}

    void Clear();
    // Info[1] is the current line (the production level line), Info[2] and Info[3] the
    // second and third lines after it.
    void ReadInfo(TDxTextFile& OutFile);
    // Takes the column names from the table's own name line (the line beginning "YEAR" before
    // the first row), which then becomes the current line; without one the current line stays.
    // Runs whose names equal those of `previous` share its list.
    void ReadColumnNames(TDxTextFile& OutFile, const std::shared_ptr<const std::vector<std::string>>& previous = {});

    Str16 RainYear;                   // kept empty by the reader
    std::array<std::string, 4> Info;  // Info[1..3]; Info[0] unused
    // The names the model wrote over this run's table; runs of one file may differ (groundwater
    // varied by reruns), so the layout is read per run rather than from the file's flags.
    // Null when the table has no name line.
    std::shared_ptr<const std::vector<std::string>> ColumnNames;
};
