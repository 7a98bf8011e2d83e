/*
 * Tests the results command, which reads a session's detailed output and its summary files, prints
 * them as JSON or CSV or only checks them, and reports damage as warnings on the error stream. A
 * fixture writes sessions into a temporary folder and calls RunResults with string streams. The
 * streamed JSON is compared byte for byte with the tree that the readers build directly. Further
 * cases cover long and 8-bit values, damaged or cut files, missing or unreadable summary files,
 * FIFOs and devices, and the built program's exit codes and the start of its output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "OutputFixtures.h"
#include "ResultsCommand.h"
#include "output/DetailedOutput.h"
#include "output/OutputCheck.h"
#include "output/SummaryOutput.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"
#include "tests/support/TestPlatform.h"

using nlohmann::json;

namespace {

class ResultsCommandTest : public ::testing::Test {
protected:
    // A session's output: two reruns of both levels with groundwater, nutrients, summary files.
    std::string WriteSession(const std::string& name = "SMX.OUT")
    {
        // The detailed file holds, in order: potential R1, water-limited R1 with groundwater,
        // potential R2, then two nutrient blocks with bases 100 and 200. JsonMirrorsTheReaders
        // expects these blocks keyed R1 and R2 in that order.
        fixture::TRunSpec w;
        w.water = true;
        w.groundwater = true;
        std::string text = fixture::Run({}) + fixture::Run(w);
        fixture::TRunSpec p2;
        p2.name = "R2";
        text += fixture::Run(p2) + fixture::Nutrients(100) + fixture::Nutrients(200);
        const std::string file = dir.Write(name, text);
        // The .wps file holds R1 with means and R2 with a single year row and no means. The .sum
        // file holds one row under its marker line, followed by a blank line.
        dir.Write("SMX.pps", fixture::Pps({fixture::TSumRun{}}));
        dir.Write("SMX.wps", fixture::Wps({fixture::TSumRun{}, fixture::TSumRun{"R2", {"1990"}, false}}));
        dir.Write("SMX.sum", fixture::Lines({"**PS", "R1 5000 300", ""}));
        return file;
    }

    int Run(TResultsOptions options)
    {
        // Both streams are emptied so that each call's output can be checked on its own when one
        // test calls Run several times.
        out.str("");
        err.str("");
        return RunResults(options, out, err);
    }

    // The JSON of the readers' whole tree, as the command would print it.
    static std::string TreeJsonText(const std::string& file)
    {
        // Reads the same file through both readers, outside the command, and dumps the tree with a
        // trailing newline. The streamed output of the command must equal this text exactly.
        TDetailedOutput detailed(file);
        detailed.ReadOutputFile(file);
        TSummaryOutput summary;
        summary.ReadOutputFiles(file);
        const json whole{{"detailed", DetailedToJson(detailed)}, {"summary", SummaryToJson(summary)}};
        return whole.dump() + "\n";
    }

    TFakeDialogs dialogs;
    TTempDir dir;
    std::ostringstream out, err;
};

}  // namespace

TEST_F(ResultsCommandTest, JsonMirrorsTheReaders)
{
    const std::string file = WriteSession();
    ASSERT_EQ(Run({file, false, ""}), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const json j = json::parse(out.str());
    const json& d = j.at("detailed");
    EXPECT_EQ(d.at("FileName"), file);
    EXPECT_EQ(d.at("HasGroundwater"), true);
    EXPECT_EQ(d.at("HasWaterLimited"), true);
    EXPECT_EQ(d.at("HasWaterBalance"), true);
    EXPECT_EQ(d.at("HasRootZone"), true);
    EXPECT_EQ(d.at("HasNutrients"), true);

    const json& pot = d.at("PotentialList");
    ASSERT_EQ(pot.size(), 2u);
    EXPECT_EQ(pot[0].at("key"), "R1");
    EXPECT_EQ(pot[1].at("key"), "R2");
    EXPECT_EQ(pot[0].at("Header").at("CropName"), "Winter wheat");
    EXPECT_EQ(pot[0].at("Header").at("SowingDate"), "280");
    // Padding kept, trailing empty values dropped.
    EXPECT_EQ(pot[0].at("Days")[0], (json{{"key", "280"}, {"Value", {"     280", "    1990", "    0.10", "    12.5"}}}));
    // The totals come without the padding to 8 characters that the day values keep.
    EXPECT_EQ(pot[0].at("Summary"), (json{"320", "1500", "2.5"}));

    const json& water = d.at("WaterList");
    ASSERT_EQ(water.size(), 1u);
    EXPECT_EQ(water[0].at("Info")[0], "WATER LIMITED CROP PRODUCTION");
    EXPECT_EQ(water[0].at("RainYear"), "");
    EXPECT_EQ(water[0].at("Days").size(), 2u);

    const json& bal = d.at("BalanceList");
    ASSERT_EQ(bal.size(), 1u);
    // These are the groundwater variants of Balance; without groundwater, LostToDeepSoil would be
    // 1.3 and there would be no capillary rise line.
    EXPECT_EQ(bal[0].at("LostToDeepSoil"), "1.2");
    EXPECT_EQ(bal[0].at("CapillaryRise"), "2.0");
    // Checksum2 comes from the root-zone block (-0.1), and CheckSum1 comes from the whole-system
    // block (0.1).
    EXPECT_EQ(bal[0].at("Checksum2"), "-0.1");
    EXPECT_EQ(bal[0].at("CheckSum1"), "0.1");

    const json& nut = d.at("NutrientsList");
    ASSERT_EQ(nut.size(), 2u);
    EXPECT_EQ(nut[1].at("key"), "R2");
    // The bas line is split at its commas, and the blank after each comma stays in the value.
    EXPECT_EQ(nut[0].at("bas"), (json{"Nbas = 100", " Pbas = 101", " Kbas = 102"}));
    // Base 200 plus offsets 80, 81 and 82 gives the Fertilizer K values.
    EXPECT_EQ(nut[1].at("FertilizerK"), (json{"280", "281", "282"}));

    const json& s = j.at("summary");
    ASSERT_EQ(s.at("PotentialOutputList").size(), 1u);
    EXPECT_EQ(s.at("PotentialOutputList")[0].at("CropName"), "Winter wheat");
    // This is the second year row of R1: k = 2 gives 1002 and 2002, each padded to 8 characters
    // like the year and the run name.
    EXPECT_EQ(s.at("PotentialOutputList")[0].at("Years")[1].at("Value"), (json{"    1991", "      R1", "    1002", "    2002"}));
    EXPECT_EQ(s.at("PotentialOutputList")[0].at("Summary")[2], (json{"    0.01", "    0.02"}));
    ASSERT_EQ(s.at("WaterLimitedOutputList").size(), 2u);
    // R2 has no means, so its summary holds three empty arrays.
    EXPECT_EQ(s.at("WaterLimitedOutputList")[1].at("Summary"), (json{json::array(), json::array(), json::array()}));
    // The .sum row is keyed by its first word, R1. The trailing blank line becomes an entry with
    // an empty key and no values.
    EXPECT_EQ(s.at("Summary").at("Years"), (json{{{"key", "R1"}, {"Value", {"      R1", "    5000", "     300"}}},
                                                 {{"key", ""}, {"Value", json::array()}}}));
}

// The command writes the JSON run by run; the text must be that of the whole tree.
TEST_F(ResultsCommandTest, StreamedJsonIsTheWholeTreesText)
{
    fixture::TRunSpec latin;
    latin.name = "R\xe9";
    // Values that must be escaped, and 8-bit text, in the day rows.
    fixture::TRunSpec odd;
    odd.days = {"280 1990 \"q\" back\\slash \x01\x1f \x7f\xe9", "\"281\" 1990 tab\tin \xc3\xbc",
                "282 1990 abcdefghij\"k abcdefgh\x05 abcdefghijklmno\\ abcdefghijklmnop\xe9"};
    // Plain rows the fast path writes: words of 8 and more characters, one past 16, and more
    // than 25 words.
    fixture::TRunSpec wide;
    wide.days = {"280 1990 abcdefgh abcdefghijklmnopqrstuvw 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24",
                 "281 1990 12345678901234567 x"};
    // Covers five files: the full session, one plain run, wide rows, an 8-bit run name, and day
    // rows that need escaping. Each file must stream exactly the whole tree's text.
    const std::string files[] = {WriteSession(), dir.Write("one.out", fixture::Run({})),
                                 dir.Write("wide.out", fixture::Run(wide)),
                                 dir.Write("latin.out", fixture::Run(latin) + fixture::Run({})),
                                 dir.Write("odd.out", fixture::Run(odd) + fixture::Run({}))};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Run({file, false, ""});
        EXPECT_EQ(out.str(), TreeJsonText(file));
    }
}

// Values longer than the 16 characters the windows show: --json and --csv give each one whole,
// wherever it stands (a day row, the totals, a run name, a water balance, a nutrient summary, the
// summary files' rows and means); the JSON stays valid, text stays text, and the streamed text is
// still the tree's.
struct TLongCase {
    const char* what;
    std::string word;  // as the file has it
    std::string json;  // the value in the JSON, padded like the readers' values
    std::string csv;   // the CSV field
};

TEST_F(ResultsCommandTest, LongValuesAreGivenWhole)
{
    const std::string wide(1500, '7');  // past the room of the fast path for plain rows
    // For the short value, json is the padded reader form ("0.10" becomes "    0.10"); for long
    // values it is the whole word, with 8-bit bytes turned into UTF-8. For csv, a field containing
    // a quote or a comma is quoted with its inner quotes doubled, and 8-bit bytes are left as they
    // are.
    const TLongCase cases[] = {
        {"20-digit number", "12345678901234567890", "12345678901234567890", "12345678901234567890"},
        {"17-character name", "SanJavier_wheat01", "SanJavier_wheat01", "SanJavier_wheat01"},
        {"normal value", "0.10", "    0.10", "0.10"},
        {"long number with an exponent", "1.2345678901234567E+05", "1.2345678901234567E+05", "1.2345678901234567E+05"},
        {"long text to escape", "De_Bilt_\\dry\"_sown", "De_Bilt_\\dry\"_sown", "\"De_Bilt_\\dry\"\"_sown\""},
        {"long 8-bit text", "Sevilla_M\xfcller_rain", "Sevilla_M\xc3\xbcller_rain", "Sevilla_M\xfcller_rain"},
        {"long text with commas", "Hupsel,clay,irrigated", "Hupsel,clay,irrigated", "\"Hupsel,clay,irrigated\""},
        {"1500 digits", wide, wide, wide},
    };
    for (const TLongCase& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::TRunSpec pot;
        pot.name = c.word;
        // The fixture header writes the year into both the weather line and the one-line rain
        // line, so RunYear and RainYear both carry the word.
        pot.year = c.word;  // the run's and the rain's year
        pot.days = {"280 1990 " + c.word + " 7", "281 1990 0.12 8"};
        pot.summary = "320 " + c.word + " 2.5";
        // The water-limited copy shares the potential run's name, year, days and summary, and its
        // balance gets its own long values below.
        fixture::TRunSpec water = pot;
        water.water = true;
        std::string waterText = fixture::Run(water);
        // "rainfall: 30.5" is 14 characters, "transpiration: 20.2" (in the root-zone block) is 19,
        // and "Leaves : 110" is 12. Each is replaced by its label followed by the long word.
        waterText.replace(waterText.find("rainfall: 30.5"), 14, "rainfall: " + c.word);
        waterText.replace(waterText.find("transpiration: 20.2"), 19, "transpiration: " + c.word);
        std::string nutrients = fixture::Nutrients(100);
        nutrients.replace(nutrients.find("Leaves : 110"), 12, "Leaves : " + c.word);
        const std::string file = dir.Write("LONG.OUT", fixture::Run(pot) + waterText + nutrients);
        std::string pps = fixture::Pps({fixture::TSumRun{c.word}});
        // The first "1001.5" is the first value of the means line, so the summary's means carry
        // the word.
        pps.replace(pps.find("1001.5"), 6, c.word);
        dir.Write("LONG.pps", pps);
        dir.Write("LONG.sum", fixture::Lines({"**PS", "R1 " + c.word + " 300", ""}));

        ASSERT_EQ(Run({file, false, ""}), 0) << err.str();
        json j;
        ASSERT_NO_THROW(j = json::parse(out.str()));
        // Fields that the readers keep unpadded should hold the word as written. Only the short
        // case starts with a blank, and then the raw word is wanted; otherwise c.json is used,
        // which for 8-bit text is the UTF-8 form.
        const std::string unpadded = c.json.starts_with(" ") ? c.word : c.json;  // as the file wrote it
        const json& run = j["detailed"]["PotentialList"][0];
        EXPECT_EQ(run["key"], unpadded);
        EXPECT_EQ(run["Header"]["RunName"], unpadded);
        EXPECT_EQ(run["Header"]["RunYear"], unpadded);
        EXPECT_EQ(run["Header"]["RainYear"], unpadded);
        EXPECT_EQ(run["Days"][0]["Value"][2], c.json);
        // A short value beside the long one is still padded to 8 characters: seven blanks and "7".
        EXPECT_EQ(run["Days"][0]["Value"][3], "       7");
        EXPECT_EQ(run["Summary"][1], unpadded);
        EXPECT_EQ(j["detailed"]["WaterList"][0]["Days"][0]["Value"][2], c.json);
        EXPECT_EQ(j["detailed"]["BalanceList"][0]["key"], run["key"]);
        EXPECT_EQ(j["detailed"]["BalanceList"][0]["RunName"], run["key"]);
        EXPECT_EQ(j["detailed"]["BalanceList"][0]["RunYear"], unpadded);
        EXPECT_EQ(j["detailed"]["BalanceList"][0]["Rainfall"], unpadded);
        EXPECT_EQ(j["detailed"]["BalanceList"][0]["TranspirationRoot"], unpadded);
        // This value of the whole-system block was not replaced, and it stays as the file has it.
        EXPECT_EQ(j["detailed"]["BalanceList"][0]["EvapSoilSurface"], "8.2");
        EXPECT_EQ(j["detailed"]["NutrientsList"][0]["key"], run["key"]);
        EXPECT_EQ(j["detailed"]["NutrientsList"][0]["RunName"], run["key"]);
        // Only the first Leaves value was replaced; base 100 leaves 111 and 112 in the other two.
        EXPECT_EQ(j["detailed"]["NutrientsList"][0]["Leaves"], (json{unpadded, "111", "112"}));
        const json& sum = j["summary"]["PotentialOutputList"][0];
        // Value 1 of the first year row is the run-name column, and the summary run is named with
        // the word.
        EXPECT_EQ(sum["Years"][0]["Value"][1], c.json);
        EXPECT_EQ(sum["Summary"][0][0], c.json);
        EXPECT_EQ(j["summary"]["Summary"]["Years"][0]["Value"][1], c.json);

        EXPECT_EQ(out.str(), TreeJsonText(file));

        // run3 is the run name, run year and rain year, which are repeated at the start of every
        // day row. Tables are separated by an empty line, so the first table ends at the first CR
        // LF CR LF.
        ASSERT_EQ(Run({file, true, ""}), 0) << err.str();
        const std::string run3 = c.csv + "," + c.csv + "," + c.csv;  // name and years
        const std::string row = run3 + ",280,1990," + c.csv + ",7\r\n";
        EXPECT_EQ(out.str().substr(0, out.str().find("\r\n\r\n")),
                  "RunName,RunYear,RainYear,YEAR,DAY,IDSEM,DVS\r\n" + row + run3 + ",281,1990,0.12,8");
        EXPECT_NE(out.str().find("\r\n\r\nRunName,RunYear,RainYear,YEAR,DAY,WLV,WST\r\n" + row), std::string::npos);
    }
}

// A Latin-1 name and a name that is already UTF-8 must both come out as the same UTF-8 bytes, so
// UTF-8 input is not converted a second time.
TEST_F(ResultsCommandTest, EightBitTextBecomesValidUtf8)
{
    fixture::TRunSpec r;
    r.name = "M\xfcller";          // Latin-1
    fixture::TRunSpec u;
    u.name = "M\xc3\xbcller";      // UTF-8 already
    const std::string file = dir.Write("x.out", fixture::Run(r) + fixture::Run(u));
    ASSERT_EQ(Run({file, false, ""}), 0) << err.str();
    const json j = json::parse(out.str());
    EXPECT_EQ(j["detailed"]["PotentialList"][0]["key"], "M\xc3\xbcller");
    EXPECT_EQ(j["detailed"]["PotentialList"][1]["key"], "M\xc3\xbcller");
}

TEST_F(ResultsCommandTest, CsvHasOneTableALevel)
{
    fixture::TRunSpec r;
    r.name = "a,b";
    r.days = {"280 1990 0.10", "281 1990 0.12 7"};
    fixture::TRunSpec w;
    w.water = true;
    const std::string file = dir.Write("x.out", fixture::Run(r) + fixture::Run(w));
    ASSERT_EQ(Run({file, true, ""}), 0) << err.str();
    // "a,b" is quoted. The short first row ends with an empty field, so every row has as many
    // fields as its header. A blank line separates the potential table from the water-limited one,
    // and each level has its own column names.
    EXPECT_EQ(out.str(),
              "RunName,RunYear,RainYear,YEAR,DAY,IDSEM,DVS\r\n"
              "\"a,b\",1990,1990,280,1990,0.10,\r\n"
              "\"a,b\",1990,1990,281,1990,0.12,7\r\n"
              "\r\n"
              "RunName,RunYear,RainYear,YEAR,DAY,WLV,WST\r\n"
              "R1,1990,1990,280,1990,0.10,12.5\r\n"
              "R1,1990,1990,281,1990,0.12,14.0\r\n");
}

// A field is the word as the file has it, without the reader's padding and never cut to the 16
// characters the windows show; a tab that begins a word is trimmed like a blank.
TEST_F(ResultsCommandTest, CsvFieldsAreTheWholeWordsTrimmed)
{
    fixture::TRunSpec r;
    // The second row's third word starts with a tab, which the CSV field must drop.
    r.days = {"280 1990 0123456789abcdefghij 7", "281 1990 \tx 8"};
    const std::string file = dir.Write("x.out", fixture::Run(r));
    ASSERT_EQ(Run({file, true, ""}), 0) << err.str();
    // With no water-limited run, the second table is only a header with the three run columns.
    EXPECT_EQ(out.str(),
              "RunName,RunYear,RainYear,YEAR,DAY,IDSEM,DVS\r\n"
              "R1,1990,1990,280,1990,0123456789abcdefghij,7\r\n"
              "R1,1990,1990,281,1990,x,8\r\n"
              "\r\n"
              "RunName,RunYear,RainYear\r\n");
}

// A missing file gives exit code 1, one message on the error stream and nothing on standard
// output.
TEST_F(ResultsCommandTest, UnreadableFileFails)
{
    const std::string missing = dir.str() + "none.out";
    EXPECT_EQ(Run({missing, false, ""}), 1);
    EXPECT_EQ(err.str(), "semora-batch: Error reading outputfile: " + missing + "\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(ResultsCommandTest, DefaultFileComesFromTheDirectorySettings)
{
    // OUTDIR is relative and uses backslashes; it resolves against the prog folder to the results
    // folder beside it. The file written as smx.out in lower case is the one that is returned.
    dir.Write("prog/DIRECT.INI", "[Directory settings for SEMORA]\r\nOUTDIR=..\\results\\\r\n");
    const std::string file = dir.Write("results/smx.out", fixture::Run({}));
    EXPECT_EQ(DefaultOutputFile(dir.str() + "prog"), file);
    ASSERT_EQ(Run({"", false, dir.str() + "prog"}), 0) << err.str();
    EXPECT_EQ(json::parse(out.str())["detailed"]["PotentialList"].size(), 1u);

    // Without the key: the output folder beside the program's.
    dir.Write("prog2/direct.ini", "[Directory settings for SEMORA]\r\n");
    // Without OUTDIR, the default is output/SMX.OUT beside the prog2 folder, even though no such
    // file exists. The INI file written in lower case is still found.
    EXPECT_EQ(DefaultOutputFile(dir.str() + "prog2"), dir.str() + "output/SMX.OUT");

    // With no INI file the lookup throws ESmError, and the command turns this into exit code 1
    // with "File not found" on the error stream.
    EXPECT_THROW(DefaultOutputFile(dir.str() + "nowhere"), ESmError);
    EXPECT_EQ(Run({"", false, dir.str() + "nowhere"}), 1);
    EXPECT_NE(err.str().find("File not found"), std::string::npos);
}

// The program itself: exit codes and where its texts go.
struct TCliCase {
    const char* what;
    std::string args;
    int exitCode;
    std::string stdoutStart;
    friend void PrintTo(const TCliCase& c, std::ostream* os) { *os << c.what; }
};

class BatchProgramTest : public ::testing::TestWithParam<TCliCase> {};

// Runs the built program in a folder that holds one potential run as SMX.OUT. Only the first
// stdoutStart.size() characters are compared, so an empty stdoutStart checks only the exit code.
TEST_P(BatchProgramTest, ExitCode)
{
    TTempDir dir;
    dir.Write("SMX.OUT", fixture::Run({}));
    const TCliCase& c = GetParam();
    std::string text;
    const int status = RunProgramIn(dir.str(), SEMORA_BATCH, c.args, text);
    ASSERT_NE(status, -1);
    EXPECT_EQ(status, c.exitCode);
    EXPECT_EQ(text.substr(0, c.stdoutStart.size()), c.stdoutStart);
}

// Usage errors give exit code 2: no subcommand, an unknown one, --json with --csv, two files, and
// --check with --csv. A missing file gives 1, and every read that succeeds gives 0, the lower-case
// smx.out included.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchProgramTest,
    ::testing::Values(TCliCase{"Help", "--help", 0, "SEMORA on the command line"},
                      TCliCase{"Version", "--version", 0, "semora-batch "},
                      TCliCase{"ResultsHelp", "results --help", 0, "Print the detailed output"},
                      TCliCase{"NoSubcommand", "", 2, ""},
                      TCliCase{"UnknownSubcommand", "frobnicate", 2, ""},
                      TCliCase{"JsonAndCsv", "results --json --csv SMX.OUT", 2, ""},
                      TCliCase{"TwoFiles", "results a.out b.out", 2, ""},
                      TCliCase{"MissingFile", "results none.out", 1, ""},
                      TCliCase{"Json", "results SMX.OUT", 0, "{\"detailed\":"},
                      TCliCase{"JsonExplicit", "results --json smx.out", 0, "{\"detailed\":"},
                      TCliCase{"Csv", "results --csv SMX.OUT", 0, "RunName,RunYear,RainYear,YEAR"},
                      TCliCase{"Check", "results --check SMX.OUT", 0, "SMX.OUT: 1 potential and 0 water-limited runs, all read whole"},
                      TCliCase{"CheckAndCsv", "results --check --csv SMX.OUT", 2, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// Damaged files: the readers take what they can, the command says what they could not.
struct TDamageCase {
    const char* what;
    std::string out;                    // the detailed output file
    std::string pps;                    // the ".pps" file; none when empty
    std::vector<std::string> warnings;  // expected on standard error, in order
    friend void PrintTo(const TDamageCase& c, std::ostream* os) { *os << c.what; }
};

namespace {
// One whole potential run R1 with every default of TRunSpec.
std::string Whole() { return fixture::Run({}); }
// The text up to (not including) the first occurrence of marker.
std::string CutBefore(const std::string& text, const std::string& marker) { return text.substr(0, text.find(marker)); }
fixture::TRunSpec Water()
{
    fixture::TRunSpec w;
    w.water = true;
    return w;
}
// The second day row lacks its last value, while the totals line is still there.
fixture::TRunSpec ShortRow()
{
    fixture::TRunSpec r;
    r.days = {"280 1990 0.10 12.5", "281 1990 0.12"};
    return r;
}
fixture::TRunSpec Named(const char* name)
{
    fixture::TRunSpec r;
    r.name = name;
    return r;
}
}  // namespace

class ResultsDamageTest : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(ResultsDamageTest, EveryIncompleteRunIsNamed)
{
    const TDamageCase& c = GetParam();
    TFakeDialogs dialogs;
    TTempDir dir;
    const std::string file = dir.Write("SMX.OUT", c.out);
    if (!c.pps.empty()) dir.Write("SMX.pps", c.pps);
    std::ostringstream out, err;
    // Every warning is prefixed with the program name and "warning:", one per line, in the order
    // of the case.
    const int rc = RunResults({file, false, ""}, out, err);
    std::string expected;
    for (std::string w : c.warnings) {
        // Warnings about summary files name the full path, which is only known once the temporary
        // folder exists.
        if (w.starts_with("{dir}")) w.replace(0, 5, dir.str());
        expected += "semora-batch: warning: " + w + "\n";
    }
    EXPECT_EQ(err.str(), expected);
    // Any warning makes the exit code 1, even though the output that could be read is still
    // printed.
    EXPECT_EQ(rc, c.warnings.empty() ? 0 : 1);
    // What could be read is still given.
    EXPECT_EQ(json::parse(out.str())["detailed"]["PotentialList"][0]["key"], "R1");

    // Only checking tells the same, and counts the runs.
    std::ostringstream checkOut, checkErr;
    TResultsOptions check{file, false, ""};
    check.Check = true;
    // Check mode must give the same exit code and the same warnings. Its standard output starts
    // with the file path and says whether all runs were read whole.
    EXPECT_EQ(RunResults(check, checkOut, checkErr), rc);
    EXPECT_EQ(checkErr.str(), expected);
    EXPECT_TRUE(checkOut.str().starts_with(file + ": ")) << checkOut.str();
    EXPECT_NE(checkOut.str().find(c.warnings.empty() ? "all read whole" : "some not read whole"), std::string::npos);
}

// In RowCutShort, cutting right after "281 1990" leaves row 2 with two words and no totals line,
// so both warnings appear, row first. In BalanceCutShort, the whole-system block stops before its
// rainfall line, so every field from Rainfall to CheckSum1 is named in file order. Cases with
// {dir} concern the .pps file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultsDamageTest,
    ::testing::Values(
        TDamageCase{"Whole", Whole() + fixture::Run(Water()), "", {}},
        TDamageCase{"TableCutShort",
                    CutBefore(Whole(), "  HALT"),
                    "",
                    {"run R1 (1990, potential): table cut short (no totals line)"}},
        TDamageCase{"RowCutShort",
                    CutBefore(Whole(), "281 1990 0.12") + "281 1990",
                    "",
                    {"run R1 (1990, potential): row 2 of the day table has missing values",
                     "run R1 (1990, potential): table cut short (no totals line)"}},
        TDamageCase{"RowWithMissingValue",
                    fixture::Run(ShortRow()),
                    "",
                    {"run R1 (1990, potential): row 2 of the day table has missing values"}},
        TDamageCase{
            "NoTable",
            CutBefore(Whole(), "280 1990"),
            "",
            {"run R1 (1990, potential): no day table", "run R1 (1990, potential): table cut short (no totals line)"}},
        TDamageCase{
            "BalanceCutShort",
            Whole() + CutBefore(fixture::Run(Water()), "rainfall: 30.5"),
            "",
            {"run R1 (1990): water balance of the whole system without Rainfall, EvapSoilSurface, Transpiration, "
             "ToAtmos, SurfaceRunoff, LostToDeepSoil, TotalInitIn, TotalFinalOut, CheckSum1"}},
        TDamageCase{"NutrientsCutShort",
                    Whole() + CutBefore(fixture::Nutrients(100), "Fertilizer K"),
                    "",
                    {"run R1: nutrient summary with missing values"}},
        TDamageCase{"HeaderCutShort",
                    Whole() + CutBefore(fixture::Run(Named("R2")), "SOIL->"),
                    "",
                    {"run R2: header cut short or damaged; it and the runs after it were not read"}},
        TDamageCase{"MeansCutShort",
                    Whole(),
                    CutBefore(fixture::Pps({fixture::TSumRun{}}), "** CV OF"),
                    {"{dir}SMX.pps: run R1: means block cut short"}},
        TDamageCase{"SummaryYearRowCutShort",
                    Whole(),
                    CutBefore(fixture::Pps({fixture::TSumRun{}}), "1991 R1") + "1991 R1\r\n",
                    {"{dir}SMX.pps: run R1: the row of year 1991 has missing values"}}),
    [](const auto& info) { return std::string(info.param.what); });

// --check holds the summary files against the detailed output: a summary file cut at a run
// boundary, or one missing beside the others or that the working session's run options ask
// for, reads as whole on its own.
TEST(ResultsCheckSummaries, MissingOrCutSummaryFilesAreNamed)
{
    // An empty pps or wps string means that file is not written at all.
    struct TCase {
        const char* what;
        std::string out, pps, wps;
        std::string warning;  // "" : all whole
    } cases[] = {
        {"whole", Whole() + fixture::Run(Named("R2")), fixture::Pps({{}, fixture::TSumRun{"R2"}}), "", ""},
        {"cut at a run boundary", Whole() + fixture::Run(Named("R2")), fixture::Pps({fixture::TSumRun{}}), "",
         "{dir}SMX.pps: 1 run(s) where the detailed output has 2 (cut short?)"},
        {"a run of one season with its one year row", Whole() + fixture::Run(Named("R2")),
         fixture::Pps({{}, fixture::TSumRun{"R2", {"1990"}, false}}), "", ""},
        {"missing beside the others", Whole() + fixture::Run(Water()), fixture::Pps({fixture::TSumRun{}}), "",
         "{dir}SMX.wps: missing, but the other summary files are there"},
    };
    for (const TCase& c : cases) {
        TFakeDialogs dialogs;
        TTempDir dir;
        const std::string file = dir.Write("SMX.OUT", c.out);
        if (!c.pps.empty()) dir.Write("SMX.pps", c.pps);
        if (!c.wps.empty()) dir.Write("SMX.wps", c.wps);
        std::ostringstream out, err;
        TResultsOptions check{file, false, ""};
        check.Check = true;
        const int rc = RunResults(check, out, err);
        std::string warning = c.warning;
        if (warning.starts_with("{dir}")) warning.replace(0, 5, dir.str());
        EXPECT_EQ(err.str(), warning.empty() ? "" : "semora-batch: warning: " + warning + "\n") << c.what;
        EXPECT_EQ(rc, warning.empty() ? 0 : 1) << c.what;
    }
}

// A table without its totals line makes the reader take the next run's first day row for its
// totals and pass over that run: --check counts the run headers and says so.
TEST(ResultsCheckSummaries, RunsPassedOverByTheReaderAreTold)
{
    // With an empty summary, Table ends in a blank line. Cutting at "  HALT" below removes both
    // the totals header and that line, and "\r\n" adds a blank line in their place.
    fixture::TRunSpec noTotals;
    noTotals.summary = "";
    std::string text = fixture::Lines({"** SEMORA crop growth model, detailed output", "** Session: SMX", ""});
    for (const char* name : {"R1", "R2", "R3", "R4"}) {
        noTotals.name = name;
        std::string run = fixture::Header(noTotals) + fixture::Table(noTotals);
        text += run.substr(0, run.find("  HALT")) + "\r\n";
    }
    TFakeDialogs dialogs;
    TTempDir dir;
    const std::string file = dir.Write("SMX.OUT", text);
    std::ostringstream out, err;
    TResultsOptions check{file, false, ""};
    check.Check = true;
    // Each table without totals makes the reader take the next run's first day row as its totals
    // and skip that run. The four headers therefore give only R1 and R3: 2 runs read, and exit
    // code 1.
    EXPECT_EQ(RunResults(check, out, err), 1) << out.str();
    EXPECT_NE(err.str().find(file + ": 4 run headers, but 2 runs read"), std::string::npos) << err.str();
}

// Run headers are counted wherever the file's pieces are cut for reading.
TEST(ResultsCheckSummaries, RunHeadersAcrossReadBoundariesAreCounted)
{
    // Piece is 1 MiB. The cuts tested lie around this boundary.
    constexpr std::size_t Piece = std::size_t{1} << 20;
    for (std::size_t shift = 0; shift < 8; ++shift) {
        TTempDir dir;
        std::string text = "RUNNAM -> first\r\n";
        // The first line is 17 bytes, so the newline before "RUNNAM -> R2" sits at Piece - 4 +
        // shift. Over shifts 0 to 7, the second header runs from straddling the boundary to
        // starting 4 bytes past it. "xRUNNAM no" does not start a line and "RUNNA" is incomplete,
        // so neither counts, which leaves 2.
        text += std::string(Piece - text.size() - 4 + shift, 'x') + "\nRUNNAM -> R2\nxRUNNAM no\nRUNNA\n";
        const std::string file = dir.Write("SMX.OUT", text);
        EXPECT_EQ(CountRunHeaders(file), 2u) << shift;
    }
}

// A summary file that cannot be read is told with its cause, not as one without runs.
TEST(ResultsCheckSummaries, AnUnreadableSummaryFileIsToldWithItsCause)
{
    if (RunningAsRoot()) GTEST_SKIP() << "the superuser reads every file";
    if (!OwnerCanBeDenied()) GTEST_SKIP() << "Windows cannot deny a file's owner reading it";
    TFakeDialogs dialogs;
    TTempDir dir;
    const std::string file = dir.Write("SMX.OUT", Whole());
    const std::string pps = dir.Write("SMX.pps", fixture::Pps({fixture::TSumRun{}}));
    // Taking away all permissions makes the open fail, and the test checks that the cause is
    // reported rather than "no runs found".
    std::filesystem::permissions(pps, std::filesystem::perms::none);
    std::ostringstream out, err;
    TResultsOptions check{file, false, ""};
    check.Check = true;
    EXPECT_EQ(RunResults(check, out, err), 1);
    EXPECT_NE(err.str().find(pps + ": cannot be read: Permission denied"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("no runs found"), std::string::npos) << err.str();
    // Owner access is given back before the temporary folder goes out of scope.
    std::filesystem::permissions(pps, std::filesystem::perms::owner_all);
}

// A file that holds no run is a failure: nothing is printed.
TEST_F(ResultsCommandTest, NoRunsIsAFailure)
{
    // Tests three texts: an empty file, only the introduction lines, and a run header cut before
    // its CROP line. Both JSON and CSV must fail with exit code 1 and print nothing on standard
    // output.
    for (const std::string& text : {std::string(), fixture::Lines({"** SEMORA crop growth model, detailed output", ""}),
                                    CutBefore(Whole(), "CROP->")}) {
        const std::string file = dir.Write("SMX.OUT", text);
        EXPECT_EQ(Run({file, false, ""}), 1) << text;
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find("no runs found in " + file), std::string::npos) << err.str();
        EXPECT_EQ(Run({file, true, ""}), 1) << text;
        EXPECT_EQ(out.str(), "");
    }
}

// A FIFO or a device in the place of an output file is named, not waited for or read without end.
TEST_F(ResultsCommandTest, OutputThatIsNotARegularFileIsNamed)
{
    const std::string fifo = dir.str() + "pipe.out";
    if (!MakeFifo(fifo)) GTEST_SKIP() << "Windows has no FIFOs or devices";
    Watchdog(60);  // a reader that waits on the FIFO fails the test instead of hanging it
    EXPECT_EQ(Run({fifo, false, ""}), 1);
    EXPECT_EQ(err.str(), "semora-batch: Error reading outputfile: " + fifo + "\n");
    // /dev/zero never ends, and it must be refused with the same message as a file that cannot be
    // read.
    EXPECT_EQ(Run({"/dev/zero", false, ""}), 1);
    EXPECT_EQ(err.str(), "semora-batch: Error reading outputfile: /dev/zero\n");

    const std::string file = dir.Write("SMX.OUT", Whole());
    // The detailed file is regular, but the .wps file is a FIFO and the .sum file is an endless
    // device. Each is warned about in that order, the exit code is 1, and the detailed runs are
    // still printed.
    ASSERT_TRUE(MakeFifo(dir.str() + "SMX.wps"));
    ASSERT_TRUE(MakeEndlessDevice(dir.str() + "SMX.sum"));
    EXPECT_EQ(Run({file, false, ""}), 1);
    Watchdog(0);
    EXPECT_EQ(err.str(), "semora-batch: warning: '" + dir.str() + "SMX.wps' is not a regular file\n" +
                             "semora-batch: warning: '" + dir.str() + "SMX.sum' is not a regular file\n");
    EXPECT_EQ(json::parse(out.str())["detailed"]["PotentialList"].size(), 1u);
}
