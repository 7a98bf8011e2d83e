#pragma once
// The columns of the model's day tables, in file order: the headings the result windows show
// and the graph view offers.
#include <optional>
#include <span>

class TWaterLimitedOutput;

struct TColumnHeading {
    const char* Name;
    const char* Unit;
};

std::span<const TColumnHeading> PotentialColumns();
// 15 columns with groundwater, 16 without.
std::span<const TColumnHeading> WaterLimitedColumns(bool groundwater);

// Whether this run's table has the groundwater layout: by the names over its own table when
// they are those of one of the two layouts, otherwise by the file's presence flag.
bool RunHasGroundwater(const TWaterLimitedOutput& run, bool fileHasGroundwater);
// The layout the names over the run's table give, when they are those of one of the two.
std::optional<bool> GroundwaterByNames(const TWaterLimitedOutput& run);
