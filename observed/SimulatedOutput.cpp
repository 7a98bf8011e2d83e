/*
 * Builds TSimulatedOutput from the detailed and summary outputs. The constructor picks the
 * potential or water-limited level, then reads each run's day table through readDays and each
 * summary year row through readYears. It keeps only the wanted variables, as numbers keyed by year
 * * 1000 + day under the run name, while noting every column name it sees. Run creates a run entry
 * on first sight, which fixes the order of RunNames. The lookups use FindRun and the same key; the
 * Add methods fill the same maps directly, and Renamed copies chosen runs under new names.
 */
#include "observed/SimulatedOutput.h"

#include <algorithm>
#include <span>

#include "output/DetailedOutput.h"
#include "output/SummaryOutput.h"
#include "output/TableColumns.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"

namespace {

// Compared with the parsed number, so any text that reads as -99 is missing.
constexpr double MissingValue = -99;  // what the model writes for an event that did not occur

// 2001, day 123 gives 2001123; a season row uses day 0, giving 2001000.
std::int64_t Key(int year, int day) { return std::int64_t{year} * 1000 + day; }

std::optional<double> Number(std::string_view word)
{
    double v = 0;
    if (!TryStrToFloat(word, v) || v == MissingValue) return std::nullopt;
    return v;
}

std::optional<int> WholeNumber(std::string_view word)
{
    int v = 0;
    if (!TryStrToInt(word, v)) return std::nullopt;
    return v;
}

}  // namespace

// Name k stands at word k + 1 of a year row. The first two names are the year and the run name,
// which the constructor skips.
const std::vector<std::string>& PotentialSeasonColumns()
{
    static const std::vector<std::string> names{"YR",   "RUNNAM", "SET",  "SOW",  "-->",    "EM",  "ANT",   "FLWR",
                                                "DUR",  "HALT",   "TWRT", "TWLV", "TWST",   "TWSO", "TAGP", "LAIM",
                                                "HINDEX", "TRC",  "GASST", "MREST", "TRANSP", "EVSOL"};
    return names;
}

const std::vector<std::string>& WaterLimitedSeasonColumns()
{
    static const std::vector<std::string> names{"YEAR", "RUNNAM", "SET",   "SOW",   "EM",     "DUR",  "TWLV",
                                                "TWST", "TWSO",   "TAGP",  "LAIM",  "HINDEX", "TRC",  "RAINT",
                                                "DELWAT", "TRAT", "EVSOL", "LOSST", "TSR",    "RYLD", "RAGP"};
    return names;
}

TSimulatedOutput::TSimulatedOutput(const TDetailedOutput& detailed, const TSummaryOutput& summary,
                                   const std::vector<std::string>& variables, TOutputLevel level)
{
    // Automatic means water-limited as soon as the detailed output holds any water-limited run.
    const bool water =
        level == TOutputLevel::WaterLimited || (level == TOutputLevel::Automatic && !detailed.Data.WaterList.empty());
    m_level = water ? "water-limited" : "potential";
    std::vector<std::string> wanted;
    // Wanted names are upper-cased once, and isWanted upper-cases each candidate, so the match
    // ignores case.
    for (const std::string& v : variables) wanted.push_back(dx::UpperCase(v));
    const auto isWanted = [&](const std::string& name) {
        return std::find(wanted.begin(), wanted.end(), dx::UpperCase(name)) != wanted.end();
    };

    // Day tables: the columns of each run's own layout.
    const auto readDays = [&](const std::string& runName, const TRowTable& days, const std::vector<std::string>& names) {
        // Every name of the layout is noted, wanted or not, and the lists build a union over runs
        // in first-seen order.
        for (const std::string& n : names) NoteColumn(m_dayColumns, n);
        int yearCol = 0, dayCol = 0;
        std::vector<std::pair<int, std::string>> cols;
        // Only the first TOutputLine::Count names are looked at. Column numbers start at 1,
        // matching the index into words.
        for (std::size_t k = 0; k < names.size() && k < std::size_t(TOutputLine::Count); ++k) {
            const std::string upper = dx::UpperCase(names[k]);
            if (upper == "YEAR") yearCol = int(k) + 1;
            else if (upper == "DAY") dayCol = int(k) + 1;
            else if (isWanted(upper)) cols.emplace_back(int(k) + 1, upper);
        }
        // The run is created before the YEAR/DAY check, so a layout without them still lists the
        // run, with no rows.
        TRun& run = Run(runName);
        if (yearCol == 0 || dayCol == 0) return;
        TRowTable::TWords words;
        for (std::size_t r = 0; r < days.size(); ++r) {
            const int n = days.Words(r, words);
            // Rows too short for both key columns, or whose year or day is not a whole number,
            // such as repeated headings, are skipped.
            if (n < std::max(yearCol, dayCol)) continue;
            const auto y = WholeNumber(words[yearCol]), d = WholeNumber(words[dayCol]);
            if (!y || !d) continue;
            const std::int64_t key = Key(*y, *d);
            // The row is recorded even when every wanted value is missing, so HasDay can tell a
            // missing row from a missing value.
            run.DayRows.insert(key);
            for (const auto& [k, name] : cols)
                if (k <= n)
                    if (const auto v = Number(words[k])) run.Day[name].emplace(key, *v);
        }
    };
    const auto headings = [](std::span<const TColumnHeading> cols) {
        std::vector<std::string> names;
        for (const TColumnHeading& c : cols) names.emplace_back(c.Name);
        return names;
    };
    if (water) {
        const std::vector<std::string> withGw = headings(WaterLimitedColumns(true)),
                                       withoutGw = headings(WaterLimitedColumns(false));
        for (const auto& e : detailed.Data.WaterList) {
            const TWaterLimitedOutput& run = e.Object;
            // A run's own column names come first; otherwise the standard layout is used, with or
            // without groundwater columns as RunHasGroundwater decides.
            const std::vector<std::string>& names =
                run.ColumnNames ? *run.ColumnNames
                                : (RunHasGroundwater(run, detailed.Data.HasGroundwater) ? withGw : withoutGw);
            readDays(e.Key, run.Days, names);
        }
    } else {
        const std::vector<std::string> names = headings(PotentialColumns());
        for (const auto& e : detailed.Data.PotentialList) readDays(e.Key, e.Object.Days, names);
    }

    // Year rows: word 1 the year, word 2 the run name.
    const std::vector<std::string>& seasonNames = water ? WaterLimitedSeasonColumns() : PotentialSeasonColumns();
    for (const std::string& n : seasonNames) NoteColumn(m_seasonColumns, n);
    std::vector<std::pair<int, std::string>> cols;
    // Starts at 2 to skip the year and the run name; name k is read from word k + 1.
    for (std::size_t k = 2; k < seasonNames.size(); ++k)
        if (isWanted(seasonNames[k])) cols.emplace_back(int(k) + 1, dx::UpperCase(seasonNames[k]));
    const auto readYears = [&](const TRowTable& years) {
        TRowTable::TWords words;
        for (std::size_t r = 0; r < years.size(); ++r) {
            const int n = years.Words(r, words);
            // Word 2, the run name, is read below, so at least two words are needed.
            if (n < 2) continue;
            const auto y = WholeNumber(words[1]);
            if (!y) continue;
            // A summary row can create a run that the day tables did not have, which then appears
            // after them in RunNames.
            TRun& run = Run(std::string(words[2]));
            run.SeasonRows.insert(Key(*y, 0));
            for (const auto& [k, name] : cols)
                if (k <= n)
                    if (const auto v = Number(words[k])) run.Season[name].emplace(Key(*y, 0), *v);
        }
    };
    // Only the summary list of the chosen level is read.
    if (water)
        for (const auto& e : summary.WaterLimitedOutputList) readYears(e.Object.Years);
    else
        for (const auto& e : summary.PotentialOutputList) readYears(e.Object.Years);
}

void TSimulatedOutput::NoteColumn(std::vector<std::string>& list, const std::string& name)
{
    // The comparison is exact, so names that differ only in case are both kept. DayColumn and
    // SeasonColumn return the first one that matches without regard to case.
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

TSimulatedOutput::TRun& TSimulatedOutput::Run(const std::string& name)
{
    // m_values is ordered by name, while m_runs keeps the order of first sight.
    auto [it, added] = m_values.try_emplace(name);
    if (added) m_runs.push_back(name);
    return it->second;
}

const TSimulatedOutput::TRun* TSimulatedOutput::FindRun(const std::string& name) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

std::optional<std::string> TSimulatedOutput::DayColumn(const std::string& name) const
{
    for (const std::string& c : m_dayColumns)
        if (dx::SameText(c, name)) return c;
    return std::nullopt;
}

std::optional<std::string> TSimulatedOutput::SeasonColumn(const std::string& name) const
{
    for (const std::string& c : m_seasonColumns)
        if (dx::SameText(c, name)) return c;
    return std::nullopt;
}

bool TSimulatedOutput::HasDay(const std::string& run, int year, int day) const
{
    const TRun* r = FindRun(run);
    return r && r->DayRows.count(Key(year, day));
}

bool TSimulatedOutput::HasSeason(const std::string& run, int year) const
{
    const TRun* r = FindRun(run);
    return r && r->SeasonRows.count(Key(year, 0));
}

std::optional<double> TSimulatedOutput::DayValue(const std::string& run, int year, int day,
                                                 const std::string& column) const
{
    const TRun* r = FindRun(run);
    if (!r) return std::nullopt;
    // Column keys are stored in upper case, so the name is upper-cased before the lookup.
    const auto c = r->Day.find(dx::UpperCase(column));
    if (c == r->Day.end()) return std::nullopt;
    const auto v = c->second.find(Key(year, day));
    if (v == c->second.end()) return std::nullopt;
    return v->second;
}

std::optional<double> TSimulatedOutput::SeasonValue(const std::string& run, int year, const std::string& column) const
{
    const TRun* r = FindRun(run);
    if (!r) return std::nullopt;
    const auto c = r->Season.find(dx::UpperCase(column));
    if (c == r->Season.end()) return std::nullopt;
    const auto v = c->second.find(Key(year, 0));
    if (v == c->second.end()) return std::nullopt;
    return v->second;
}

void TSimulatedOutput::AddDayRow(const std::string& run, int year, int day) { Run(run).DayRows.insert(Key(year, day)); }

void TSimulatedOutput::AddSeasonRow(const std::string& run, int year) { Run(run).SeasonRows.insert(Key(year, 0)); }

void TSimulatedOutput::AddDayValue(const std::string& run, int year, int day, const std::string& column, double value)
{
    NoteColumn(m_dayColumns, column);
    TRun& r = Run(run);
    r.DayRows.insert(Key(year, day));
    // The column is noted as written, and its value is stored under the upper-case key. emplace
    // leaves an existing value for the same key in place.
    r.Day[dx::UpperCase(column)].emplace(Key(year, day), value);
}

void TSimulatedOutput::AddSeasonValue(const std::string& run, int year, const std::string& column, double value)
{
    NoteColumn(m_seasonColumns, column);
    TRun& r = Run(run);
    r.SeasonRows.insert(Key(year, 0));
    r.Season[dx::UpperCase(column)].emplace(Key(year, 0), value);
}

TSimulatedOutput TSimulatedOutput::Renamed(const std::vector<std::pair<std::string, std::string>>& fromTo) const
{
    TSimulatedOutput out;
    // The level and both column lists are copied whole, even when only some runs are kept.
    out.m_level = m_level;
    out.m_dayColumns = m_dayColumns;
    out.m_seasonColumns = m_seasonColumns;
    for (const auto& [from, to] : fromTo) {
        const TRun* r = FindRun(from);
        // A source run that does not exist is skipped, and so is a target name already taken, so
        // the first pair for a name wins.
        if (!r || out.m_values.count(to)) continue;
        out.m_values.emplace(to, *r);
        out.m_runs.push_back(to);
    }
    return out;
}
