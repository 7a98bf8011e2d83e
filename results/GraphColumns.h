#pragma once
// The columns the graph view offers for each kind of day table: 1 potential production,
// 2 water-limited with groundwater, 3 water-limited without. The entries that stand in the file
// are its columns in file order; the last entry of each list is a composite of several columns.
#include <span>

struct TGraphColumn {
    const char* Name;
    const char* Description;
    const char* Unit;  // empty: learnt from the file's units line
    bool Selectable;
};

// Empty for any other kind.
std::span<const TGraphColumn> GraphColumns(int outputKind);
