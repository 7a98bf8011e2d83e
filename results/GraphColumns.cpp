/*
 * Holds one fixed column table for each kind of output, and GraphColumns picks one by the kind's
 * number. Each table starts with its time columns (year, day and, for potential production, days
 * after sowing), which are not selectable. These are followed by the selectable variables and end
 * with the composite. The spans returned point into static constexpr arrays, so they stay valid
 * for the whole run.
 */
#include "results/GraphColumns.h"

namespace {

// Kind 1; the three leading time columns carry their own units, and the composite is in kg/ha.
constexpr TGraphColumn potential[] = {
    {"YEAR", "Year number (YEAR)", "n", false},
    {"DAY", "Day number (DAY)", "n", false},
    {"IDSEM", "Day number after sowing (IDSEM)", "-", false},
    {"DVS", "Development Stage (DVS)", "-", true},
    {"TSUM", "Temperature Sum (TSUM)", "", true},
    {"WLV", "Living Leaves (WLV)", "", true},
    {"WST", "Living Stems (WST)", "", true},
    {"WSO", "Living Storage Organs (WSO)", "", true},
    {"TAGP", "Total Above Ground Production (TAGP)", "", true},
    {"LAI", "Leaf Area Index (LAI)", "", true},
    {"TRA", "Transpiration Rate (TRA)", "", true},
    {"GASS", "Gross Assimilation Rate (GASS)", "", true},
    {"MRES", "Maintenance Respiration Rate (MRES)", "", true},
    {"DMI", "Dry Matter Increase Rate (DMI)", "", true},
    {"WLV+WST+WSO=TAGP", "WLV + WST + WSO = TAGP", "kg/ha", true},
};

// Kind 2; its composite adds transpiration and evaporation, in mm/d.
constexpr TGraphColumn withGroundwater[] = {
    {"YEAR", "Year number (YEAR)", "n", false},
    {"DAY", "Day Number (DAY)", "n", false},
    {"WLV", "Living Leaves (WLV)", "", true},
    {"WST", "Living Stems (WST)", "", true},
    {"WSO", "Living Storage Organs (WSO)", "", true},
    {"LAI", "Leaf Area Index (LAI)", "", true},
    {"RD", "Actual Rooting Depth (RD)", "", true},
    {"RAIN", "Total Rainfall (RAIN)", "", true},
    {"TRA", "Transpiration Rate (TRA)", "", true},
    {"EVAP", "(EVAP)", "", true},
    {"SM", "Soil Moisture Content (SM)", "", true},
    {"SS", "(SS)", "", true},
    {"ZT", "(ZT)", "", true},
    {"wet", "Days with stress conditions (too wet) (wet)", "", true},
    {"dry", "Days with stress conditions (too dry) (dry)", "", true},
    {"TRA+EVAP", "TRA + EVAP", "mm/d", true},
};

// Kind 3; its composite adds the two water capacities, in cm.
constexpr TGraphColumn withoutGroundwater[] = {
    {"YEAR", "Year number (YEAR)", "n", false},
    {"DAY", "Day Number (DAY)", "n", false},
    {"WLV", "Living Leaves (WLV)", "", true},
    {"WST", "Living Stems (WST)", "", true},
    {"WSO", "Living Storage Organs (WSO)", "", true},
    {"TAGP", "Total Above Ground Production (TAGP)", "", true},
    {"LAI", "Leaf Area Index (LAI)", "", true},
    {"RD", "Actual Rooting Depth (RD)", "", true},
    {"SM", "Soil Moisture Content (SM)", "", true},
    {"RESRV", "Potential Available Water Capacity (in and below actual root zone) (RESRV)", "", true},
    {"AVAIL", "Actual Available Water Capacity (in actual root zone) (AVAIL)", "", true},
    {"RAIN", "Total Rainfall in Simulated Period (RAIN)", "", true},
    {"TRA", "Transpiration Rate (TRA)", "", true},
    {"EVA", "Evaporation Rate from Soil (EVA)", "", true},
    {"wet", "Days with stress conditions (too wet) (wet)", "", true},
    {"dry", "Days with stress conditions (too dry) (dry)", "", true},
    {"RESRV+AVAIL", "RESRV + AVAIL", "cm", true},
};

}  // namespace

std::span<const TGraphColumn> GraphColumns(int outputKind)
{
    switch (outputKind) {
        case 1:
            return potential;
        case 2:
            return withGroundwater;
        case 3:
            return withoutGroundwater;
        default:
            // An unknown kind gives no columns rather than an error.
            return {};
    }
}
