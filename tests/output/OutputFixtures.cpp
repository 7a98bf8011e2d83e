/*
 * Builds the text of detailed and summary output files line by line from a TRunSpec or a list of
 * TSumRun, so that a test can switch single blocks on or off. Header, Table and Balance each
 * return one block joined by Lines. Run puts these blocks together and adds Balance only for
 * water-limited runs. Nutrients writes a nutrient summary whose values count up from a base. Pps
 * and Wps both start from one shared summary header and then append each run's year rows; they
 * differ in how runs are separated and how means are written.
 */
#include "OutputFixtures.h"

namespace fixture {

// Every line gets CR LF, the last one too. An empty vector gives an empty string, and {""} gives a
// lone CR LF, which the callers use as a blank line.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// The run name is followed by two blanks. The run's year appears in the weather line and, in the
// one-line rain form, in the rain line as well; the three-line rain form has a fixed year instead.
std::string Header(const TRunSpec& run)
{
    std::vector<std::string> l = {
        "RUNNAM = " + run.name + "  ",
        "WEATHER-> : Hupsel (NL) station",
        "file: ../meteo/nivawe/HUP1 start year: " + run.year,
    };
    if (run.threeLineRain) {
        l.push_back("RAIN-> rainfall name: Generated rain");
        l.push_back("file: ../meteo/rain/GEN RAIN.RAI");
        l.push_back("year: 1985");
    } else {
        l.push_back("RAIN-> : Hupsel rain data of year " + run.year);
    }
    l.push_back("CROP-> crop name: Winter wheat");
    l.push_back("file: ../cropd/WHEAT1.CAB");
    l.push_back("SOIL-> soil name: Clay loam");
    l.push_back("file: ../soild/CLAY.SOL");
    l.push_back("START : at sowing day 280");
    l.push_back("");
    // Water-limited and potential headers word the start line differently ("crop sowing date"
    // against "sowing date") and have different production titles. Only water-limited headers add
    // an info line, a groundwater or free drainage line and a soil moisture line.
    if (run.water) {
        l.push_back("Start day wb 270 ; crop sowing date 280 ; emergence date 295");
        l.push_back("");
        l.push_back("WATER LIMITED CROP PRODUCTION");
        l.push_back("  info line to skip");
        // The groundwater flag sets this line, and it also picks the wording of several Balance
        // lines.
        l.push_back(run.groundwater ? "  groundwater at 120 cm" : "  free drainage");
        l.push_back("  soil moisture at field capacity");
    } else {
        l.push_back("Start day wb 270 ; sowing date 280 ; emergence date 295");
        l.push_back("");
        l.push_back("POTENTIAL CROP PRODUCTION");
    }
    return Lines(l);
}

// Gives a blank line, two column header lines, each day row as given, a blank line, the totals
// header and the summary line. With the default days that is 8 lines. The summary line is pushed
// even when it is empty, so an empty summary still leaves a blank line.
std::string Table(const TRunSpec& run)
{
    std::vector<std::string> l = {"", "  YEAR DAY IDSEM DVS", "            degrd kg/ha"};
    for (const auto& d : run.days) l.push_back(d);
    l.push_back("");
    l.push_back("  HALT ANTH TWRT");
    l.push_back(run.summary);
    return Lines(l);
}

// Either block can be left out through balance or rootZone; with both false the result is an empty
// string.
std::string Balance(const TRunSpec& run)
{
    std::vector<std::string> l;
    // With groundwater, the storage line names a zone rather than the max root zone, and the deep
    // loss reads 1.2 instead of 1.3. The root-zone block also gains a capillary rise of 2.0, with
    // percolation at 1.0 instead of 1.1.
    const bool gw = run.groundwater;
    if (run.balance) {
        l.push_back("");
        l.push_back("WATER BALANCE WHOLE SYSTEM  (1 dimens. column; cm)");
        l.push_back(gw ? "init within zone : 25.3 final within zone : 12.1 change: -13.2"
                       : "init max root zone: 25.3 final max root zone: 12.1 change: -13.2");
        l.push_back("init surf storage: 0.1 final surf storage: 0.2 change: 0.1");
        l.push_back("irrigation: 0.0 evap water surface: 0.3");
        l.push_back("rainfall: 30.5 evap soil surface: 8.2");
        l.push_back("transp: 20.1 to atmos: 28.6");
        l.push_back("surface runoff: 0.4");
        l.push_back(gw ? "lost to deep: 1.2" : "lost to deep soil: 1.3");
        l.push_back("TOTAL INIT + IN: 55.8 TOTAL FINAL + OUT: 55.7 checksum: 0.1");
    }
    if (run.rootZone) {
        l.push_back("");
        l.push_back("WATER BALANCE ROOT ZONE");
        l.push_back("init water stock: 10.2 final water stock: 8.1");
        l.push_back("infiltration: 25.0 evap soil surface: 8.3");
        l.push_back("added by root growth: 3.1 transpiration: 20.2");
        l.push_back(gw ? "capillary rise 2.0 percolation: 1.0" : "percolation: 1.1");
        l.push_back("TOTAL INIT + IN: 38.3 FINAL + OUT: 38.4 checksum: -0.1");
    }
    return Lines(l);
}

// Balance is appended only when water is set, so balance, rootZone and the balance wording for
// groundwater have no effect on a potential run.
std::string Run(const TRunSpec& run)
{
    std::string s = Header(run) + Table(run);
    if (run.water) s += Balance(run);
    return s;
}

// Every value is base plus a fixed offset. With base 100 the first line reads "Nbas = 100, Pbas =
// 101, Kbas = 102", Leaves reads 110 : 111 : 112, and Fertilizer K reads 180 : 181 : 182.
std::string Nutrients(int base)
{
    auto v = [&](int off) { return std::to_string(base + off); };
    return Lines({
        "",
        "SUMMARY CROP PRODUCTION AND NUTRIENT REQUIREMENTS",
        "Nbas = " + v(0) + ", Pbas = " + v(1) + ", Kbas = " + v(2),
        "Nrec = " + v(3) + ", Prec = " + v(4) + ", Krec = " + v(5),
        "---------- Crop production ----------",
        "                Potential  Nutrient limited  Water limited",
        "Leaves : " + v(10) + " : " + v(11) + " : " + v(12),
        "Stems : " + v(20) + " : " + v(21) + " : " + v(22),
        "Storage organ : " + v(30) + " : " + v(31) + " : " + v(32),
        "Ratio SO/straw : " + v(40) + " : " + v(41) + " : " + v(42),
        "Harvest index : " + v(50) + " : " + v(51) + " : " + v(52),
        "Fertilizer N : " + v(60) + " : " + v(61) + " : " + v(62),
        "Fertilizer P : " + v(70) + " : " + v(71) + " : " + v(72),
        "Fertilizer K : " + v(80) + " : " + v(81) + " : " + v(82),
    });
}

namespace {
// Shared by Pps and Wps. Its weather year and its three-line rain year are fixed at 1990, whatever
// the runs hold.
std::string SumHeader(bool threeLineRain)
{
    std::vector<std::string> l = {
        "**SEMORA summary output",
        "OUTPUT of the runs",
        "WEATHER-> : Hupsel (NL) station",
        "file: ../meteo/nivawe/NL 1 start year: 1990",
    };
    if (threeLineRain) {
        l.push_back("RAIN-> rainfall name: Generated rain");
        l.push_back("file: ../meteo/rain/GEN.RAI");
        l.push_back("year: 1990");
    } else {
        l.push_back("RAIN-> : Hupsel rain");
    }
    l.push_back("CROP crop name: Winter wheat");
    l.push_back("file: ../cropd/WHEAT1.CAB");
    l.push_back("SOIL soil name: Clay loam");
    l.push_back("file: ../soild/CLAY.SOL");
    l.push_back("no groundwater influence");
    return Lines(l);
}

// Each row's two values count from 1001 and 2001 by the row's position k. The second year row of a
// run therefore holds 1002 and 2002, and k starts again for each run.
std::string YearRows(const TSumRun& run)
{
    std::vector<std::string> l = {"", " YEAR RUNNAM TWSO TAGP"};
    int k = 0;
    for (const auto& y : run.years) {
        ++k;
        l.push_back(y + " " + run.name + " " + std::to_string(1000 + k) + " " + std::to_string(2000 + k));
    }
    return Lines(l);
}
}  // namespace

// After each run's rows comes either a four-line means block, whose first line is "**", or a
// single blank line when the run has no means.
std::string Pps(const std::vector<TSumRun>& runs, bool threeLineRain)
{
    std::string s = SumHeader(threeLineRain);
    for (const auto& r : runs) {
        s += YearRows(r);
        if (r.means)
            s += Lines({"**", "** MEANS OF ALL YEARS :: 1001.5 2001.5", "** STDEV OF YEARS 0.7 0.8",
                        "** CV OF YEARS 0.01 0.02"});
        else
            s += Lines({""});
    }
    return s;
}

// Unlike Pps, each run after the first is preceded by a separator line, and every run's rows are
// followed by a blank line. The means block has three lines without leading stars.
std::string Wps(const std::vector<TSumRun>& runs, bool threeLineRain)
{
    std::string s = SumHeader(threeLineRain);
    bool first = true;
    for (const auto& r : runs) {
        if (!first) s += Lines({"**SEMORA next run"});
        first = false;
        s += YearRows(r);
        s += Lines({""});
        if (r.means) s += Lines({"MEANS of all years : 1001.5 2001.5", "STDEV : : 0.7 0.8", "CV : : 0.01 0.02"});
    }
    return s;
}

}  // namespace fixture
