// Opening and saving never lose a session: what is opened is checked before the working set is
// touched, a saved session is replaced only after asking, and a busy run folder is waited for.
#include <gtest/gtest.h>

#include "modelio/FileHeader.h"

#include "core/SmCommands.h"
#include "core/SmRunLock.h"
#include "core/SmWindow.h"
#include "tests/modelio/InputsWorkspace.h"
#include "tests/support/FakeFileDialogs.h"
#include "textio/DxErrors.h"
#include "tests/support/TestPlatform.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {
struct TQuietWindow : ISmMainWindow {
    int loads = 0;
    void LoadControls() override { ++loads; }
    void StoreControls() override {}
    void UpdateControlStates() override {}
    void CommitActiveEdit() override {}
    void LbSoilNoClick() override {}
};

struct TFixture {
    TInputsWorkspace ws;
    TQuietWindow window;
    TFakeFileDialogs files;
    TSmSession& session = ws.NewSession();
    TSmCommands commands{session, window, files};

    // A saved session WHEAT and a working set with output that differs from it.
    void SaveWheatThenWorkOnAnother()
    {
        session.Weather.SetYear(1999);
        commands.SaveSessionAs("WHEAT");
        session.Weather.SetYear(2005);
        commands.SaveSessionAs("OATS");
        ws.Write("output/SMX.OUT", "results of OATS");
    }
    // The working set as it is on disk.
    std::vector<std::string> WorkingSet() const
    {
        std::vector<std::string> texts;
        for (const char* f :
             {"runio/RUNOPT.DAT", "runio/SMXTI.TIM", "runio/SMXSI.SIT", "runio/SMXRR.RER", "output/SMX.OUT"})
            texts.push_back(ws.Read(f));
        return texts;
    }
};
}  // namespace

// Without the reset, a value that the opened session's files do not set (the randomized-rain
// count of a session that reads its rain from a file) would carry over from the session before.
TEST(OpenSession, ValuesTheFilesDoNotSetAreTheDefaults)
{
    TFixture f;
    f.session.Weather.SetRainfallDataOptions(2);
    f.session.Weather.SetRainfallConsecutiveYears(3);
    f.commands.SaveSessionAs("RAIN");
    f.session.Weather.SetRainfallDataOptions(1);
    f.session.Weather.SetNoOfRunsWithRandomizedRain(5);
    f.files.QueueFile(f.ws.Runio("RAIN.smx"));
    ASSERT_TRUE(f.commands.OpenSession());
    EXPECT_EQ(f.session.Weather.RainfallConsecutiveYears(), 3);
    EXPECT_EQ(f.session.Weather.NoOfRunsWithRandomizedRain(), 1);
}

TEST(OpenSession, WhatCannotBeOpenedWholeIsRefusedBeforeTheWorkingSetIsTouched)
{
    struct Case {
        const char* name;
        std::function<std::string(TFixture&)> prepare;  // gives the file chosen in the dialog
        std::string error;                              // with <dir> for the workspace folder
    } cases[] = {
        {"a session outside the run folder",
         [](TFixture& f) {
             fs::create_directories(f.ws.dir.path() / "elsewhere");
             for (const char* ext : {".smx", "ti.tim", "si.sit", "rr.rer"})
                 fs::copy_file(f.ws.Runio(std::string("WHEAT") + ext), f.ws.dir.str() + "elsewhere/WHEAT" + ext);
             return f.ws.dir.str() + "elsewhere/WHEAT.smx";
         },
         "<dir>elsewhere/WHEAT.smx is not in the run folder <dir>runio: sessions are opened from the run folder only."},
        {"a timer file with one more comment line",
         [](TFixture& f) {
             std::string timer = f.ws.Read("runio/WHEATti.tim");
             timer.insert(timer.find("IWEATH"), "** note\r\n");
             f.ws.Write("runio/WHEATti.tim", timer);
             return f.ws.Runio("WHEAT.smx");
         },
         "../runio/WHEATti.tim, line 5: IWEATH expected, found '** note'.\r\n" + std::string(KeyLinesAdvice)},
        {"a missing timer file",
         [](TFixture& f) {
             fs::remove(f.ws.Runio("WHEATti.tim"));
             return f.ws.Runio("WHEAT.smx");
         },
         "File not found: ../runio/WHEATti.tim"},
        {"a missing rerun file",
         [](TFixture& f) {
             fs::remove(f.ws.Runio("WHEATrr.rer"));
             return f.ws.Runio("WHEAT.smx");
         },
         "File not found: ../runio/WHEATrr.rer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFixture f;
        f.SaveWheatThenWorkOnAnother();
        f.files.QueueFile(c.prepare(f));
        const std::vector<std::string> before = f.WorkingSet();
        std::string error = c.error;
        for (std::size_t p; (p = error.find("<dir>")) != std::string::npos;)
            error.replace(p, 5, f.ws.dir.str());
        try {
            f.commands.OpenSession();
            ADD_FAILURE() << "no error";
        } catch (const ESmError& e) {
            EXPECT_EQ(std::string(e.what()), error);
        }
        EXPECT_EQ(f.WorkingSet(), before);
        EXPECT_EQ(f.session.FileManager.SMXName(), "OATS");
        EXPECT_EQ(f.session.Weather.Year(), 2005);
        EXPECT_EQ(f.window.loads, 0);
    }
}

TEST(SaveSessionAs, AnExistingSavedSessionIsReplacedOnlyAfterAsking)
{
    TFixture f;
    f.session.Weather.SetYear(1999);
    f.commands.SaveSessionAs("POTATO");
    const std::string saved = f.ws.Read("runio/POTATOti.tim");
    f.session.Weather.SetYear(2010);

    // The name is cut onto an existing session, which the dialog could not know.
    f.files.QueueFile(f.ws.Runio("potato2024.smx"));
    f.ws.dialogs.QueueAnswer(true);   // cut to POTATO
    f.ws.dialogs.QueueAnswer(false);  // do not replace it
    EXPECT_FALSE(f.commands.SaveSessionAsDialog());
    EXPECT_EQ(f.ws.dialogs.Texts("YesNo"), std::vector<std::string>{"Session POTATO already exists.\r\nReplace it?"});
    EXPECT_EQ(f.ws.Read("runio/POTATOti.tim"), saved);

    f.files.QueueFile(f.ws.Runio("potato2024.smx"));
    f.ws.dialogs.QueueAnswer(true);
    f.ws.dialogs.QueueAnswer(true);
    EXPECT_TRUE(f.commands.SaveSessionAsDialog());
    EXPECT_NE(f.ws.Read("runio/POTATOti.tim").find("ISYR    = 2010"), std::string::npos);

    // The file the dialog returned is the one it has asked about: no second question.
    f.ws.dialogs.shown.clear();
    f.files.QueueFile(f.ws.Runio("POTATO.smx"));
    EXPECT_TRUE(f.commands.SaveSessionAsDialog());
    EXPECT_TRUE(f.ws.dialogs.shown.empty());
}

TEST(SessionCommands, ABusyRunFolderIsWaitedForOrLeftAlone)
{
    TFixture f;
    const int other =
        plat::Open(f.ws.dir.path() / "runio" / TSmRunLock::FileName, plat::OpenReadWrite | plat::OpenCreate, 0644);
    ASSERT_EQ(plat::TryLock(other), 1);
    const std::string question = "Another run is using " + f.ws.dir.str() + "runio.\r\nWait until it has finished?";

    f.ws.dialogs.QueueAnswer(false);
    EXPECT_FALSE(f.commands.SaveSessionAs("WHEAT"));
    EXPECT_FALSE(f.ws.Exists("runio/WHEAT.smx"));
    EXPECT_FALSE(f.ws.Exists("runio/RUNOPT.DAT"));

    f.files.QueueFile(f.ws.Runio("WHEAT.smx"));
    f.ws.dialogs.QueueAnswer(false);
    EXPECT_FALSE(f.commands.OpenSession());
    EXPECT_EQ(f.ws.dialogs.Texts("OkCancel"), (std::vector<std::string>{question, question}));

    // Waiting: the other run ends while the events are processed.
    struct TEndingPump : IEventPump {
        int fd;
        void ProcessEvents(int) override
        {
            if (fd >= 0) plat::Close(fd);
            fd = -1;
        }
    } pump;
    pump.fd = other;
    f.commands.Pump = &pump;
    f.ws.dialogs.QueueAnswer(true);
    EXPECT_TRUE(f.commands.SaveSessionAs("WHEAT"));
    EXPECT_EQ(pump.fd, -1);
    EXPECT_TRUE(f.ws.Exists("runio/WHEAT.smx"));
}

// A save that fails half-way (here a folder stands where one of the files must go, as a full
// disk or a read-only folder would stop it) leaves the earlier save whole and says so.
TEST(SaveSessionAs, AFailedCopyLeavesTheEarlierSaveWhole)
{
    TFixture f;
    f.session.Weather.SetYear(1999);
    f.ws.Write("output/SMX.OUT", "results of 1999");
    f.commands.SaveSessionAs("WHEAT");
    const char* earlier[] = {"runio/WHEAT.smx", "runio/WHEATti.tim", "runio/WHEATsi.sit", "runio/WHEATrr.rer",
                             "output/WHEAT.out"};
    std::vector<std::string> saved;
    for (const char* name : earlier)
        saved.push_back(f.ws.Read(name));

    f.session.Weather.SetYear(2010);
    f.ws.Write("output/SMX.OUT", "results of 2010");
    f.ws.Write("output/SMX.SUM", "summary of 2010");
    fs::create_directories(f.ws.dir.path() / "output/WHEAT.sum/inner");
    try {
        f.commands.SaveSessionAs("WHEAT");
        ADD_FAILURE() << "no error";
    } catch (const ESmError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Session WHEAT was not saved; its files are as they were before.\n", 0),
                  0u)
            << e.what();
    }
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(f.ws.Read(earlier[i]), saved[i]) << earlier[i];
    EXPECT_EQ(f.session.FileManager.SMXName(), "WHEAT");
}
