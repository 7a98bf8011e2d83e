/*
 * Holds the fixed heading lists of the three day tables (potential, and water-limited with and
 * without groundwater) and works out which water-limited layout a run's table has.
 * GroundwaterByNames compares the run's own column names with each water-limited list.
 * RunHasGroundwater uses the file-wide flag only when those names match neither list or are
 * absent.
 */
#include "output/TableColumns.h"

#include <algorithm>
#include <string_view>

#include "output/RunTables.h"

namespace {

constexpr TColumnHeading potential[] = {
    {"YEAR", ""},     {"DAY", ""},      {"IDSEM", ""},    {"DVS", ""},        {"TSUM", "degrd"},
    {"WLV", "kg/ha"}, {"WST", "kg/ha"}, {"WSO", "kg/ha"}, {"TAGP", "kg/ha"},  {"LAI", "m2/m2"},
    {"TRA", "mm/d"},  {"GASS", "CH2O"}, {"MRES", "CH2O"}, {"DMI", "kg/ha/d"},
};

constexpr TColumnHeading withGroundwater[] = {
    {"YEAR", ""},     {"DAY", ""},  {"WLV", "kg/ha"}, {"WST", "kg/ha"}, {"WSO", "kg/ha"},
    {"LAI", "m2/m2"}, {"RD", "cm"}, {"RAIN", "mm"},   {"TRA", "mm/d"},  {"EVAP", "mm/d"},
    {"SM", "vol.fr"}, {"SS", "cm"}, {"ZT", "cm"},     {"wet", "days"},  {"dry", "days"},
};

constexpr TColumnHeading withoutGroundwater[] = {
    {"YEAR", ""},     {"DAY", ""},     {"WLV", "kg/ha"}, {"WST", "kg/ha"}, {"WSO", "kg/ha"}, {"TAGP", "kg/ha"},
    {"LAI", "m2/m2"}, {"RD", "cm"},    {"SM", "vol.fr"}, {"RESRV", "cm"},  {"AVAIL", "cm"},  {"RAIN", "mm"},
    {"TRA", "mm/d"},  {"EVA", "mm/d"}, {"wet", "days"},  {"dry", "days"},
};

// True only when both sequences are the same length and each name equals the matching heading's
// Name; units play no part, so an empty name list never matches.
bool SameNames(const std::vector<std::string>& names, std::span<const TColumnHeading> columns)
{
    return std::equal(names.begin(), names.end(), columns.begin(), columns.end(),
                      [](const std::string& n, const TColumnHeading& c) { return n == std::string_view(c.Name); });
}

}  // namespace

std::span<const TColumnHeading> PotentialColumns() { return potential; }

std::span<const TColumnHeading> WaterLimitedColumns(bool groundwater)
{
    if (groundwater) return withGroundwater;
    return withoutGroundwater;
}

std::optional<bool> GroundwaterByNames(const TWaterLimitedOutput& run)
{
    // A run without its own names gives no answer, which makes RunHasGroundwater use the file's
    // flag.
    if (!run.ColumnNames) return std::nullopt;
    // The two lists differ in length (15 and 16 headings), so at most one of these checks can
    // succeed.
    if (SameNames(*run.ColumnNames, withGroundwater)) return true;
    if (SameNames(*run.ColumnNames, withoutGroundwater)) return false;
    return std::nullopt;
}

bool RunHasGroundwater(const TWaterLimitedOutput& run, bool fileHasGroundwater)
{
    // Example: 16 names equal to withoutGroundwater give false even when fileHasGroundwater is
    // true; 14 names give fileHasGroundwater.
    return GroundwaterByNames(run).value_or(fileHasGroundwater);
}
