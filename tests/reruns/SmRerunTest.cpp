/*
 * Tests TSmRerun, a list of reruns in which each rerun holds a row of named variables with RUNNAM
 * in column 0. Before each test, SetUp loads the shared VariableTable with IDEM, INYEAR and INYRG
 * as integer rows, which AddRerunVar consults for type and bounds. Tests add and remove reruns and
 * columns, with refusals and confirmations going through the fake dialogs' queued answers. Other
 * tests cover index checks, the count of simulation years, and ReadDefaultValue's reading of
 * values from data-file layouts.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "reruns/SmRerun.h"
#include "reruns/VariableTable.h"
#include "tests/session/SessionWorkspace.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"
#include "textio/DxTextFile.h"

namespace {
class SmRerunTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Rows are name, min, max, type, file type and meaning. The later tests expect IDEM to
        // come back as type "I" with max 365.
        VariableTable.LoadFromText(
            "h\nIDEM,1,365,I,TD,day of emergence\nINYEAR,1,50,I,TD,years\nINYRG,1,50,I,TD,rain runs\n");
    }
    // A rerun list with a second column IDEM, and n reruns.
    static TSmRerun WithIdem(int n)
    {
        TSmRerun r;
        // Adds IDEM=100 to rerun 0 before copying, so every rerun that AddRerun creates has the
        // same column 1.
        EXPECT_TRUE(r.AddRerunVar(0, "IDEM=100"));
        for (int i = 1; i < n; ++i)
            r.AddRerun();
        return r;
    }
    TGlobalsGuard globals;
    TFakeDialogs dialogs;
    TTempDir dir;
};

TEST_F(SmRerunTest, AFreshListHasOneRerunNamedSmx1)
{
    const TSmRerun r;
    ASSERT_EQ(r.RerunList.size(), 1u);
    EXPECT_EQ(r.RerunList[0].Label, "1");
    ASSERT_EQ(r.RerunList[0].Vars.size(), 1u);
    const TRerunVarEntry& e = r.RerunList[0].Vars[0];
    EXPECT_EQ(e.Key, "RUNNAM");
    EXPECT_EQ(e.Var.Description(), "RUNNAM");
    EXPECT_EQ(e.Var.VarType(), "C");
    EXPECT_EQ(e.Var.Value(), "SMX1");
    EXPECT_EQ(e.Var.FileType(), "");
    // With reruns off the start-stop option is 2, and it becomes 4 when they are on.
    EXPECT_EQ(r.StartStopOptions(), 2);
    EXPECT_FALSE(r.UseReRuns());
}

TEST_F(SmRerunTest, UsingRerunsSetsTheStartStopOption)
{
    TSmRerun r;
    r.SetUseReRuns(true);
    EXPECT_EQ(r.StartStopOptions(), 4);
    r.SetUseReRuns(false);
    EXPECT_EQ(r.StartStopOptions(), 2);
    // SetSelectedType keeps only the first two characters.
    r.SetSelectedType("SDX");
    EXPECT_EQ(r.SelectedType(), "SD");
}

TEST_F(SmRerunTest, AddRerunCopiesTheLastRerunUnderANewName)
{
    TSmRerun r = WithIdem(2);
    r.RerunList[1].Vars[1].Var.SetValue("120");
    r.AddRerun();
    ASSERT_EQ(r.RerunList.size(), 3u);
    // RUNNAM takes SMX plus the rerun's position, so the third rerun is SMX3. The value 120 and
    // the bound 365 come from the last rerun, and the new label is empty.
    EXPECT_EQ(r.RerunList[1].Vars[0].Var.Value(), "SMX2");
    EXPECT_EQ(r.RerunList[2].Vars[0].Var.Value(), "SMX3");
    EXPECT_EQ(r.RerunList[2].Label, "");
    EXPECT_EQ(r.RerunList[2].Vars[1].Var.Value(), "120");
    EXPECT_EQ(r.RerunList[2].Vars[1].Var.Max(), 365);
    // a deep copy
    r.RerunList[2].Vars[1].Var.SetValue("130");
    EXPECT_EQ(r.RerunList[1].Vars[1].Var.Value(), "120");
}

TEST_F(SmRerunTest, RemoveRerunKeepsTheLastOneAndAsksFirst)
{
    TSmRerun r = WithIdem(1);
    r.RemoveRerun(0);
    // The only rerun is refused with an Info message and no question.
    EXPECT_EQ(dialogs.Texts("Info"), std::vector<std::string>{"It is not allowed to remove the last rerun."});
    EXPECT_EQ(r.RerunList.size(), 1u);

    r.AddRerun();
    // An index of -1 is ignored without asking, which is why only two confirmations are recorded
    // below.
    r.RemoveRerun(-1);
    dialogs.QueueAnswer(false);
    r.RemoveRerun(1);
    EXPECT_EQ(r.RerunList.size(), 2u);
    dialogs.QueueAnswer(true);
    r.RemoveRerun(0);
    ASSERT_EQ(r.RerunList.size(), 1u);
    // The question names the rerun by its RUNNAM value. Declining keeps the list; accepting
    // removes index 0 and leaves SMX2.
    EXPECT_EQ(r.RerunList[0].Vars[0].Var.Value(), "SMX2");
    EXPECT_EQ(dialogs.Texts("OkCancel"), (std::vector<std::string>{"Are you sure you want to delete rerun: SMX2",
                                                                   "Are you sure you want to delete rerun: SMX1"}));
}

TEST_F(SmRerunTest, RemoveRerunVarKeepsRunnamAndRemovesTheColumnEverywhere)
{
    TSmRerun r = WithIdem(1);
    r.AddRerun();
    r.RemoveRerunVar(0);
    // Column 0 is refused with an Info message. Accepting removal of column 1 takes it out of
    // every rerun, not just one.
    EXPECT_EQ(dialogs.Texts("Info"), std::vector<std::string>{"It is not allowed to remove the variable RUNNAM."});
    r.RemoveRerunVar(5);  // no such column: nothing asked
    dialogs.QueueAnswer(false);
    r.RemoveRerunVar(1);
    EXPECT_EQ(r.RerunList[1].Vars.size(), 2u);
    dialogs.QueueAnswer(true);
    r.RemoveRerunVar(1);
    for (const TRerunEntry& rerun : r.RerunList)
        EXPECT_EQ(rerun.Vars.size(), 1u);
    EXPECT_EQ(dialogs.Texts("OkCancel").back(), "Are you sure you want to delete variable: IDEM");
}

struct TAddCase {
    const char* text;
    int run;
    bool added;
    const char *name, *type, *value;
    double max;
};
void PrintTo(const TAddCase& c, std::ostream* os) { *os << "'" << c.text << "' run " << c.run; }

class SmRerunAddVar : public SmRerunTest, public testing::WithParamInterface<TAddCase> {};

TEST_P(SmRerunAddVar, TakesNameTypeAndBoundsFromTheTable)
{
    const TAddCase& c = GetParam();
    TSmRerun r;
    r.AddRerun();
    EXPECT_EQ(r.AddRerunVar(c.run, c.text), c.added);
    // A run index of 0 or 1 is a real rerun after the AddRerun above. Other indexes are used only
    // by cases that must fail.
    const std::size_t run = c.run >= 0 && c.run < 2 ? static_cast<std::size_t>(c.run) : 0;
    if (!c.added) {
        // After a failed add, each of the two reruns still holds only RUNNAM.
        EXPECT_EQ(r.RerunList[0].Vars.size() + r.RerunList[1].Vars.size(), 2u);
        return;
    }
    ASSERT_EQ(r.RerunList[run].Vars.size(), 2u);
    const TRerunVarEntry& e = r.RerunList[run].Vars[1];
    EXPECT_EQ(e.Key, c.name);
    EXPECT_EQ(e.Var.Description(), c.name);
    EXPECT_EQ(e.Var.VarType(), c.type);
    EXPECT_EQ(e.Var.Value(), c.value);
    EXPECT_EQ(e.Var.Max(), c.max);
}

// Name and value are split at the first "=", and quotes are removed from the value. The name is
// looked up ignoring case, as "idem" shows. "INYEARS" is not found, so it becomes a text with
// bounds 0, and only then is it cut to "INYEAR". A text without "=" or a run out of range adds
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, SmRerunAddVar,
                         testing::Values(TAddCase{"IDEM=120", 0, true, "IDEM", "I", "120", 365},
                                         TAddCase{"idem='120'", 1, true, "idem", "I", "120", 365},
                                         TAddCase{"CRFILE=\"crop.cab\"", 0, true, "CRFILE", "C", "crop.cab", 0},
                                         // nothing is trimmed; an unknown name is a text of bounds 0
                                         TAddCase{"IDEM = 7", 0, true, "IDEM ", "C", " 7", 0},
                                         TAddCase{"INYEARS=3", 0, true, "INYEAR", "C", "3", 0},
                                         TAddCase{"IDEM=a=b", 0, true, "IDEM", "I", "a=b", 365},
                                         TAddCase{"IDEM", 0, false, "", "", "", 0},
                                         TAddCase{"IDEM=1", 2, false, "", "", "", 0},
                                         TAddCase{"IDEM=1", -1, false, "", "", "", 0}));

TEST_F(SmRerunTest, GetVarTypeAndGetSelectedVarCheckTheirIndexes)
{
    TSmRerun r = WithIdem(2);
    // Column indexes out of range give a single blank as the type.
    EXPECT_EQ(r.GetVarType(0), "C");
    EXPECT_EQ(r.GetVarType(1), "I");
    EXPECT_EQ(r.GetVarType(2), " ");
    EXPECT_EQ(r.GetVarType(-1), " ");
    // Rows here count from 1, so row 2 is the second rerun, SMX2, while rows 0 and 3 and column 2
    // give nullptr.
    ASSERT_NE(r.GetSelectedVar(2, 0), nullptr);
    EXPECT_EQ(r.GetSelectedVar(2, 0)->Value(), "SMX2");
    EXPECT_EQ(r.GetSelectedVar(0, 0), nullptr);
    EXPECT_EQ(r.GetSelectedVar(3, 0), nullptr);
    EXPECT_EQ(r.GetSelectedVar(1, 2), nullptr);
}

TEST_F(SmRerunTest, GetNrOfSimulationYearsTakesTheLargestYearsOfUsedReruns)
{
    // Column 1 is INYEAR and column 2 is INYRG. Rerun 1 copies both and then sets INYEAR to 7.
    TSmRerun r;
    r.AddRerunVar(0, "INYEAR=3");
    r.AddRerunVar(0, "INYRG=4");
    r.AddRerun();
    r.RerunList[1].Vars[1].Var.SetValue("7");
    EXPECT_EQ(r.GetNrOfSimulationYears(), 1);  // reruns not used
    r.SetUseReRuns(true);
    // Trace: the values are 3 and 4 in rerun 0 and 7 and 4 in rerun 1, so the largest is 7.
    // Setting rerun 0's INYRG to 9 gives 9. Once the values are x, -5, 0 and 0, none counts and
    // the result falls back to 1.
    EXPECT_EQ(r.GetNrOfSimulationYears(), 7);
    r.RerunList[0].Vars[2].Var.SetValue("9");
    EXPECT_EQ(r.GetNrOfSimulationYears(), 9);
    r.RerunList[0].Vars[2].Var.SetValue("x");
    r.RerunList[1].Vars[2].Var.SetValue("-5");
    r.RerunList[0].Vars[1].Var.SetValue("0");
    r.RerunList[1].Vars[1].Var.SetValue("0");
    EXPECT_EQ(r.GetNrOfSimulationYears(), 1);
}

TEST_F(SmRerunTest, AListOfItsOwnHasNoFilesToReadDefaultsFrom)
{
    const TSmRerun r;
    // A list built on its own has no session file for the type, so the name is empty and the error
    // quotes ''.
    EXPECT_EQ(r.GetFileNameType("TD"), "");
    try {
        r.GetDefaultVarValue("IDEM", "I", "TD");
        FAIL() << "no error";
    } catch (const ESmError& e) {
        EXPECT_STREQ(e.what(), "'' not found!");
    }
}

// Reading a variable's value from a file, one case per line layout.
struct TValueCase {
    const char* label;
    const char* file;
    const char* name;
    const char* type;
    const char* value;
};
void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.label; }

class SmRerunReadValue : public SmRerunTest, public testing::WithParamInterface<TValueCase> {};

TEST_P(SmRerunReadValue, FindsTheValueOfTheFirstMatchingWord)
{
    const TValueCase& c = GetParam();
    const std::string name = dir.Write("data.cab", c.file);
    // ReadDefaultValue is static, so it reads the file by name alone, without a list.
    EXPECT_EQ(TSmRerun::ReadDefaultValue(name, c.name, c.type), c.value);
}

// The name must be a whole word followed by a separate "="; "NAME=" does not count, though "=20"
// stuck to the value does. Names are matched by case. A "*" ends the line for searching, and "!"
// starts a comment. Table pieces are joined without blanks. A non-number ends the pieces of its
// own line only, and the table ends at a line that is empty or does not start with a number. A
// first piece that is not a number gives an empty value.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmRerunReadValue,
    testing::Values(
        TValueCase{"Blanks", "IDEM = 100\r\n", "IDEM", "I", "100"},
        TValueCase{"Quoted", "CRFILE = 'crop.cab'\n", "CRFILE", "C", "crop.cab"},
        TValueCase{"EqualsOnValue", "PRDEL =20\n", "PRDEL", "R", "20"},
        TValueCase{"EqualsOnName", "NAME= 5\n", "NAME", "I", ""},
        TValueCase{"CaseMatters", "idem = 5\n", "IDEM", "I", ""},
        TValueCase{"StarEndsLine", "** IDEM = 1\n* note IDEM = 2\nX = 1 * IDEM = 3\nIDEM = 4\n", "IDEM", "I", "4"},
        TValueCase{"LaterOnLine", "A = 1 IDEM = 7\n", "IDEM", "I", "7"},
        TValueCase{"NameInAComment", "SOSINK = 0.54 ! the room at PTQREF = 9\nPTQREF = 1.90\n", "PTQREF", "R", "1.90"},
        TValueCase{"TableNameInAComment", "A = 1 ! as AMAXTB = 9, 9\nAMAXTB = 0.0, 1.0\n", "AMAXTB", "SD", "0.0,1.0"},
        TValueCase{"NameAtEnd", "IDEM\n", "IDEM", "I", ""},
        TValueCase{"TableOverLines",
                   "TSUM2 = 900.\nAMAXTB = 0.00, 35.00,\n1.00, 35.00,\n2.00, 5.00 ! end of table\nTSUM1 = 1000.\n",
                   "AMAXTB", "SD", "0.00,35.00,1.00,35.00,2.00,5.00"},
        TValueCase{"TableAtEndOfFile", "AMAXTB = 0.0, 1.0,\r\n2.0, 3.0", "AMAXTB", "SD", "0.0,1.0,2.0,3.0"},
        TValueCase{"WordEndsOnlyItsLine", "AMAXTB = 0.0, 1.0, x, 9\n2.0, y, 9\n3.0\n\n4.0\n", "AMAXTB", "SD",
                   "0.0,1.0,2.0,3.0"},
        TValueCase{"CommentAfterComma", "AMAXTB = 0.0, 1.0, ! c\n2.0, 3.0 !c\nX = 1\n", "AMAXTB", "SD",
                   "0.0,1.0,2.0,3.0"},
        TValueCase{"FirstPieceNotANumber", "AMAXTB = x, 1.0\n2.0, 3.0\n", "AMAXTB", "SD", ""},
        TValueCase{"NothingAfterEquals", "AMAXTB =\n2.0, 3.0\n", "AMAXTB", "SD", ""},
        TValueCase{"Missing", "OTHER = 1\n", "AMAXTB", "SD", ""}),
    [](const testing::TestParamInfo<TValueCase>& info) { return std::string(info.param.label); });

TEST_F(SmRerunTest, ReadDefaultValueOfAMissingFileRaises)
{
    const std::string name = dir.str() + "nofile.cab";
    try {
        TSmRerun::ReadDefaultValue(name, "IDEM", "I");
        FAIL() << "no error";
    } catch (const ESmError& e) {
        // The missing file's full name is quoted in the error.
        EXPECT_EQ(std::string(e.what()), "'" + name + "' not found!");
    }
    // a file is found whatever the case of its name
    dir.Write("WHEAT.CAB", "IDEM = 3\n");
    // The file is written as WHEAT.CAB but requested in lower case, and it is still read.
    EXPECT_EQ(TSmRerun::ReadDefaultValue(dir.str() + "wheat.cab", "IDEM", "I"), "3");
}
}  // namespace
