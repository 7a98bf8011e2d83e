/*
 * Tests how a session's reruns are checked, written to SMXRR.RER in the run directory, and read
 * back. Each test builds a fresh workspace and session, sets up reruns through MakeReruns or the
 * session's own rerun calls, then checks one of three things: the written body, the validation
 * message or count, or the reruns ReadRerunFile rebuilds. Validation reports the first fault as an
 * ESmError. It also completes and normalises reruns in place, so several tests inspect values
 * after it runs. Writing validates first, and a failure must leave the previous file whole with no
 * dot-named temporary file.
 */
#include <gtest/gtest.h>

#include "modelio/RerunFile.h"
#include "tests/modelio/InputsWorkspace.h"
#include "textio/DxErrors.h"
#include "textio/StrUtils.h"

namespace fs = std::filesystem;

namespace {
// Reruns over RUNNAM and the given variables; values[i][j] is variable j of rerun i.
void MakeReruns(TSmSession& s, const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& values)
{
    // Clearing RerunList after Reset makes the list start empty whatever Reset leaves in it, so it
    // then holds exactly values.size() reruns.
    TSmRerun& r = s.Rerun;
    r.Reset();
    r.RerunList.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Rerun i has to exist before AddRerunVar can fill it, and each row needs at least
        // names.size() values. ASSERT_TRUE returns only from this helper, so after a refused
        // variable the caller carries on, already marked failed.
        r.RerunList.emplace_back();
        for (std::size_t j = 0; j < names.size(); ++j) ASSERT_TRUE(r.AddRerunVar(static_cast<int>(i), names[j] + "=" + values[i][j]));
    }
}

std::string Value(const TSmSession& s, std::size_t run, std::size_t var) { return s.Rerun.RerunList.at(run).Vars.at(var).Var.Value(); }

// Turns ValidateReruns into one comparable string: the ESmError text on failure, or "count N" with
// the count it hands back. Starting at -1 shows a success that never set the count as "count -1".
std::string ValidationError(TSmSession& s)
{
    int count = -1;
    try {
        ValidateReruns(s.Rerun, count);
    } catch (const ESmError& e) {
        return e.what();
    }
    return "count " + std::to_string(count);
}

// Files in the run directory whose names start with a dot: left-over temporary files.
std::vector<std::string> TemporaryFiles(const TInputsWorkspace& ws)
{
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(ws.Runio()))
        if (e.path().filename().string().front() == '.') found.push_back(e.path().filename().string());
    return found;
}
}  // namespace

TEST(RerunFile, WithoutRerunsTheBodyIsTheFirstRunNameAndAnEmptyLine)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    // With no reruns added, the session's one default rerun SMX1 is written: its RUNNAM line ends
    // in a blank and an empty line closes the body.
    WriteRerunFile(s);
    const std::string text = ws.Read("runio/SMXRR.RER");
    EXPECT_EQ(CrLfLines(text).at(0), "** File        : ../runio/SMXRR.RER");
    EXPECT_EQ(BodyOf(text), "RUNNAM='SMX1' \r\n\r\n");
}

TEST(RerunFile, TwoRerunsAreSeparatedOnlyByTheirSeparators)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    ASSERT_TRUE(s.Rerun.AddRerunVar(0, "IDEM=100"));
    // AddRerun gives rerun 1 the same variables as rerun 0 and, as the expected text shows, the
    // name SMX2; the next line then sets its own IDEM.
    s.Rerun.AddRerun();
    s.Rerun.RerunList[1].Vars[1].Var.SetValue("110");
    WriteRerunFile(s);
    // Within a rerun each variable line ends in ';' and the last ends in a blank instead; nothing
    // else lies between reruns.
    EXPECT_EQ(BodyOf(ws.Read("runio/SMXRR.RER")), "RUNNAM='SMX1';\r\nIDEM=100 \r\nRUNNAM='SMX2';\r\nIDEM=110 \r\n\r\n");
}

TEST(RerunFile, ValidationMessagesAndCompletion)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> values;  // RUNNAM, IDEM, PRDEL
        std::string result;
    } cases[] = {
        {"same run name", {{"SMX1", "1", "5"}, {"SMX1", "2", "5"}}, "same RUNNAM not allowed: SMX1"},
        {"names differing in case", {{"SMX1", "1", "5"}, {"smx1", "2", "5"}}, "count 2"},
        // Told is the first rerun whose name comes again, not the first repeat met.
        {"two repeated names",
         {{"SMXA", "1", "5"}, {"SMXB", "1", "5"}, {"SMXB", "1", "5"}, {"SMXA", "1", "5"}},
         "same RUNNAM not allowed: SMXA"},
        {"a repeat far apart",
         {{"SMX1", "1", "5"}, {"SMX2", "1", "5"}, {"SMX3", "1", "5"}, {"SMX2", "1", "5"}},
         "same RUNNAM not allowed: SMX2"},
        {"first rerun incomplete", {{"SMX1", "", "5"}, {"SMX2", "2", "5"}}, "First Rerun is incomplete"},
        {"empty value taken from the rerun before", {{"SMX1", "1", "5"}, {"SMX2", "", ""}, {"SMX3", "", "6"}}, "count 3"},
        {"integer out of range",
         {{"SMX1", "1", "5"}, {"SMX2", "400", "5"}},
         "INVALID INPUT:\n\rRerun:     SMX2\n\rVariable:  IDEM\n\rValue:     400\n\rAllowed range: 1.00 - 365.00"},
        {"real that is not a number",
         {{"SMX1", "1", "5,5"}},
         "INVALID INPUT:\n\rRerun:     SMX1\n\rVariable:  PRDEL\n\rValue:     5,5\n\rAllowed range: 1.00 - 365.00"},
        {"run name too long",
         {{"SESSION1", "1", "5"}},
         "INVALID INPUT:\n\rRerun:     SESSION1\n\rVariable:  RUNNAM\n\rValue:     SESSION1\n\rAllowed range: 0.00 - "
         "0.00"},
        // An empty run name takes the name of the rerun before; two runs of one name are refused.
        {"completed run name repeats", {{"SMX1", "1", "5"}, {"", "2", "5"}}, "same RUNNAM not allowed: SMX1"},
    };
    // A fresh workspace per case keeps completions done in place by one case out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TInputsWorkspace ws;
        TSmSession& s = ws.NewSession();
        MakeReruns(s, {"RUNNAM", "IDEM", "PRDEL"}, c.values);
        EXPECT_EQ(ValidationError(s), c.result);
    }
}

TEST(RerunFile, ValidationNormalisesAndCompletesInPlace)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    // A writes IDEM as 007, B leaves IDEM empty, and C has IDEM 400, above the 1 to 365 range, and
    // no PRDEL.
    MakeReruns(s, {"RUNNAM", "IDEM", "PRDEL"}, {{"A", "007", "20"}, {"B", "", "7.5"}, {"C", "400", ""}});
    EXPECT_NE(ValidationError(s).find("Rerun:     C"), std::string::npos);
    // The reruns before the failing one are already completed and normalised.
    EXPECT_EQ(Value(s, 0, 1), "7");
    // PRDEL 20 is rewritten as 20.0 and IDEM 007 as 7, and B's empty IDEM took A's normalised 7.
    EXPECT_EQ(Value(s, 0, 2), "20.0");
    EXPECT_EQ(Value(s, 1, 1), "7");
    EXPECT_EQ(Value(s, 1, 2), "7.5");

    // At the upper bound 365 the second validation passes, and C's empty PRDEL then takes 7.5 from
    // B, the rerun just before.
    s.Rerun.RerunList[2].Vars[1].Var.SetValue("365");
    EXPECT_EQ(ValidationError(s), "count 3");
    EXPECT_EQ(Value(s, 2, 2), "7.5");
    WriteRerunFile(s);
    EXPECT_EQ(BodyOf(ws.Read("runio/SMXRR.RER")),
              "RUNNAM='A';\r\nIDEM=7;\r\nPRDEL=20.0 \r\nRUNNAM='B';\r\nIDEM=7;\r\nPRDEL=7.5 \r\n"
              "RUNNAM='C';\r\nIDEM=365;\r\nPRDEL=7.5 \r\n\r\n");
}

TEST(RerunFile, AValidationErrorLeavesThePreviousFileWhole)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    MakeReruns(s, {"RUNNAM", "IDEM"}, {{"A", "10"}});
    WriteRerunFile(s);
    const std::string good = ws.Read("runio/SMXRR.RER");
    // IDEM 999 is out of range, so WriteRerunFile throws during validation before anything is
    // written.
    s.Rerun.RerunList[0].Vars[1].Var.SetValue("999");
    EXPECT_THROW(WriteRerunFile(s), ESmError);
    EXPECT_EQ(ws.Read("runio/SMXRR.RER"), good);
    EXPECT_TRUE(TemporaryFiles(ws).empty());
}

TEST(RerunFile, AFailedWriteStopsTheSequenceAndLeavesNoHalfFile)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    s.WriteInputFiles();
    const std::string goodRerun = ws.Read("runio/SMXRR.RER");
    // The run options file cannot be replaced: a folder holds its name.
    fs::remove(ws.Runio("RUNOPT.DAT"));
    // The child x keeps the folder non-empty, so no file can be renamed over it.
    fs::create_directories(ws.Runio("RUNOPT.DAT/x"));
    s.Crop.SetFixedEmergenceDate(77);
    s.Rerun.RerunList[0].Vars[0].Var.SetValue("NEW1");
    // The timer file, written before the run options file, already has IDEM 77; the rerun file,
    // written after, keeps its old text; and the busy cursor is undone though the call throws.
    EXPECT_THROW(s.WriteInputFiles(), std::system_error);
    EXPECT_NE(ws.Read("runio/SMXTI.TIM").find("IDEM    = 77\r\n"), std::string::npos) << "written before the failure";
    EXPECT_EQ(ws.Read("runio/SMXRR.RER"), goodRerun) << "not written after it";
    EXPECT_TRUE(TemporaryFiles(ws).empty());
    EXPECT_EQ(ws.dialogs.busyDepth, 0) << "normal cursor again";
}

TEST(RerunFile, ListValuesBreakAfterCommasAndReadBackWhole)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"short", "AMAXTB=0,1,2,3;", {"AMAXTB=0,1,2,3;"}},
        {"exactly 80", "A=" + std::string(77, '1') + ",;", {"A=" + std::string(77, '1') + ",", ";"}},
        {"comma at 80", "A=" + std::string(77, '1') + ",2 ", {"A=" + std::string(77, '1') + ",", "2 "}},
        {"no comma in the first 80", "A=" + std::string(90, '0') + ",1,2 ", {"A=" + std::string(90, '0') + ",", "1,2 "}},
        {"no comma at all", "A=" + std::string(90, '0') + ";", {"A=" + std::string(90, '0') + ";"}},
    };
    // A string is broken after a comma at or before column 80 if one lies there, otherwise after
    // the first comma beyond; with no comma it stays whole. In "exactly 80", "A=" plus 77 digits
    // plus the comma fill 80 characters, so ';' goes alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BreakListLine(c.text), c.lines);
    }

    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    std::string table;
    // Pairs such as "0.00,35.00" then ",0.10,34.00" build a table of at least 200 characters, so
    // "AMAXTB=" plus it plus ';' takes three lines.
    for (int i = 0; table.size() < 200; ++i) table += (i ? "," : "") + Format("%.2f,%.2f", (i % 30) * 0.1, 35.0 - i % 30);
    // 85 digits come before the first comma, so this value can only break past column 80.
    const std::string noComma = std::string(85, '0') + ".5,40.0,1.0,50.0";
    MakeReruns(s, {"RUNNAM", "AMAXTB", "IDEM"}, {{"R1", table, "5"}, {"R2", noComma, "6"}});
    WriteRerunFile(s);
    const std::vector<std::string> lines = CrLfLines(BodyOf(ws.Read("runio/SMXRR.RER")));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "RUNNAM='R1';");
    for (int i = 1; i <= 2; ++i) {
        EXPECT_LE(lines[i].size(), 80u);
        EXPECT_EQ(lines[i].back(), ',');
    }
    EXPECT_EQ(lines[3].back(), ';');
    EXPECT_EQ(lines[1] + lines[2] + lines[3], "AMAXTB=" + table + ";");

    s.Rerun.Reset();
    // Reading joins the broken lines back into one value each.
    ReadRerunFile(s);
    ASSERT_EQ(s.Rerun.RerunList.size(), 2u);
    EXPECT_EQ(Value(s, 0, 1), table);
    EXPECT_EQ(Value(s, 1, 1), noComma);
    EXPECT_EQ(s.Rerun.RerunList[1].Vars[1].Var.VarType(), "SD");
    EXPECT_EQ(Value(s, 1, 2), "6");
}

TEST(RerunFile, DescriptionLinesForDataFilesThatDescribeThemselves)
{
    TInputsWorkspace ws;
    ws.Write("cropd/WHEAT1.CAB", "** crop\r\nCRPNAM='Winter wheat 101'\r\nTSUM1 = 1000.\r\n");
    ws.Write("cropd/NODESC.CAB", "TSUM1 = 1000.\r\n");
    ws.Write("meteo/nivawe/HUPD.991", "** SMXDESCRIPTION=Hupsel\r\n** SMXFORMAT=2\r\n");
    ws.Write("soild/CLAY.SOL", "SOLNAM='Fine sand'\r\n");
    TSmSession& s = ws.NewSession();
    // Lowercase clfile still gets a description line, XXFILE gets none. In R2, NODESC.CAB has no
    // CRPNAM and MISSING.W does not exist, so neither adds a line; the empty SOFILE and XXFILE
    // take R1's values, bringing SOLNAM back.
    MakeReruns(s, {"RUNNAM", "CRFILE", "clfile", "SOFILE", "XXFILE"},
               {{"R1", "WHEAT1.CAB", "HUPD.991", "CLAY.SOL", "CLAY.SOL"}, {"R2", "NODESC.CAB", "MISSING.W", "", ""}});
    WriteRerunFile(s);
    EXPECT_EQ(BodyOf(ws.Read("runio/SMXRR.RER")),
              "RUNNAM='R1';\r\n"
              "CRPNAM='Winter wheat 101';\r\nCRFILE='WHEAT1.CAB';\r\n"
              "CLMNAM='Hupsel';\r\nclfile='HUPD.991';\r\n"
              "SOLNAM='Fine sand';\r\nSOFILE='CLAY.SOL';\r\n"
              "XXFILE='CLAY.SOL' \r\n"
              "RUNNAM='R2';\r\nCRFILE='NODESC.CAB';\r\nclfile='MISSING.W';\r\n"
              "SOLNAM='Fine sand';\r\nSOFILE='CLAY.SOL';\r\nXXFILE='CLAY.SOL' \r\n\r\n");

    // Reading skips the description lines.
    s.Rerun.Reset();
    ReadRerunFile(s);
    ASSERT_EQ(s.Rerun.RerunList.size(), 2u);
    // Each rerun comes back with only its five variables, the lowercase name kept as written.
    for (const TRerunEntry& r : s.Rerun.RerunList) {
        ASSERT_EQ(r.Vars.size(), 5u);
        EXPECT_EQ(r.Vars[2].Var.Description(), "clfile");
    }
    EXPECT_EQ(Value(s, 0, 1), "WHEAT1.CAB");
    EXPECT_EQ(Value(s, 1, 4), "CLAY.SOL");
}

TEST(RerunFile, ReadingFollowsTheSeparators)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    // Variables may share a line when split by ';', the empty line is passed over, and a line
    // ending without ';' closes the rerun, the next line opening another even without RUNNAM.
    // CRPNAM is skipped and AMAXTB continues onto the next line.
    ws.Write("runio/SMXRR.RER",
             "** header\r\nIDEM=1;\r\n"  // before the first RUNNAM: ignored
             "RUNNAM='A'; IDEM=5; NEWVAR=\"x y\";\r\n"
             "\r\n"
             "PRDEL=2.5 \r\n"
             "RUNNAM='B';   IDEM=6;\r\n"
             "CRPNAM='Some crop';\r\n"
             "AMAXTB=0,1,\r\n2,3;\r\n"
             "PRDEL=3.5\r\n"
             "just words\r\n"
             "RUNNAM='C' \r\n");
    ReadRerunFile(s);
    const auto& list = s.Rerun.RerunList;
    // The four reruns are A, B, the one opened by "just words", and C.
    ASSERT_EQ(list.size(), 4u);
    // A value with a blank is split; its second word has no "=" and adds nothing.
    ASSERT_EQ(list[0].Vars.size(), 4u);
    EXPECT_EQ(Value(s, 0, 0), "A");
    // The single quotes around A are removed, but the double quote before x stays in the value.
    EXPECT_EQ(Value(s, 0, 2), "\"x");
    EXPECT_EQ(list[0].Vars[2].Var.VarType(), "C") << "unknown variables are text";
    EXPECT_EQ(Value(s, 0, 3), "2.5");
    ASSERT_EQ(list[1].Vars.size(), 4u);
    EXPECT_EQ(Value(s, 1, 2), "0,1,2,3");
    EXPECT_EQ(Value(s, 1, 3), "3.5");
    EXPECT_TRUE(list[2].Vars.empty()) << "a line without variables still ends a rerun";
    EXPECT_EQ(Value(s, 3, 0), "C");
    EXPECT_TRUE(ws.dialogs.shown.empty());
}

TEST(RerunFile, WithoutRunnamNothingChangesAndAMissingFileIsReported)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    // RUNNAMX does not count as RUNNAM, so the file holds no rerun and the two set up here remain.
    MakeReruns(s, {"RUNNAM", "IDEM"}, {{"A", "10"}, {"B", "11"}});
    ws.Write("runio/SMXRR.RER", "IDEM=5 \r\nRUNNAMX=1\r\n");
    ReadRerunFile(s);
    EXPECT_EQ(s.Rerun.RerunList.size(), 2u);
    fs::remove(ws.Runio("SMXRR.RER"));
    ReadRerunFile(s);
    EXPECT_EQ(s.Rerun.RerunList.size(), 2u);
    EXPECT_EQ(ws.dialogs.Texts("Info"), std::vector<std::string>{"File not found: ../runio/SMXrr.rer"});
}

TEST(RerunFile, HandMadeRerunsOfUnevenLengthNeitherCrashNorPassEmptyValues)
{
    TInputsWorkspace ws;
    TSmSession& s = ws.NewSession();
    ws.Write("runio/SMXRR.RER", "RUNNAM='A'; IDEM=5 \r\nRUNNAM='B' \r\nfoo \r\n");
    ReadRerunFile(s);
    ASSERT_EQ(s.Rerun.RerunList.size(), 3u);
    // B lacks IDEM; the third rerun has no variables at all.
    EXPECT_EQ(ValidationError(s), "count 3");
    ws.Write("runio/SMXRR.RER", "RUNNAM='A' \r\nRUNNAM='B'; IDEM= \r\n");
    ReadRerunFile(s);
    // A has no IDEM to lend, so B's empty IDEM stays empty and is refused against the IDEM range.
    EXPECT_EQ(ValidationError(s),
              "INVALID INPUT:\n\rRerun:     B\n\rVariable:  IDEM\n\rValue:     \n\rAllowed range: 1.00 - 365.00");
}
