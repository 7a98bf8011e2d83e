/*
 * Tests how TSmSession writes and reads its four input files, and how Read copies a saved session
 * onto the working files. TRecordingSession overrides each file step to log its name, adding "
 * busy" when the fake dialogs report the busy cursor on. It can also be told to throw at one step
 * or to report one reader's file as missing. The tests check the order of the steps, that the
 * cursor depth returns to 0 even after a throw, which files were copied, which name the session
 * ends with, and which errors were shown.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/SmSession.h"
#include "tests/session/SessionTestTable.h"
#include "tests/session/SessionWorkspace.h"
#include "tests/support/FakeDialogs.h"
#include "textio/Paths.h"

namespace {
// A session whose file steps record their order, and whether the busy cursor was on.
class TRecordingSession : public TSmSession {
public:
    // The session keeps a reference to the fake dialogs, so the dialogs must outlive it. In each
    // test they are declared first.
    TRecordingSession(const std::string& execDir, TFakeDialogs& dialogs) : TSmSession(execDir), m_dialogs(dialogs) {}
    std::vector<std::string> steps;
    // Name of the step that throws std::runtime_error("disk full").
    std::string failAt;
    std::string missing;  // a reader that reports its file missing

protected:
    void WriteTimerFile() override { Step("WriteTimerFile"); }
    void WriteSiteFile() override { Step("WriteSiteFile"); }
    void WriteRunOptionsFile() override { Step("WriteRunOptionsFile"); }
    void WriteRerunFile() override { Step("WriteRerunFile"); }
    bool ReadRunOptionsFile() override { return Step("ReadRunOptionsFile"); }
    bool ReadTimerFile() override { return Step("ReadTimerFile"); }
    bool ReadSiteFile() override { return Step("ReadSiteFile"); }
    bool ReadRerunFile() override { return Step("ReadRerunFile"); }

private:
    bool Step(const std::string& name)
    {
        // Records the busy state at the moment of the call, so a test sees whether each step ran
        // under the busy cursor.
        steps.push_back(name + (m_dialogs.busyDepth > 0 ? " busy" : ""));
        // Throws only after recording, so the failing step still shows in steps.
        if (name == failAt) throw std::runtime_error("disk full");
        // Only the reader named in missing returns false. The writers' overrides drop the result.
        return name != missing;
    }
    TFakeDialogs& m_dialogs;
};

class SessionFilesTest : public testing::Test {
protected:
    void SetUp() override { ws.LoadTable(SessionTable); }
    TSessionWorkspace ws;
    TFakeDialogs dialogs;
};

TEST_F(SessionFilesTest, WriteInputFilesWritesTheFourFilesInOrderUnderTheBusyCursor)
{
    TRecordingSession s(ws.Program(), dialogs);
    s.WriteInputFiles();
    EXPECT_EQ(s.steps, (std::vector<std::string>{"WriteTimerFile busy", "WriteSiteFile busy",
                                                 "WriteRunOptionsFile busy", "WriteRerunFile busy"}));
    // After the four writers the busy cursor depth is back to 0.
    EXPECT_EQ(dialogs.busyDepth, 0);
}

TEST_F(SessionFilesTest, AFailingWriterEndsTheSequenceAndTheCursorIsRestored)
{
    TRecordingSession s(ws.Program(), dialogs);
    s.failAt = "WriteSiteFile";
    // The exception reaches the caller and the writers after WriteSiteFile never run. Even so, the
    // busy depth is back to 0.
    EXPECT_THROW(s.WriteInputFiles(), std::runtime_error);
    EXPECT_EQ(s.steps, (std::vector<std::string>{"WriteTimerFile busy", "WriteSiteFile busy"}));
    EXPECT_EQ(dialogs.busyDepth, 0);
}

TEST_F(SessionFilesTest, ReadCopiesTheSavedSessionOntoTheWorkingFilesAndReadsThemInOrder)
{
    // A saved session named WHEAT has files carrying its name, while the working files below carry
    // SMX and runopt.dat.
    ws.Write("runio/WHEAT.smx", "saved run options");
    ws.Write("runio/WHEATti.tim", "saved timer");
    ws.Write("runio/WHEATsi.sit", "saved site");
    ws.Write("runio/WHEATrr.rer", "saved reruns");
    ws.Write("output/WHEAT.out", "saved output");
    ws.Write("runio/runopt.dat", "working run options");
    ws.Write("runio/SMXti.tim", "working timer");
    ws.Write("runio/SMXsi.sit", "working site");
    TRecordingSession s(ws.Program(), dialogs);
    // The path is relative to the program folder, as the DIRECT.INI folders are.
    s.Read("../runio/WHEAT.smx");
    EXPECT_EQ(s.steps, (std::vector<std::string>{"ReadRunOptionsFile busy", "ReadTimerFile busy", "ReadSiteFile busy",
                                                 "ReadRerunFile busy"}));
    EXPECT_EQ(s.FileManager.SMXName(), "WHEAT");
    // The saved files overwrite the working ones: run options into runopt.dat, timer into
    // SMXti.tim. Reruns and output are copied under SMX names.
    EXPECT_EQ(ws.dir.Read("runio/runopt.dat"), "saved run options");
    EXPECT_EQ(ws.dir.Read("runio/SMXti.tim"), "saved timer");
    EXPECT_EQ(ws.dir.Read("runio/SMXrr.rer"), "saved reruns");
    EXPECT_EQ(ws.dir.Read("output/SMX.out"), "saved output");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.busyDepth, 0);
}

TEST_F(SessionFilesTest, ReadWithoutRunOptionsFileComplainsAndKeepsTheName)
{
    // With no runopt.dat, Read stops before any reader runs, names the run options file in an
    // Error, and the session keeps the name SMX.
    ws.Write("runio/SMXti.tim", "t");
    ws.Write("runio/SMXsi.sit", "s");
    TRecordingSession s(ws.Program(), dialogs);
    s.Read("../runio/WHEAT.smx");
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(dialogs.Texts("Error"), std::vector<std::string>{"File not found: " + s.FileManager.RunFullName()});
    EXPECT_EQ(s.FileManager.SMXName(), "SMX");
}

// Said, not passed over in silence: a caller that went on would write defaults over the files.
TEST_F(SessionFilesTest, ReadWithoutTimerOrSiteFileStopsWithTheNewNameAndSaysWhichIsMissing)
{
    struct Case {
        const char* present;
        const char* missing;
    } cases[] = {{"runio/SMXsi.sit", "SMXTI.TIM"}, {"runio/SMXti.tim", "SMXSI.SIT"}};
    for (const Case& c : cases) {
        TSessionWorkspace local;
        local.LoadTable(SessionTable);
        local.Write("runio/runopt.dat", "r");
        local.Write(c.present, "x");
        TFakeDialogs localDialogs;
        TRecordingSession s(local.Program(), localDialogs);
        // A saved session file named barley99.smx is expected to give the session name "BARLEY",
        // without the 99.
        EXPECT_FALSE(s.Read("../runio/barley99.smx"));
        EXPECT_TRUE(s.steps.empty()) << c.present;
        // The name has already changed even though Read fails and no reader runs.
        EXPECT_EQ(s.FileManager.SMXName(), "BARLEY") << c.present;
        EXPECT_EQ(localDialogs.Texts("Error"),
                  std::vector<std::string>{"File not found: ../runio/" + std::string(c.missing)});
    }
}

TEST_F(SessionFilesTest, ReadGoesOnPastAFailedReaderButSaysTheSessionWasNotReadWhole)
{
    ws.Write("runio/runopt.dat", "r");
    ws.Write("runio/SMXti.tim", "t");
    ws.Write("runio/SMXsi.sit", "s");
    TRecordingSession s(ws.Program(), dialogs);
    // With all working files present Read returns true. Once a reader reports its file missing,
    // all four readers still run but Read returns false.
    EXPECT_TRUE(s.Read(s.FileManager.SMXWerkFullName()));
    s.steps.clear();
    s.missing = "ReadTimerFile";
    EXPECT_FALSE(s.Read(s.FileManager.SMXWerkFullName()));
    EXPECT_EQ(s.steps.size(), 4u);
}

TEST_F(SessionFilesTest, ReadOfTheWorkingSessionAtStartUpKeepsItsFiles)
{
    // Working files with upper-case names, as the session names them itself.
    ws.Write("runio/RUNOPT.DAT", "working run options");
    ws.Write("runio/SMXTI.TIM", "working timer");
    ws.Write("runio/SMXSI.SIT", "working site");
    TRecordingSession s(ws.Program(), dialogs);
    s.Read(s.FileManager.SMXWerkFullName());
    EXPECT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(ws.dir.Read("runio/SMXTI.TIM"), "working timer");
    // After the start-up read, the working timer keeps its content and the working run options are
    // also found in SMX.smx.
    EXPECT_EQ(ws.dir.Read("runio/SMX.smx"), "working run options");
    EXPECT_EQ(s.FileManager.SMXName(), "SMX");
}

TEST_F(SessionFilesTest, TheProgramWideSessionCanBeCreatedAndDropped)
{
    // CurrentSession is program-wide. The workspace's guard resets it as well, so the session made
    // here does not outlive the test.
    CurrentSession = std::make_unique<TSmSession>(ws.Program());
    EXPECT_EQ(CurrentSession->FileManager.SMXName(), "SMX");
    CurrentSession.reset();
    EXPECT_EQ(CurrentSession, nullptr);
}
}  // namespace
