/*
 * Builds the detailed output file's text as CR LF lines appended to the caller's string: a file
 * header, then for each run a description block, dates, a day table with its unit line, and a
 * summary line. Water-limited runs may also get one or both water balances. Both run writers call
 * AppendRunDescription first. Their column headers go through AppendFormatLine, and their day rows
 * through the three TLineFormat objects, which are parsed once when the program starts. The
 * balances and the nutrient summary turn numbers into text with FixedText and pad them with %8s or
 * %9s.
 */
#include "model/OutputWriter.h"

#include "model/FixedFormat.h"
#include "textio/StrUtils.h"

namespace {

// Same line end as AppendFormatLine adds, so lines from Line and from the formats can be mixed.
constexpr const char* Eol = "\r\n";

// The day rows, which are most of the output, with their formats parsed once.
const TLineFormat PotentialRow("%5d %4d %5d %5.2f %7.1f %7.0f %7.0f %7.0f %7.0f %6.2f %6.2f %7.1f %7.1f %7.1f");
// 15 conversions in the order of the groundwater header's columns and widths (YEAR to dry). The
// constructor throws std::logic_error on an unsupported conversion, and at namespace scope that
// happens before main.
const TLineFormat GroundwaterRow("%5d %4d %7.0f %7.0f %7.0f %6.2f %5.0f %6.1f %6.2f %6.2f %6.3f %6.2f %6.1f %4d %4d");
// 16 conversions, one more than with groundwater, matching the free-drainage header column by
// column.
const TLineFormat FreeDrainageRow(
    "%5d %4d %7.0f %7.0f %7.0f %7.0f %6.2f %5.0f %6.3f %6.2f %6.2f %6.1f %6.2f %6.2f %4d %4d");

// An empty s writes a blank line.
void Line(std::string& out, const std::string& s)
{
    out += s;
    out += Eol;
}

// Every wording has five words before "year", so the year always lands at word 8, e.g. "RAIN ->
// spread over rainy days, year 1990".
std::string RainLine(const TRunHeader& h)
{
    // One line: the description from word 3, the rain year as word 8.
    const std::string y = std::to_string(h.RainYear);
    // Option 2 never reaches here because AppendRunDescription handles it. Any other value,
    // including the default 3, takes the weather-data wording.
    switch (h.RainOption) {
    case 0: return "RAIN -> generated from monthly statistics, year " + y;
    case 1: return "RAIN -> spread over rainy days, year " + y;
    default: return "RAIN -> as in weather data, year " + y;
    }
}

}  // namespace

// Three lines: the two title lines and a blank one.
std::string OutputFileHeader(const std::string& session)
{
    std::string out;
    Line(out, "** SEMORA crop growth model, detailed output");
    Line(out, "** Session: " + session);
    Line(out, "");
    return out;
}

// The rain part is three lines for option 2 and one line otherwise, so the block's length depends
// on RainOption.
void AppendRunDescription(std::string& out, const TRunHeader& h)
{
    Line(out, "WEATHER-> station: " + h.WeatherName);
    Line(out, "   file: " + h.WeatherFile + " start year: " + std::to_string(h.RunYear));
    // Only option 2 names a separate rain file, so only it gets the name, file and year lines.
    if (h.RainOption == 2) {
        Line(out, "RAIN -> name: " + h.RainName);
        Line(out, "   file: " + h.RainFile);
        Line(out, "   year: " + std::to_string(h.RainYear));
    } else {
        Line(out, RainLine(h));
    }
    Line(out, "CROP -> name: " + h.CropName);
    Line(out, "   file: " + h.CropFile);
    Line(out, "SOIL -> name: " + h.SoilName);
    Line(out, "   file: " + h.SoilFile);
}

void AppendPotentialRun(std::string& out, const TRunHeader& h, const TSeasonResult& r)
{
    Line(out, "RUNNAM -> " + h.RunName);
    AppendRunDescription(out, h);
    Line(out, "START -> " + h.StartText);
    Line(out, "");
    Line(out, "DATES: start day: " + std::to_string(h.StartDay) + " ; sowing date: " + FormatDate(r.Sowing) +
                  " ; emergence date: " + FormatDate(r.Emergence));
    Line(out, "");
    Line(out, "POTENTIAL CROP PRODUCTION");
    // The headers and unit line use the same widths as PotentialRow (5, 4, 5, 5, 7 ...), so each
    // title sits over its column.
    AppendFormatLine(out, "%5s %4s %5s %5s %7s %7s %7s %7s %7s %6s %6s %7s %7s %7s", "YEAR", "DAY", "IDSEM", "DVS", "TSUM", "WLV",
                     "WST", "WSO", "TAGP", "LAI", "TRA", "GASS", "MRES", "DMI");
    AppendFormatLine(out, "%5s %4s %5s %5s %7s %7s %7s %7s %7s %6s %6s %7s %7s %7s", "", "", "", "", "degrd", "kg/ha", "kg/ha",
                     "kg/ha", "kg/ha", "m2/m2", "mm/d", "CH2O", "CH2O", "kg/ha/d");
    // The arguments must follow PotentialRow's conversions in order. AppendLine throws
    // std::logic_error if a kind does not match, for example a double given for a %d.
    for (const auto& row : r.Rows)
        PotentialRow.AppendLine(out, row.Year, row.Doy, row.Idsem, row.DVS, row.TSUM, row.WLV, row.WST, row.WSO, row.TAGP,
                                row.LAI, row.TRA, row.GASS, row.MRES, row.DMI);
    Line(out, "");
    AppendFormatLine(out, "%5s %5s %7s %7s %7s %7s %7s %6s %7s %7s %8s %8s", "HALT", "ANTH", "TWRT", "TWLV", "TWST", "TWSO", "TAGP",
                     "HINDEX", "TRANSP", "TRC", "GASST", "MREST");
    AppendFormatLine(out, "%5s %5s %7s %7s %7s %7s %7s %6s %7s %7s %8s %8s", "doy", "doy", "kg/ha", "kg/ha", "kg/ha", "kg/ha",
                     "kg/ha", "-", "mm", "l/kg", "kg/ha", "kg/ha");
    // Anthesis.Year of zero means the crop never flowered, and -99 is then written as the anthesis
    // day.
    AppendFormatLine(out, "%5d %5d %7.0f %7.0f %7.0f %7.0f %7.0f %6.3f %7.1f %7.1f %8.0f %8.0f", r.Halt.Doy,
                     r.Anthesis.Year ? r.Anthesis.Doy : -99, r.TWRT, r.TWLV, r.TWST, r.TWSO, r.TAGP, r.HINDEX, r.TRANSP, r.TRC,
                     r.GASST, r.MREST);
    Line(out, "");
}

namespace {

// FixedText writes a value that rounds to zero without a minus sign, so a change of -0.001 shows
// as "0.00".
std::string F(double v, int dec) { return FixedText(v, dec); }

void WholeSystemBalance(std::string& out, const TRunHeader& h, const TSeasonResult& r)
{
    const TWaterBalanceResult& b = r.Water;
    const TWaterTotals& t = b.Totals;
    // IZT 1 means a groundwater table. It changes the labels for the stock (within 10 m or the
    // maximum root zone) and for the losses (drains or deep soil).
    const bool gw = h.IZT == 1;
    // Initial stocks plus inflows. For example, 30.00 in the system, 0.00 on the surface, 0.00
    // irrigation and 20.00 rain give 50.00.
    const double in = t.InitSystem + t.InitSurface + t.Irrigation + t.Rain;
    // Final stocks plus every outflow. It should equal in, but the checksum printed is CheckSystem
    // as computed by the model, not in minus outTotal.
    const double outTotal = b.FinalSystem + b.FinalSurface + t.EvapWater + t.EvapSoil + t.Transpiration + t.Runoff + t.Lost;
    Line(out, "WATER BALANCE WHOLE SYSTEM  (1 dimens. column; cm)");
    if (gw)
        AppendFormatLine(out, "   init within 10 m: %8s   final within 10 m: %8s   change: %8s", F(t.InitSystem, 2).c_str(),
                         F(b.FinalSystem, 2).c_str(), F(b.FinalSystem - t.InitSystem, 2).c_str());
    else
        AppendFormatLine(out, "   init max root zone: %8s   final max root zone: %8s   change: %8s", F(t.InitSystem, 2).c_str(),
                         F(b.FinalSystem, 2).c_str(), F(b.FinalSystem - t.InitSystem, 2).c_str());
    AppendFormatLine(out, "   init surf storage: %8s   final surf storage: %8s   change: %8s", F(t.InitSurface, 2).c_str(),
                     F(b.FinalSurface, 2).c_str(), F(b.FinalSurface - t.InitSurface, 2).c_str());
    AppendFormatLine(out, "   irrigation: %8s   evap water surface: %8s", F(t.Irrigation, 2).c_str(), F(t.EvapWater, 2).c_str());
    AppendFormatLine(out, "   rainfall: %8s   evap soil surface: %8s", F(t.Rain, 2).c_str(), F(t.EvapSoil, 2).c_str());
    // "to atmos" is the sum of the two evaporation terms and transpiration.
    AppendFormatLine(out, "   transpiration: %8s   to atmos: %8s", F(t.Transpiration, 2).c_str(),
                     F(t.EvapWater + t.EvapSoil + t.Transpiration, 2).c_str());
    AppendFormatLine(out, "   surface runoff: %8s", F(t.Runoff, 2).c_str());
    if (gw) AppendFormatLine(out, "   lost through drains: %8s", F(t.Lost, 2).c_str());
    else AppendFormatLine(out, "   lost to deep soil: %8s", F(t.Lost, 2).c_str());
    // The checksum is printed to 3 decimals and the totals to 2.
    AppendFormatLine(out, "   TOTAL INIT + IN: %8s   TOTAL FINAL + OUT: %8s   checksum: %8s", F(in, 2).c_str(), F(outTotal, 2).c_str(),
                     F(b.CheckSystem, 3).c_str());
    Line(out, "");
}

void RootZoneBalance(std::string& out, const TRunHeader& h, const TSeasonResult& r)
{
    const TWaterBalanceResult& b = r.Water;
    const TWaterTotals& t = b.Totals;
    // Capillary rise is always counted in the total, though its value is printed only with
    // groundwater.
    const double in = t.InitRoot + t.Infiltration + t.AddedByRoots + t.CapillaryRise;
    const double outTotal = b.FinalRoot + t.EvapSoil + t.Transpiration + t.Percolation;
    Line(out, "WATER BALANCE ROOT ZONE  (cm)");
    AppendFormatLine(out, "   init water stock: %8s   final water stock: %8s", F(t.InitRoot, 2).c_str(), F(b.FinalRoot, 2).c_str());
    AppendFormatLine(out, "   infiltration: %8s   evap soil surface: %8s", F(t.Infiltration, 2).c_str(), F(t.EvapSoil, 2).c_str());
    AppendFormatLine(out, "   added by root growth: %8s   transpiration: %8s", F(t.AddedByRoots, 2).c_str(),
                     F(t.Transpiration, 2).c_str());
    // Without groundwater the capillary-rise label is dropped and the line holds percolation
    // alone.
    if (h.IZT == 1)
        AppendFormatLine(out, "   capillary rise %8s   percolation: %8s", F(t.CapillaryRise, 2).c_str(), F(t.Percolation, 2).c_str());
    else
        AppendFormatLine(out, "   percolation: %8s", F(t.Percolation, 2).c_str());
    AppendFormatLine(out, "   TOTAL INIT + IN: %8s   FINAL + OUT: %8s   checksum: %8s", F(in, 2).c_str(), F(outTotal, 2).c_str(),
                     F(b.CheckRoot, 3).c_str());
    Line(out, "");
}

}  // namespace

void AppendWaterLimitedRun(std::string& out, const TRunHeader& h, const TSeasonResult& r)
{
    // Selects both the table layout (15 or 16 columns) and the wording of the production-level
    // line.
    const bool gw = h.IZT == 1;
    Line(out, "RUNNAM -> " + h.RunName);
    AppendRunDescription(out, h);
    Line(out, "START -> " + h.StartText);
    Line(out, "");
    // One word more than the potential dates line: the date on which the water balance starts.
    Line(out, "DATES: start day: " + std::to_string(h.StartDay) + " (" + FormatDate(r.WaterStart) + ") ; sowing date: " +
                  FormatDate(r.Sowing) + " ; emergence date: " + FormatDate(r.Emergence));
    Line(out, "");
    // The wording depends on IOXWL: 1 names both drought and oxygen shortage, any other value only
    // drought.
    Line(out, std::string("WATER LIMITED CROP PRODUCTION, ") + (gw ? "with groundwater" : "free drainage, no groundwater") +
                  (h.IOXWL == 1 ? ", effects of drought and oxygen shortage" : ", effects of drought only"));
    Line(out, "   ------------------------------------------------------------------------");
    Line(out, "   " + h.SoilInfo);
    Line(out, "   " + h.WaterInfo);
    Line(out, "");
    if (gw) {
        AppendFormatLine(out, "%5s %4s %7s %7s %7s %6s %5s %6s %6s %6s %6s %6s %6s %4s %4s", "YEAR", "DAY", "WLV", "WST", "WSO", "LAI",
                         "RD", "RAIN", "TRA", "EVAP", "SM", "SS", "ZT", "wet", "dry");
        AppendFormatLine(out, "%5s %4s %7s %7s %7s %6s %5s %6s %6s %6s %6s %6s %6s %4s %4s", "", "", "kg/ha", "kg/ha", "kg/ha", "m2/m2",
                         "cm", "mm", "mm/d", "mm/d", "vol.fr", "cm", "cm", "days", "days");
        // The row's fields must be passed in GroundwaterRow's order; the free-drainage branch
        // passes TAGP, RESRV and AVAIL instead of SS and ZT.
        for (const auto& w : r.Rows)
            GroundwaterRow.AppendLine(out, w.Year, w.Doy, w.WLV, w.WST, w.WSO, w.LAI, w.RD, w.RAIN, w.TRA, w.EVAP, w.SM, w.SS,
                                      w.ZT, w.Wet, w.Dry);
    } else {
        AppendFormatLine(out, "%5s %4s %7s %7s %7s %7s %6s %5s %6s %6s %6s %6s %6s %6s %4s %4s", "YEAR", "DAY", "WLV", "WST", "WSO",
                         "TAGP", "LAI", "RD", "SM", "RESRV", "AVAIL", "RAIN", "TRA", "EVA", "wet", "dry");
        AppendFormatLine(out, "%5s %4s %7s %7s %7s %7s %6s %5s %6s %6s %6s %6s %6s %6s %4s %4s", "", "", "kg/ha", "kg/ha", "kg/ha",
                         "kg/ha", "m2/m2", "cm", "vol.fr", "cm", "cm", "mm", "mm/d", "mm/d", "days", "days");
        for (const auto& w : r.Rows)
            FreeDrainageRow.AppendLine(out, w.Year, w.Doy, w.WLV, w.WST, w.WSO, w.TAGP, w.LAI, w.RD, w.SM, w.RESRV, w.AVAIL,
                                       w.RAIN, w.TRA, w.EVAP, w.Wet, w.Dry);
    }
    Line(out, "");
    AppendFormatLine(out, "%5s %5s %7s %7s %7s %7s %7s %6s %7s %8s %8s %4s %4s", "HALT", "ANTH", "TWRT", "TWLV", "TWST", "TWSO", "TAGP",
                     "HINDEX", "TRC", "GASST", "MREST", "wet", "dry");
    AppendFormatLine(out, "%5s %5s %7s %7s %7s %7s %7s %6s %7s %8s %8s %4s %4s", "doy", "doy", "kg/ha", "kg/ha", "kg/ha", "kg/ha",
                     "kg/ha", "-", "l/kg", "kg/ha", "kg/ha", "days", "days");
    // Anthesis uses the same -99 rule as the potential run. The wet and dry day counts end the
    // line as %4d.
    AppendFormatLine(out, "%5d %5d %7.0f %7.0f %7.0f %7.0f %7.0f %6.3f %7.1f %8.0f %8.0f %4d %4d", r.Halt.Doy,
                     r.Anthesis.Year ? r.Anthesis.Doy : -99, r.TWRT, r.TWLV, r.TWST, r.TWSO, r.TAGP, r.HINDEX, r.TRC, r.GASST,
                     r.MREST, r.WetDays, r.DryDays);
    Line(out, "");
    // IBAL 1 gives the whole-system balance, 2 the root-zone balance, 3 both, and any other value
    // (the default 0) neither.
    if (h.IBAL == 1 || h.IBAL == 3) WholeSystemBalance(out, h, r);
    if (h.IBAL == 2 || h.IBAL == 3) RootZoneBalance(out, h, r);
}

void AppendNutrientSummary(std::string& out, const std::string& runName, const TNutrientSummary& n)
{
    // The three values are the potential, nutrient-limited and water-limited columns. The label is
    // left-aligned in 24 characters and the values are right-aligned in 9, separated by " | ".
    auto row = [&](const char* label, const double (&v)[3], int dec) {
        AppendFormatLine(out, "%-24s %9s | %9s | %9s", label, F(v[0], dec).c_str(), F(v[1], dec).c_str(), F(v[2], dec).c_str());
    };
    Line(out, "SUMMARY CROP PRODUCTION AND NUTRIENT REQUIREMENTS  (run " + runName + "; QUEFTS)");
    Line(out, "Nbas = " + F(n.Base[0], 1) + ", Pbas = " + F(n.Base[1], 1) + ", Kbas = " + F(n.Base[2], 1));
    Line(out, "Nrec = " + F(n.Rec[0], 2) + ", Prec = " + F(n.Rec[1], 2) + ", Krec = " + F(n.Rec[2], 2));
    Line(out, "--------------------------- Crop production ---------------------------");
    // The header uses spaces where the rows have " | ", keeping the same widths so the titles line
    // up.
    AppendFormatLine(out, "%-24s %9s   %9s   %9s", "(kg/ha)", "Potential", "Nutr.lim.", "Water-lim.");
    row("Leaves kg/ha", n.Leaves, 0);
    row("Stems kg/ha", n.Stems, 0);
    row("Storage organ kg/ha", n.StorageOrgan, 0);
    row("Ratio SO/straw -", n.Ratio, 2);
    row("Harvest index -", n.HarvestIndex, 2);
    row("Fertilizer N kg/ha", n.FertN, 0);
    row("Fertilizer P kg/ha", n.FertP, 0);
    row("Fertilizer K kg/ha", n.FertK, 0);
    // The note is written only when the caller has filled it, so the block ends with or without
    // it, followed by a blank line.
    if (!n.AdviceNote.empty()) Line(out, n.AdviceNote);
    Line(out, "");
}
