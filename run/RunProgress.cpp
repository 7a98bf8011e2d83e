/*
 * Follows a model session through its growing log. Update reads only the bytes added since the
 * previous call, cuts them into whole lines and passes each line to TakeLine. TakeLine counts
 * season lines and starts a new run whenever the run name changes. Done and Text measure those
 * counters against the per-run season counts kept by SetSeasons. A log shorter than what was
 * already read resets all state except those counts.
 */
#include "run/RunProgress.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "textio/Paths.h"
#include "textio/StrUtils.h"

// Counts below 1 become 1, so (0, 5) gives one run of five seasons.
TRunProgress::TRunProgress(int runs, int years)
    : TRunProgress(std::vector<int>(static_cast<std::size_t>(std::max(1, runs)), std::max(1, years)))
{
}

TRunProgress::TRunProgress(std::vector<int> seasonsPerRun) { SetSeasons(std::move(seasonsPerRun)); }

void TRunProgress::SetSeasons(std::vector<int> seasonsPerRun)
{
    // An empty list becomes one run of one season, so Done always has a run to index.
    if (seasonsPerRun.empty()) seasonsPerRun.push_back(1);
    for (int& n : seasonsPerRun)
        n = std::max(1, n);
    m_seasons = std::move(seasonsPerRun);
    m_total = std::accumulate(m_seasons.begin(), m_seasons.end(), 0);
}

int TRunProgress::Done() const
{
    if (m_run == 0) return 0;
    // A log with more runs than expected counts them all as the last run. With seasons {3, 5}, run
    // 2 and 7 lines in it, the result is 3 + min(7, 5) = 8.
    const std::size_t current = std::min(static_cast<std::size_t>(m_run), m_seasons.size()) - 1;
    const int before = std::accumulate(m_seasons.begin(), m_seasons.begin() + static_cast<std::ptrdiff_t>(current), 0);
    return before + std::min(m_inRun, m_seasons[current]);
}

bool TRunProgress::TakeLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, 4) != "Run ") return false;
    const std::size_t at = line.find(", year ");
    if (at == std::string_view::npos) return false;
    // The offset 7 skips ", year ", and the year ends at the next comma. So "Run A, year 2005,
    // ..." gives the name "A" and the year 2005.
    std::string_view rest = line.substr(at + 7);
    rest = rest.substr(0, rest.find(','));
    int year = 0;
    if (!TryStrToInt(rest, year)) return false;
    const std::string name(line.substr(4, at - 4));
    // Seasons come run by run, so a new name is the next run.
    if (m_run == 0 || name != m_lastRunName) {
        ++m_run;
        m_inRun = 0;
        m_lastRunName = name;
    }
    m_year = year;
    ++m_inRun;
    ++m_lines;
    return true;
}

bool TRunProgress::Update(const std::string& logFile)
{
    std::error_code ec;
    const std::filesystem::path path = dx::ResolveCase(logFile);
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    if (size < m_offset) {
        // A new log: start afresh.
        *this = TRunProgress(m_seasons);
    }
    if (size == m_offset) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(static_cast<std::streamoff>(m_offset));
    std::string chunk(static_cast<std::size_t>(size - m_offset), '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // gcount trims the chunk when fewer bytes could be read than the size reported.
    chunk.resize(static_cast<std::size_t>(in.gcount()));
    m_offset += chunk.size();
    m_partial += chunk;
    bool changed = false;
    std::size_t start = 0;
    for (std::size_t nl = m_partial.find('\n'); nl != std::string::npos; nl = m_partial.find('\n', start)) {
        // TakeLine comes first in the expression, so every line is taken even after an earlier one
        // has changed the progress.
        changed = TakeLine(std::string_view(m_partial).substr(start, nl - start)) || changed;
        start = nl + 1;
    }
    // An unfinished last line stays in m_partial for the next call.
    m_partial.erase(0, start);
    return changed;
}

std::string TRunProgress::Text() const
{
    if (m_run == 0) return {};
    return "run " + std::to_string(std::min(m_run, Runs())) + " of " + std::to_string(Runs()) + ", year " +
           std::to_string(m_year);
}
