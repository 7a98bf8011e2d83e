// The command line's session commands on a copy of the sample workspace with the real model.
#include <gtest/gtest.h>

#include <filesystem>

#include "BatchCommand.h"
#include "SessionCommands.h"
#include "output/DetailedOutput.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {
// Returns what follows the third line break, e.g. "a\nb\nc\nbody" gives "body".
std::string BodyAfterHeader(const std::string& text)
{
    std::size_t pos = 0;
    for (int i = 0; i < 3 && pos != std::string::npos; ++i) pos = text.find('\n', pos) + 1;
    return text.substr(pos);
}

class SampleCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own copy of the sample data, with the output and meteo/dbmrep folders
        // and the model, so nothing one test writes reaches another.
        fs::copy(SEMORA_DATA_DIR, dir.path(), fs::copy_options::recursive);
        for (const char* d : {"output", "meteo/dbmrep"}) fs::create_directories(dir.path() / d);
        fs::copy_file(SEMORA_MODEL_PATH, dir.path() / "program" / plat::ProgramFileName("semora"));
        options.ProgramDir = dir.str() + "program";
    }
    // Looked up through dx::ResolveCase, so the file is found whatever case the command wrote its
    // name in.
    std::string Runio(const std::string& name) const { return ReadWholeFile(dx::ResolveCase(dir.path() / "runio" / name)); }

    TTempDir dir;
    TFakeDialogs dialogs;  // nothing may be asked: a question fails the test
    TSessionOptions options;
};
}  // namespace

// Open then write gives back the saved session's files, whatever their case.
TEST_F(SampleCopy, WriteAfterOpeningASavedSessionReproducesIt)
{
    // Each pair is a file of the saved session and the working file that writing the session must
    // reproduce from it.
    const std::string saved[][2] = {{"DBCROP.smx", "RUNOPT.DAT"},
                                    {"DBCROPti.tim", "SMXTI.TIM"},
                                    {"DBCROPsi.sit", "SMXSI.SIT"},
                                    {"DBCROPrr.rer", "SMXRR.RER"}};
    std::string before[4];
    // Only the bodies are compared: the first three lines are left out on both sides.
    for (int i = 0; i < 4; ++i) before[i] = BodyAfterHeader(Runio(saved[i][0]));
    options.Session = dir.str() + "runio/dbcrop.SMX";
    ASSERT_EQ(RunWrite(options), ExitOk);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BodyAfterHeader(Runio(saved[i][1])), before[i]) << saved[i][1];
    // The streamed message is evaluated only when the check fails, that is when shown is not
    // empty, so front() is never called on an empty list.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
}

TEST_F(SampleCopy, RunProducesOutputTheReaderTakes)
{
    ASSERT_EQ(RunRun(options), ExitOk);
    // Success is reported as exactly one Info dialog.
    EXPECT_EQ(dialogs.Texts("Info"), std::vector<std::string>{"Simulation successful"});
    TDetailedOutput out;
    // SMX.OUT read back with TDetailedOutput must hold at least one potential run, each with days.
    ASSERT_TRUE(out.ReadOutputFile(dir.str() + "output/SMX.OUT"));
    ASSERT_FALSE(out.Data.PotentialList.empty());
    for (const auto& run : out.Data.PotentialList) EXPECT_FALSE(run.Object.Days.empty()) << run.Key;
}

TEST_F(SampleCopy, SaveRefusesWhatTheDialogWouldRefuse)
{
    options.Name = "toolongname";
    dialogs.QueueAnswer(false);  // "Only first 6 character are relevant." answered Cancel
    EXPECT_EQ(RunSave(options), ExitUsage);
    // After the Cancel, nothing is saved under the cut-down name.
    EXPECT_FALSE(dx::FileExists(dir.path() / "runio/TOOLON.smx"));

    options.Name = "smx";
    // smx is refused with no answer queued, so it is refused without a question being asked.
    EXPECT_EQ(RunSave(options), ExitUsage);

    // A folder part or an extension is not cut off: the name is refused as other bad names are.
    for (const char* name : {"../X", "ab/cd", "ab.cd", "ab\\cd"}) {
        // Cleared each round so only this name's Error text is compared.
        dialogs.shown.clear();
        options.Name = name;
        EXPECT_EQ(RunSave(options), ExitUsage) << name;
        EXPECT_EQ(dialogs.Texts("Error"),
                  std::vector<std::string>{"'" + std::string(name) +
                                           "' is not a valid session name: use only letters, digits, '_' and '-'."});
        // Covers every name a cut-down of the bad names could have produced.
        for (const char* saved : {"X.smx", "CD.smx", "AB.smx"})
            EXPECT_FALSE(dx::FileExists(dir.path() / "runio" / saved)) << name;
    }

    options.Name = "wheat";
    EXPECT_EQ(RunSave(options), ExitOk);
    // A good name is saved upper-cased: "wheat" gives WHEAT.smx and its three companion files.
    for (const char* f : {"WHEAT.smx", "WHEATti.tim", "WHEATsi.sit", "WHEATrr.rer"})
        EXPECT_TRUE(dx::FileExists(dir.path() / "runio" / f)) << f;
}

TEST_F(SampleCopy, MissingSessionFileIsBadInput)
{
    options.Session = dir.str() + "runio/NOSUCH.smx";
    // A session file that does not exist counts as bad input, not as a failed run.
    EXPECT_EQ(RunWrite(options), ExitUsage);
}
