#pragma once
// How far a run of the model has come, read from its log as the log grows: the model writes
// "Run <name>, year <year>, ..." for every season it has simulated.
#include <cstdint>
#include <string>
#include <string_view>

class TRunProgress {
public:
    // runs: the runs of the session (its reruns, or 1); years: the seasons of each run.
    TRunProgress(int runs, int years);

    // Takes what the log has gained since the last call; true when the progress changed.
    // A missing log, or one that was replaced by a shorter one, is read from its start.
    bool Update(const std::string& logFile);
    // Takes one line of the log.
    bool TakeLine(std::string_view line);

    int Runs() const { return m_runs; }
    int Total() const { return m_runs * m_years; }
    int Done() const { return m_done; }
    int Run() const { return m_run; }    // 1-based; 0 before the first season
    int Year() const { return m_year; }  // the year of the last season reported
    // "run 3 of 20, year 2005"; "" before the first season.
    std::string Text() const;

private:
    int m_runs;
    int m_years;
    int m_done = 0;
    int m_run = 0;
    int m_year = 0;
    std::string m_lastRunName;
    std::uintmax_t m_offset = 0;
    std::string m_partial;
};
