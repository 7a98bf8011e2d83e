// The model run on every sample session and its output read back: each value the readers
// return is recomputed here from the file's own lines, by the model's layout (labels, table
// rows, blocks), not by the readers' word positions. Every session and block present is
// checked, whichever production levels and summary files the model writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BatchCommand.h"
#include "SessionCommands.h"
#include "output/DetailedOutput.h"
#include "output/SummaryOutput.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {

// Another model build or workspace can be checked by naming them in the environment.
std::string Setting(const char* env, const char* builtIn)
{
    // An empty variable counts as unset, so the built-in value is used.
    const char* v = std::getenv(env);
    return v && *v ? v : builtIn;
}

std::vector<std::string> Lines(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string s;
    while (std::getline(in, s)) {
        // Only one trailing carriage return is removed, so CRLF and LF files give the same lines.
        if (!s.empty() && s.back() == '\r') s.pop_back();
        lines.push_back(s);
    }
    return lines;
}

std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> t;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        t.push_back(w);
    return t;
}

std::string Trim(const std::string& s)
{
    // Only blanks are trimmed, not tabs. A line of blanks gives an empty string.
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string First(const std::string& line)
{
    const auto t = Tokens(line);
    return t.empty() ? std::string() : t.front();
}

// An optional sign followed by at least one digit, and nothing else. "+" alone, "12.5" and "x" are
// not integers.
bool IsInt(const std::string& w)
{
    if (w.empty()) return false;
    std::size_t i = w[0] == '-' || w[0] == '+' ? 1 : 0;
    if (i == w.size()) return false;
    for (; i < w.size(); ++i)
        if (w[i] < '0' || w[i] > '9') return false;
    return true;
}

// Expected words are cut to their first 16 characters so they compare with the readers' values.
std::string Cut16(const std::string& s) { return s.substr(0, 16); }
// Words shorter than 8 characters are right-aligned to 8 with leading blanks; longer ones are only
// cut to 16. For example, "120" becomes five blanks then "120".
std::string Padded(const std::string& w) { return Cut16(w.size() >= 8 ? w : std::string(8 - w.size(), ' ') + w); }

// A row's words from the given one on, as the 25 values of a TOutputLine.
std::vector<std::string> Row(const std::vector<std::string>& words, std::size_t from, bool padded)
{
    // There are always 25 slots. Missing words leave empty strings and words past the 25th are
    // dropped.
    std::vector<std::string> v(25);
    for (std::size_t k = 0; k < 25 && from + k < words.size(); ++k)
        v[k] = padded ? Padded(words[from + k]) : Cut16(words[from + k]);
    return v;
}

// The reader's values are indexed from 1, so index 0 is skipped.
std::vector<std::string> Values(const TOutputLine& line)
{
    std::vector<std::string> v;
    for (int k = 1; k <= TOutputLine::Count; ++k)
        v.push_back(line.Value[static_cast<std::size_t>(k)].str());
    return v;
}

// "label: value   label: value" pairs of a balance line; "capillary rise" has no colon.
std::vector<std::pair<std::string, std::string>> Pairs(std::string line)
{
    std::vector<std::pair<std::string, std::string>> p;
    const std::string cap = "capillary rise";
    // For "capillary rise   1.2   percolation: 3.4", the pair (capillary rise, 1.2) is taken
    // first. The line is then cut after "1.2", so the colon loop sees only the percolation pair.
    // With no third word, the value is empty and the cut falls right after the label.
    if (Trim(line).rfind(cap, 0) == 0) {
        const auto t = Tokens(line);
        p.emplace_back(cap, t.size() > 2 ? t[2] : "");
        const auto at = line.find(t.size() > 2 ? t[2] : cap, line.find(cap) + cap.size());
        line = line.substr(at + (t.size() > 2 ? t[2].size() : 0));
    }
    std::size_t pos = 0;
    for (;;) {
        // Each label is the text between the previous value and the next colon. Its value is the
        // first word after the colon, or empty when nothing follows it.
        const auto colon = line.find(':', pos);
        if (colon == std::string::npos) break;
        const std::string label = Trim(line.substr(pos, colon - pos));
        auto b = line.find_first_not_of(' ', colon + 1);
        if (b == std::string::npos) b = line.size();
        auto e = line.find(' ', b);
        if (e == std::string::npos) e = line.size();
        p.emplace_back(label, line.substr(b, e - b));
        pos = e;
    }
    return p;
}

// The text after the label, without the blanks that follow it.
std::string After(const std::string& line, const std::string& label)
{
    const auto at = line.find(label);
    // A missing label gives a visible "<no label>" text, so the difference shows in the failure
    // message instead of matching an empty field.
    if (at == std::string::npos) return "<no " + label + ">";
    const auto b = line.find_first_not_of(' ', at + label.size());
    return b == std::string::npos ? std::string() : line.substr(b);
}

// One run's header, table rows and summary line as recomputed from the file. The balance fields
// are filled only for water-limited runs that have balance blocks.
struct TExpectedRun {
    bool Water = false;
    std::string RunName, RunYear, RainYear;
    std::map<std::string, std::string> Header;  // the other header fields by name
    std::vector<std::string> Info;              // water-limited: the level line and the second and third after it
    std::vector<std::pair<std::string, std::vector<std::string>>> Days;
    std::vector<std::string> Summary;
    std::map<std::string, std::string> Balance;  // field name -> value
    bool HasBalance = false;
};

// The balance lines' labels as the readers' field names; the root-zone block has its own.
const std::map<std::string, std::string> WholeLabels = {{"init within 10 m", "InitMaxRootZone"},
                                                        {"init max root zone", "InitMaxRootZone"},
                                                        {"final within 10 m", "FinalMaxRootZone"},
                                                        {"final max root zone", "FinalMaxRootZone"},
                                                        {"init surf storage", "InitSurfStorage"},
                                                        {"final surf storage", "FinalSurfStorage"},
                                                        {"irrigation", "Irrigation"},
                                                        {"evap water surface", "EvapWaterSurface"},
                                                        {"rainfall", "Rainfall"},
                                                        {"evap soil surface", "EvapSoilSurface"},
                                                        {"transpiration", "Transpiration"},
                                                        {"to atmos", "ToAtmos"},
                                                        {"surface runoff", "SurfaceRunoff"},
                                                        {"lost through drains", "LostToDeepSoil"},
                                                        {"lost to deep soil", "LostToDeepSoil"},
                                                        {"TOTAL INIT + IN", "TotalInitIn"},
                                                        {"TOTAL FINAL + OUT", "TotalFinalOut"},
                                                        {"checksum", "CheckSum1"}};
// The root-zone block maps "transpiration" and "evap soil surface" to their own Root fields, apart
// from the whole-profile ones. In the whole block, two label pairs each share one field: "lost
// through drains" and "lost to deep soil", and the two "init" or "final" max-root-zone wordings.
const std::map<std::string, std::string> RootLabels = {{"init water stock", "InitialWaterStock"},
                                                       {"final water stock", "FinalWaterStock"},
                                                       {"infiltration", "Infiltration"},
                                                       {"evap soil surface", "EvapSoilSurfaceRoot"},
                                                       {"added by root growth", "AddedByRootGrowth"},
                                                       {"transpiration", "TranspirationRoot"},
                                                       {"capillary rise", "CapillaryRise"},
                                                       {"percolation", "Perculation"},
                                                       {"TOTAL INIT + IN", "TotalInitInRoot"},
                                                       {"FINAL + OUT", "FinalOut"},
                                                       {"checksum", "Checksum2"}};

// Reads from the line after the heading up to the first line without words. Within one block, the
// first "change" goes to Change1 and any later one to Change2. An unknown label fails the test,
// and ASSERT_NE returns from this function only.
void ReadBalanceBlock(const std::vector<std::string>& lines, std::size_t i,
                      const std::map<std::string, std::string>& labels, TExpectedRun& run)
{
    int changes = 0;
    for (++i; i < lines.size() && !Tokens(lines[i]).empty(); ++i)
        for (const auto& [label, value] : Pairs(lines[i])) {
            if (label == "change") {
                run.Balance[++changes == 1 ? "Change1" : "Change2"] = value;
                continue;
            }
            const auto it = labels.find(label);
            ASSERT_NE(it, labels.end()) << "unknown balance label '" << label << "' in: " << lines[i];
            run.Balance[it->second] = value;
        }
}

// Walks the lines once. Each RUNNAM line starts a run whose fixed sequence of header lines is read
// in place, which moves i forward. The balance headings that follow attach to the last run read.
std::vector<TExpectedRun> ExpectedRuns(const std::vector<std::string>& lines)
{
    std::vector<TExpectedRun> runs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string first = First(lines[i]);
        if (first == "RUNNAM") {
            TExpectedRun r;
            // The run name is the text after "->", trimmed and cut to 16.
            r.RunName = Cut16(Trim(lines[i].substr(lines[i].find("->") + 2)));
            while (++i < lines.size() && First(lines[i]) != "WEATHER->") {
            }
            r.Header["WeatherName"] = After(lines.at(i), "station:");
            const std::string& file = lines.at(++i);
            // The start year is the first word after "start year:", the 11 characters skipped
            // here. The weather file is the text between "file:" and " start year:".
            r.RunYear = Tokens(file.substr(file.find("start year:") + 11)).at(0);
            r.Header["WeatherFile"] = Trim(After(file, "file:").substr(0, After(file, "file:").find(" start year:")));
            const auto rain = Tokens(lines.at(++i));
            // When the third word is "name:", rain comes from its own file. Its name, then a file
            // line, then a line whose last word is the year follow. Otherwise the rain text
            // follows "->" on one line, that line's last word is the year, and the rain file is
            // empty.
            if (rain.size() > 2 && rain[2] == "name:") {
                r.Header["RainName"] = After(lines[i], "name:");
                r.Header["RainFile"] = After(lines.at(i + 1), "file:");
                i += 2;
                r.RainYear = Tokens(lines.at(i)).back();
            } else {
                r.Header["RainName"] = After(lines[i], "->");
                r.Header["RainFile"] = "";
                r.RainYear = rain.back();
            }
            // Crop name, crop file, soil name, soil file and start are expected on the five lines
            // that follow, in that order.
            r.Header["CropName"] = After(lines.at(++i), "name:");
            r.Header["CropFile"] = After(lines.at(++i), "file:");
            r.Header["SoilName"] = After(lines.at(++i), "name:");
            r.Header["SoilFile"] = After(lines.at(++i), "file:");
            r.Header["Start"] = After(lines.at(++i), "->");
            while (++i < lines.size() && First(lines[i]) != "DATES:") {
            }
            r.Header["StartDay"] = First(After(lines.at(i), "start day:"));
            r.Header["SowingDate"] = First(After(lines[i], "sowing date:"));
            r.Header["EmergenceDate"] = First(After(lines[i], "emergence date:"));
            while (++i < lines.size() && First(lines[i]) != "POTENTIAL" && First(lines[i]) != "WATER") {
            }
            r.Water = First(lines.at(i)) == "WATER";
            // The level heading is kept together with the second and third lines after it,
            // skipping the line right below it.
            if (r.Water) r.Info = {lines[i], lines.at(i + 2), lines.at(i + 3)};
            // The table starts at the first line whose first word is an integer. It runs up to the
            // first blank line, and each row is keyed by its first word with padded values.
            while (++i < lines.size() && !IsInt(First(lines[i]))) {
            }
            for (; i < lines.size() && !Tokens(lines[i]).empty(); ++i) {
                const auto t = Tokens(lines[i]);
                r.Days.emplace_back(t[0], Row(t, 0, true));
            }
            // The summary is the next integer-led line after the table's blank line. Its values
            // are cut to 16 but not padded.
            while (++i < lines.size() && !IsInt(First(lines[i]))) {
            }
            if (i < lines.size()) r.Summary = Row(Tokens(lines[i]), 0, false);
            runs.push_back(std::move(r));
        } else if (lines[i].rfind("WATER BALANCE WHOLE", 0) == 0 && !runs.empty()) {
            runs.back().HasBalance = true;
            ReadBalanceBlock(lines, i, WholeLabels, runs.back());
        } else if (lines[i].rfind("WATER BALANCE ROOT ZONE", 0) == 0 && !runs.empty()) {
            runs.back().HasBalance = true;
            ReadBalanceBlock(lines, i, RootLabels, runs.back());
        }
    }
    return runs;
}

// The keys must match the field names that WholeLabels and RootLabels map to, or the comparison
// below would find no expected value.
std::map<std::string, std::string> BalanceFields(const TWaterBalance& b)
{
    return {{"InitMaxRootZone", b.InitMaxRootZone.str()},
            {"FinalMaxRootZone", b.FinalMaxRootZone.str()},
            {"Change1", b.Change1.str()},
            {"Change2", b.Change2.str()},
            {"InitSurfStorage", b.InitSurfStorage.str()},
            {"FinalSurfStorage", b.FinalSurfStorage.str()},
            {"Irrigation", b.Irrigation.str()},
            {"EvapWaterSurface", b.EvapWaterSurface.str()},
            {"Rainfall", b.Rainfall.str()},
            {"EvapSoilSurface", b.EvapSoilSurface.str()},
            {"Transpiration", b.Transpiration.str()},
            {"ToAtmos", b.ToAtmos.str()},
            {"SurfaceRunoff", b.SurfaceRunoff.str()},
            {"LostToDeepSoil", b.LostToDeepSoil.str()},
            {"TotalInitIn", b.TotalInitIn.str()},
            {"TotalFinalOut", b.TotalFinalOut.str()},
            {"CheckSum1", b.CheckSum1.str()},
            {"InitialWaterStock", b.InitialWaterStock.str()},
            {"FinalWaterStock", b.FinalWaterStock.str()},
            {"Infiltration", b.Infiltration.str()},
            {"EvapSoilSurfaceRoot", b.EvapSoilSurfaceRoot.str()},
            {"AddedByRootGrowth", b.AddedByRootGrowth.str()},
            {"TranspirationRoot", b.TranspirationRoot.str()},
            {"CapillaryRise", b.CapillaryRise.str()},
            {"Perculation", b.Perculation.str()},
            {"TotalInitInRoot", b.TotalInitInRoot.str()},
            {"FinalOut", b.FinalOut.str()},
            {"Checksum2", b.Checksum2.str()}};
}

// Compares the reader's entry with the run recomputed from the file: key and run name, the two
// years cut to 16, the twelve header fields, every day row and the summary line.
template <class TRun>
void CheckRun(const TListEntry<TRun>& got, const TExpectedRun& want)
{
    SCOPED_TRACE("run " + want.RunName + ", year " + want.RunYear);
    EXPECT_EQ(got.Key, want.RunName);
    EXPECT_EQ(got.Object.Header.RunName, want.RunName);
    EXPECT_EQ(got.Object.Header.RunYear, Cut16(want.RunYear));
    EXPECT_EQ(got.Object.Header.RainYear, Cut16(want.RainYear));
    const THeader& h = got.Object.Header;
    const std::map<std::string, std::string> header = {
        {"WeatherName", h.WeatherName}, {"WeatherFile", h.WeatherFile}, {"RainName", h.RainName},
        {"RainFile", h.RainFile},       {"CropName", h.CropName},       {"CropFile", h.CropFile},
        {"SoilName", h.SoilName},       {"SoilFile", h.SoilFile},       {"Start", h.Start},
        {"StartDay", h.StartDay},       {"SowingDate", h.SowingDate},   {"EmergenceDate", h.EmergenceDate}};
    EXPECT_EQ(header, want.Header);
    ASSERT_EQ(got.Object.Days.size(), want.Days.size());
    for (std::size_t d = 0; d < want.Days.size(); ++d) {
        EXPECT_EQ(got.Object.Days[d].Key, want.Days[d].first) << "row " << d;
        EXPECT_EQ(Values(got.Object.Days[d].Object), want.Days[d].second) << "row " << d;
    }
    EXPECT_EQ(Values(got.Object.Summary), want.Summary);
}

// The nutrient block of each run: its header names the run, then the comma fields and the
// three columns of the production lines.
struct TExpectedNutrients {
    // Run name taken from the heading, between "(run " and ";".
    std::string RunName;
    std::vector<std::vector<std::string>> Rows;  // bas, rec, then the eight production lines
};

// Each block heading gives one entry. The two comma lines after it are each cut or padded to three
// fields. The production lines from "Leaves" on are split at "|", at most eight of them, and
// reading stops early at a line that does not give exactly three columns.
std::vector<TExpectedNutrients> ExpectedNutrients(const std::vector<std::string>& lines)
{
    std::vector<TExpectedNutrients> blocks;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("SUMMARY CROP PRODUCTION AND NUTRIENT", 0) != 0) continue;
        TExpectedNutrients n;
        const auto at = lines[i].find("(run ");
        if (at != std::string::npos) n.RunName = lines[i].substr(at + 5, lines[i].find(';', at) - at - 5);
        for (int k = 1; k <= 2; ++k) {
            std::vector<std::string> fields;
            std::stringstream in(lines.at(i + static_cast<std::size_t>(k)));
            for (std::string f; std::getline(in, f, ',');)
                fields.push_back(Cut16(f));
            fields.resize(3);
            n.Rows.push_back(fields);
        }
        std::size_t j = i + 3;
        while (j < lines.size() && First(lines[j]) != "Leaves")
            ++j;
        for (int row = 0; row < 8 && j < lines.size(); ++row, ++j) {
            std::vector<std::string> cols;
            std::stringstream in(lines[j]);
            for (std::string f; std::getline(in, f, '|');)
                cols.push_back(f);
            if (cols.size() != 3) break;
            // The first column's last word is the value, because the row name stands before it.
            n.Rows.push_back({Cut16(Tokens(cols[0]).back()), Cut16(Trim(cols[1])), Cut16(Trim(cols[2]))});
        }
        blocks.push_back(std::move(n));
    }
    return blocks;
}

// The reader's triple is indexed 1 to 3.
std::vector<std::string> Triple(const TNutrients::TTriple& t) { return {t[1].str(), t[2].str(), t[3].str()}; }

void CheckDetailed(const fs::path& outFile)
{
    SCOPED_TRACE(outFile.filename().string());
    const auto lines = Lines(outFile);
    TDetailedOutput out;
    ASSERT_TRUE(out.ReadOutputFile(outFile.string()));
    const auto runs = ExpectedRuns(lines);
    ASSERT_FALSE(runs.empty());

    // Runs are split by level in file order, so the k-th potential or water run must be the
    // reader's k-th entry of that list.
    std::vector<const TExpectedRun*> pot, wat;
    for (const auto& r : runs)
        (r.Water ? wat : pot).push_back(&r);
    ASSERT_EQ(out.Data.PotentialList.size(), pot.size());
    ASSERT_EQ(out.Data.WaterList.size(), wat.size());
    for (std::size_t k = 0; k < pot.size(); ++k)
        CheckRun(out.Data.PotentialList[k], *pot[k]);
    for (std::size_t k = 0; k < wat.size(); ++k) {
        CheckRun(out.Data.WaterList[k], *wat[k]);
        const auto& info = out.Data.WaterList[k].Object.Info;
        EXPECT_EQ((std::vector<std::string>{info[1], info[2], info[3]}), wat[k]->Info);
    }

    EXPECT_EQ(out.Data.HasWaterLimited, !wat.empty());
    std::vector<const TExpectedRun*> balanced;
    for (const auto* r : wat)
        if (r->HasBalance) balanced.push_back(r);
    // Only water-limited runs that had a balance heading are expected in the balance list.
    ASSERT_EQ(out.Data.BalanceList.size(), balanced.size());
    for (std::size_t k = 0; k < balanced.size(); ++k) {
        const auto& got = out.Data.BalanceList[k];
        SCOPED_TRACE("balance of run " + balanced[k]->RunName);
        EXPECT_EQ(got.Key, balanced[k]->RunName);
        EXPECT_EQ(got.Object.RunYear, Cut16(balanced[k]->RunYear));
        const auto fields = BalanceFields(got.Object);
        auto want = balanced[k]->Balance;
        // Without groundwater the model writes no capillary rise; the reader gives "0.0".
        if (want.count("InitialWaterStock") && !want.count("CapillaryRise")) want["CapillaryRise"] = "0.0";
        for (const auto& [name, value] : fields) {
            const auto it = want.find(name);
            // Fields the file does not show are expected to be empty.
            EXPECT_EQ(value, it == want.end() ? std::string() : Cut16(it->second)) << name;
        }
    }

    const auto nutrients = ExpectedNutrients(lines);
    EXPECT_EQ(out.Data.HasNutrients, !nutrients.empty());
    // Fewer blocks than reader entries is allowed here. A surplus entry is then reported inside
    // the loop, with its own message.
    ASSERT_LE(nutrients.size(), out.Data.NutrientsList.size());
    for (std::size_t k = 0; k < out.Data.NutrientsList.size(); ++k) {
        const auto& got = out.Data.NutrientsList[k];
        SCOPED_TRACE("nutrients of run " + got.Key);
        ASSERT_LT(k, nutrients.size()) << "a nutrient entry without a block";
        const auto& want = nutrients[k];
        EXPECT_EQ(got.Key, want.RunName);
        const auto& n = got.Object;
        const std::vector<std::vector<std::string>> rows = {
            Triple(n.bas),          Triple(n.rec),        Triple(n.Leaves),       Triple(n.Stems),
            Triple(n.StorageOrgan), Triple(n.Ratio),      Triple(n.HarvestIndex), Triple(n.FertilizerN),
            Triple(n.FertilizerP),  Triple(n.FertilizerK)};
        ASSERT_EQ(want.Rows.size(), rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(rows[r], want.Rows[r]) << "line " << r;
    }
}

// A ".pps" or ".wps" file: runs begin with a "**SEMORA" line; year rows have an integer first
// word and more words; the means lines follow the rows.
struct TExpectedSumRun {
    // Only the first run's description is filled in; every later run keeps all nine fields empty.
    std::map<std::string, std::string> Header;  // the first run's description, by field name
    std::vector<std::pair<std::string, std::vector<std::string>>> Years;
    std::vector<std::vector<std::string>> Means;  // empty, or the three lines
};

// A "**SEMORA" line starts a run. Year rows attach to the last run started. The means lines start
// at "MEANS" in a water-limited file and at "** MEANS" in a potential one.
std::vector<TExpectedSumRun> ExpectedSumRuns(const std::vector<std::string>& lines, bool water)
{
    std::vector<TExpectedSumRun> runs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto t = Tokens(lines[i]);
        if (t.empty()) continue;
        if (t[0] == "**SEMORA") {
            runs.emplace_back();
            auto& h = runs.back().Header;
            for (const char* f : {"WeatherName", "WeatherFile", "RainName", "RainFile", "CropName", "CropFile",
                                  "SoilName", "SoilFile", "Groundwater"})
                h[f] = "";
            if (runs.size() > 1) continue;
            std::size_t j = i + 1;
            while (j < lines.size() && First(lines[j]) != "WEATHER->")
                ++j;
            // The header needs at least seven lines after WEATHER->; with fewer, the fields stay
            // empty.
            if (j + 7 >= lines.size()) continue;
            h["WeatherName"] = After(lines[j], "station:");
            const std::string file = After(lines[++j], "file:");
            h["WeatherFile"] = Trim(file.substr(0, file.find(" start year:")));
            if (Tokens(lines[++j]).size() > 2 && Tokens(lines[j])[2] == "name:") {
                h["RainFile"] = After(lines[j + 1], "file:");
                // A rain file's name is expected joined with its year, as in "name, year".
                h["RainName"] = After(lines[j], "name:") + ", " + After(lines[j + 2], "year:");
                j += 2;
            } else {
                h["RainName"] = After(lines[j], "->");
            }
            h["CropName"] = After(lines.at(++j), "name:");
            h["CropFile"] = After(lines.at(++j), "file:");
            h["SoilName"] = After(lines.at(++j), "name:");
            h["SoilFile"] = After(lines.at(++j), "file:");
            const std::string& gw = lines.at(++j);
            // The groundwater line is taken from its first non-blank character. A line of blanks
            // gives an empty text because std::min clamps npos to the size.
            h["Groundwater"] = gw.substr(std::min(gw.size(), gw.find_first_not_of(' ')));
        } else if (!runs.empty() && IsInt(t[0]) && t.size() > 1) {
            runs.back().Years.emplace_back(t[0], Row(t, 0, true));
        } else if (!runs.empty() && i + 2 < lines.size() &&
                   (water ? t[0] == "MEANS" : t.size() > 1 && t[0] == "**" && t[1] == "MEANS")) {
            // The first means line drops its leading label words: 5 in a water-limited file, 6 in
            // a potential one. The next two lines drop 3 and 4.
            const std::size_t skip = water ? 5 : 6, skipNext = water ? 3 : 4;
            runs.back().Means = {Row(t, skip, true), Row(Tokens(lines[i + 1]), skipNext, true),
                                 Row(Tokens(lines[i + 2]), skipNext, true)};
        }
    }
    return runs;
}

// The run name is expected to be the second word of the first year row, trimmed because Row padded
// it. The three summary lines are expected to hold 25 empty values when the file has no means
// lines.
template <class TSum>
void CheckSumRuns(const TObjectList<TSum>& got, const std::vector<TExpectedSumRun>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE("summary run " + std::to_string(k + 1));
        const auto& run = got[k].Object;
        ASSERT_EQ(run.Years.size(), want[k].Years.size());
        if (!want[k].Years.empty()) {
            EXPECT_EQ(run.RunName, Trim(want[k].Years[0].second[1]));
        }
        EXPECT_EQ(got[k].Key, run.RunName);
        const std::map<std::string, std::string> header = {
            {"WeatherName", run.WeatherName}, {"WeatherFile", run.WeatherFile}, {"RainName", run.RainName},
            {"RainFile", run.RainFile},       {"CropName", run.CropName},       {"CropFile", run.CropFile},
            {"SoilName", run.SoilName},       {"SoilFile", run.SoilFile},       {"Groundwater", run.Groundwater}};
        EXPECT_EQ(header, want[k].Header);
        for (std::size_t y = 0; y < want[k].Years.size(); ++y) {
            EXPECT_EQ(run.Years[y].Key, want[k].Years[y].first);
            EXPECT_EQ(Values(run.Years[y].Object), want[k].Years[y].second) << "year row " << y;
        }
        for (std::size_t s = 1; s <= 3; ++s)
            EXPECT_EQ(Values(run.Summary[s]),
                      want[k].Means.empty() ? std::vector<std::string>(25) : want[k].Means[s - 1])
                << "means line " << s;
    }
}

void CheckSummaries(const fs::path& outFile)
{
    TSummaryOutput sum;
    sum.ReadOutputFiles(outFile.string());
    // Each summary file is resolved case-insensitively. A missing .pps or .wps file means the
    // reader's list is expected to be empty.
    const fs::path pps = dx::ResolveCase(SummaryFileName(outFile.string(), "pps"));
    const fs::path wps = dx::ResolveCase(SummaryFileName(outFile.string(), "wps"));
    const fs::path st = dx::ResolveCase(SummaryFileName(outFile.string(), "sum"));
    {
        SCOPED_TRACE(pps.filename().string());
        CheckSumRuns(sum.PotentialOutputList,
                     fs::exists(pps) ? ExpectedSumRuns(Lines(pps), false) : std::vector<TExpectedSumRun>{});
    }
    {
        SCOPED_TRACE(wps.filename().string());
        CheckSumRuns(sum.WaterLimitedOutputList,
                     fs::exists(wps) ? ExpectedSumRuns(Lines(wps), true) : std::vector<TExpectedSumRun>{});
    }
    SCOPED_TRACE(st.filename().string());
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    if (fs::exists(st)) {
        const auto lines = Lines(st);
        std::size_t i = 0;
        // The .sum rows follow the "**PS" line and end with the first line without words. That
        // blank line is also kept, as a row with an empty key and 25 empty values.
        while (i < lines.size() && First(lines[i]) != "**PS")
            ++i;
        // The rows up to and with the first line without words.
        for (++i; i < lines.size(); ++i) {
            const auto t = Tokens(lines[i]);
            rows.emplace_back(t.empty() ? "" : t[0], Row(t, 0, true));
            if (t.empty()) break;
        }
    }
    ASSERT_EQ(sum.Summary.Years.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(sum.Summary.Years[r].Key, rows[r].first);
        EXPECT_EQ(Values(sum.Summary.Years[r].Object), rows[r].second) << "row " << r;
    }
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own copy of the workspace, with the output and meteo/dbmrep
        // directories created. The model is named as the platform expects.
        fs::copy(Setting("SEMORA_ROUNDTRIP_DATA", SEMORA_DATA_DIR), dir.path(), fs::copy_options::recursive);
        for (const char* d : {"output", "meteo/dbmrep"})
            fs::create_directories(dir.path() / d);
        fs::copy_file(Setting("SEMORA_ROUNDTRIP_MODEL", SEMORA_MODEL_PATH), dir.path() / "program" / plat::ProgramFileName("semora"));
        options.ProgramDir = dir.str() + "program";
    }

    // The working session first, then every saved one.
    std::vector<std::string> Sessions() const
    {
        // The empty name stands for the working session. The saved .smx sessions follow in sorted
        // order, with the extension matched regardless of case.
        std::vector<std::string> s{""};
        for (const auto& e : fs::directory_iterator(dir.path() / "runio"))
            if (dx::UpperCase(e.path().extension().string()) == ".SMX") s.push_back(e.path().string());
        std::sort(s.begin() + 1, s.end());
        return s;
    }

    std::vector<fs::path> OutputFiles() const
    {
        std::vector<fs::path> f;
        for (const auto& e : fs::directory_iterator(dir.path() / "output"))
            if (dx::UpperCase(e.path().extension().string()) == ".OUT") f.push_back(e.path());
        return f;
    }

    TTempDir dir;
    TFakeDialogs dialogs;
    TSessionOptions options;
};

}  // namespace

TEST_F(RoundTrip, EveryValueReadIsTheValueTheModelWrote)
{
    for (const std::string& session : Sessions()) {
        SCOPED_TRACE(session.empty() ? "working session" : fs::path(session).filename().string());
        // The output directory is emptied before each run, so the one .OUT file found is this
        // session's own.
        fs::remove_all(dir.path() / "output");
        fs::create_directories(dir.path() / "output");
        options.Session = session;
        // On failure, the last dialog text shown is printed as the reason.
        ASSERT_EQ(RunRun(options), ExitOk) << (dialogs.shown.empty() ? "" : dialogs.shown.back().text);
        const auto outFiles = OutputFiles();
        ASSERT_EQ(outFiles.size(), 1u);
        CheckDetailed(outFiles[0]);
        CheckSummaries(outFiles[0]);
    }
}
