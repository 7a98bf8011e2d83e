#pragma once
// How far a run of the model has come, read from its log as the log grows: the model writes
// "Run <name>, year <year>, ..." for every season it has simulated.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TRunProgress {
public:
    // runs: the runs of the session (its reruns, or 1); years: the seasons of each run.
    TRunProgress(int runs, int years);
    // The seasons of each run in turn, as reruns may give each its own years.
    explicit TRunProgress(std::vector<int> seasonsPerRun);
    // New counts of seasons per run; what was read so far stays.
    void SetSeasons(std::vector<int> seasonsPerRun);

    // Takes what the log has gained since the last call; true when the progress changed.
    // A missing log, or one that was replaced by a shorter one, is read from its start.
    bool Update(const std::string& logFile);
    // Takes one line of the log.
    bool TakeLine(std::string_view line);

    int Runs() const { return static_cast<int>(m_seasons.size()); }
    int Total() const { return m_total; }
    // Seasons done, counted so that the value never goes back and reaches Total only with the
    // last season of the last run: the runs before the current one count in full, the current
    // one at most with its own seasons.
    int Done() const;
    // Season lines read from the log.
    int Lines() const { return m_lines; }
    int Run() const { return m_run; }    // 1-based; 0 before the first season
    int Year() const { return m_year; }  // the year of the last season reported
    // "run 3 of 20, year 2005"; "" before the first season.
    std::string Text() const;

private:
    std::vector<int> m_seasons;
    int m_total = 0;
    int m_lines = 0;
    int m_inRun = 0;  // season lines of the current run
    int m_run = 0;
    int m_year = 0;
    std::string m_lastRunName;
    std::uintmax_t m_offset = 0;
    std::string m_partial;
};
