#pragma once
// The model's output as the comparison with observations needs it: for each run name the
// values of the observed variables by day (the day tables of the detailed output) and by year
// (the year rows of the summary files), converted once from the readers' text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TDetailedOutput;
class TSummaryOutput;

enum class TOutputLevel { Automatic, Potential, WaterLimited };

class TSimulatedOutput {
public:
    TSimulatedOutput() = default;
    // Takes the values of the given variables (names compared without regard to case) from
    // the water-limited tables and the ".wps" file when the output holds water-limited runs
    // (or level asks for them), otherwise from the potential tables and the ".pps" file.
    TSimulatedOutput(const TDetailedOutput& detailed, const TSummaryOutput& summary,
                     const std::vector<std::string>& variables, TOutputLevel level = TOutputLevel::Automatic);

    // "water-limited" or "potential": the production level the values come from.
    const std::string& LevelName() const { return m_level; }
    // Run names in the order the output first gives them.
    const std::vector<std::string>& RunNames() const { return m_runs; }
    // Every column name of the day tables and of the year rows, in file order.
    const std::vector<std::string>& DayColumns() const { return m_dayColumns; }
    const std::vector<std::string>& SeasonColumns() const { return m_seasonColumns; }
    // The column as the output writes it, when it has one of this name (case ignored).
    std::optional<std::string> DayColumn(const std::string& name) const;
    std::optional<std::string> SeasonColumn(const std::string& name) const;

    // Whether the run has a day row for that day (any column).
    bool HasDay(const std::string& run, int year, int day) const;
    bool HasSeason(const std::string& run, int year) const;
    // The value, or empty when the output has no such row or the value is missing there.
    std::optional<double> DayValue(const std::string& run, int year, int day, const std::string& column) const;
    std::optional<double> SeasonValue(const std::string& run, int year, const std::string& column) const;

    // Only the runs named by the first of each pair, under the second name, in that order
    // (a calibration's reruns seen as the session's own runs).
    TSimulatedOutput Renamed(const std::vector<std::pair<std::string, std::string>>& fromTo) const;

    // For data made elsewhere (and tests): a run's value; the first value given for a key stays.
    void AddDayValue(const std::string& run, int year, int day, const std::string& column, double value);
    void AddSeasonValue(const std::string& run, int year, const std::string& column, double value);
    void AddDayRow(const std::string& run, int year, int day);
    void AddSeasonRow(const std::string& run, int year);

private:
    using TByKey = std::unordered_map<std::int64_t, double>;  // key: year * 1000 + day (0 for a season)
    struct TRun {
        std::map<std::string, TByKey> Day, Season;  // key: column name in upper case
        std::unordered_set<std::int64_t> DayRows, SeasonRows;
    };
    TRun& Run(const std::string& name);
    const TRun* FindRun(const std::string& name) const;
    void NoteColumn(std::vector<std::string>& list, const std::string& name);

    std::string m_level = "water-limited";
    std::vector<std::string> m_runs;
    std::map<std::string, TRun> m_values;
    std::vector<std::string> m_dayColumns, m_seasonColumns;
};

// The column names of the year rows of the ".pps" and ".wps" files, as the model writes them.
const std::vector<std::string>& PotentialSeasonColumns();
const std::vector<std::string>& WaterLimitedSeasonColumns();
