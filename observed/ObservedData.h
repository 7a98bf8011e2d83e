#pragma once
// Field observations to set beside the model's output: a CSV file with the columns RUNNAM
// (optional), YEAR and DAY or DATE, then output column names, each optionally with its
// standard deviation in <NAME>_SD. Comma or semicolon separated, "." or "," decimals,
// UTF-8 or 8-bit text; lines beginning with "#" are comments; an empty value or -99 is missing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One observed value of one variable.
struct TObservation {
    std::string Variable;   // the column name as written in the file's heading
    std::string RunName;    // empty: the observation holds for every run
    int Year = 0;
    int Day = 0;            // day of the year, 1..366; 0 when the row gives none (a season value)
    double Value = 0;
    std::optional<double> SD;
    int Line = 0;           // line number in the file, for messages
};

struct TObservedData {
    std::string FileName;
    std::vector<std::string> Variables;  // the variable columns in file order, without the _SD columns
    std::vector<TObservation> Points;    // in file order, row by row, variable by variable
    bool HasRunNames = false;            // the file has a RUNNAM column
};

// Reads the file. Throws ESmError naming the file, the line and the column (number and
// heading) of the first fault, or saying that the file is missing or unreadable.
TObservedData ReadObservedFile(const std::string& fileName);
// The same on text already read; fileName is only used in messages.
TObservedData ParseObserved(std::string_view text, const std::string& fileName);

// The observed-data file of a session: "<session>obs.csv" in folder (found whatever its case).
// Empty when there is none.
std::string FindSessionObservedFile(const std::string& folder, const std::string& session);

// Day of the year of an ISO date "YYYY-MM-DD"; nullopt when the text is no valid date.
std::optional<std::pair<int, int>> IsoDateToYearDay(std::string_view text);
