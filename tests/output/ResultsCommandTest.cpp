#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "OutputFixtures.h"
#include "ResultsCommand.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"

using nlohmann::json;

namespace {

class ResultsCommandTest : public ::testing::Test {
protected:
    // A session's output: two reruns of both levels with groundwater, nutrients, summary files.
    std::string WriteSession(const std::string& name = "SMX.OUT")
    {
        fixture::TRunSpec w;
        w.water = true;
        w.groundwater = true;
        std::string text = fixture::Run({}) + fixture::Run(w);
        fixture::TRunSpec p2;
        p2.name = "R2";
        text += fixture::Run(p2) + fixture::Nutrients(100) + fixture::Nutrients(200);
        const std::string file = dir.Write(name, text);
        dir.Write("SMX.pps", fixture::Pps({fixture::TSumRun{}}));
        dir.Write("SMX.wps", fixture::Wps({fixture::TSumRun{}, fixture::TSumRun{"R2", {"1990"}, false}}));
        dir.Write("SMX.sum", fixture::Lines({"**PS", "R1 5000 300", ""}));
        return file;
    }

    int Run(TResultsOptions options)
    {
        out.str("");
        err.str("");
        return RunResults(options, out, err);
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
    EXPECT_EQ(pot[0].at("Summary"), (json{"320", "1500", "2.5"}));

    const json& water = d.at("WaterList");
    ASSERT_EQ(water.size(), 1u);
    EXPECT_EQ(water[0].at("Info")[0], "WATER LIMITED CROP PRODUCTION");
    EXPECT_EQ(water[0].at("RainYear"), "");
    EXPECT_EQ(water[0].at("Days").size(), 2u);

    const json& bal = d.at("BalanceList");
    ASSERT_EQ(bal.size(), 1u);
    EXPECT_EQ(bal[0].at("LostToDeepSoil"), "1.2");
    EXPECT_EQ(bal[0].at("CapillaryRise"), "2.0");
    EXPECT_EQ(bal[0].at("Checksum2"), "-0.1");
    EXPECT_EQ(bal[0].at("CheckSum1"), "0.1");

    const json& nut = d.at("NutrientsList");
    ASSERT_EQ(nut.size(), 2u);
    EXPECT_EQ(nut[1].at("key"), "R2");
    EXPECT_EQ(nut[0].at("bas"), (json{"Nbas = 100", " Pbas = 101", " Kbas = 102"}));
    EXPECT_EQ(nut[1].at("FertilizerK"), (json{"280", "281", "282"}));

    const json& s = j.at("summary");
    ASSERT_EQ(s.at("PotentialOutputList").size(), 1u);
    EXPECT_EQ(s.at("PotentialOutputList")[0].at("CropName"), "Winter wheat");
    EXPECT_EQ(s.at("PotentialOutputList")[0].at("Years")[1].at("Value"), (json{"    1991", "      R1", "    1002", "    2002"}));
    EXPECT_EQ(s.at("PotentialOutputList")[0].at("Summary")[2], (json{"    0.01", "    0.02"}));
    ASSERT_EQ(s.at("WaterLimitedOutputList").size(), 2u);
    EXPECT_EQ(s.at("WaterLimitedOutputList")[1].at("Summary"), (json{json::array(), json::array(), json::array()}));
    EXPECT_EQ(s.at("Summary").at("Years"), (json{{{"key", "R1"}, {"Value", {"      R1", "    5000", "     300"}}},
                                                 {{"key", ""}, {"Value", json::array()}}}));
}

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
    EXPECT_EQ(out.str(),
              "RunName,RunYear,RainYear,YEAR,DAY,IDSEM,DVS\r\n"
              "\"a,b\",1990,1990,280,1990,0.10,\r\n"
              "\"a,b\",1990,1990,281,1990,0.12,7\r\n"
              "\r\n"
              "RunName,RunYear,RainYear,YEAR,DAY,WLV,WST\r\n"
              "R1,1990,1990,280,1990,0.10,12.5\r\n"
              "R1,1990,1990,281,1990,0.12,14.0\r\n");
}

TEST_F(ResultsCommandTest, UnreadableFileFails)
{
    const std::string missing = dir.str() + "none.out";
    EXPECT_EQ(Run({missing, false, ""}), 1);
    EXPECT_EQ(err.str(), "semora-batch: Error reading outputfile: " + missing + "\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(ResultsCommandTest, DefaultFileComesFromTheDirectorySettings)
{
    dir.Write("prog/DIRECT.INI", "[Directory settings for SEMORA]\r\nOUTDIR=..\\results\\\r\n");
    const std::string file = dir.Write("results/smx.out", fixture::Run({}));
    EXPECT_EQ(DefaultOutputFile(dir.str() + "prog"), file);
    ASSERT_EQ(Run({"", false, dir.str() + "prog"}), 0) << err.str();
    EXPECT_EQ(json::parse(out.str())["detailed"]["PotentialList"].size(), 1u);

    // Without the key: the output folder beside the program's.
    dir.Write("prog2/direct.ini", "[Directory settings for SEMORA]\r\n");
    EXPECT_EQ(DefaultOutputFile(dir.str() + "prog2"), dir.str() + "output/SMX.OUT");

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

TEST_P(BatchProgramTest, ExitCode)
{
    TTempDir dir;
    dir.Write("SMX.OUT", fixture::Run({}));
    const TCliCase& c = GetParam();
    const std::string cmd = "cd '" + dir.str() + "' && " + SEMORA_BATCH + " " + c.args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    const int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    EXPECT_EQ(text.substr(0, c.stdoutStart.size()), c.stdoutStart);
}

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
                      TCliCase{"Csv", "results --csv SMX.OUT", 0, "RunName,RunYear,RainYear,YEAR"}),
    [](const auto& info) { return std::string(info.param.what); });
