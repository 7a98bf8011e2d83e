/*
 * Exercises program start-up and the main window's commands (save, save as, reset, open and the
 * close query) against a temporary workspace. The window is a fake that records each call it gets,
 * and the file dialogs are fakes that return queued answers. Message boxes come from the
 * workspace's dialogs, where each test queues answers and reads back the texts shown. Each command
 * test builds a fresh fixture, runs a command, then checks the recorded window calls in order, the
 * captions, the dialog texts and the files left in the run and output folders. The StartUp tests
 * work on the globals CurrentSession, VariableTable and CropCatalogue, which ShutDown empties
 * again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/SmCommands.h"
#include "core/SmRunLock.h"
#include "core/SmWindow.h"
#include "tests/modelio/InputsWorkspace.h"
#include "tests/support/FakeFileDialogs.h"
#include "textio/DxErrors.h"

namespace fs = std::filesystem;

namespace {
// Records the calls of the commands; StoreControls may carry typed values into the session.
class TFakeWindow : public ISmMainWindow {
public:
    void LoadControls() override { calls.push_back("LoadControls"); }
    // Records the call first and then runs onStore. A test can thereby act as a value typed in the
    // window that reaches the session only when a command stores the controls.
    void StoreControls() override
    {
        calls.push_back("StoreControls");
        if (onStore) onStore();
    }
    void UpdateControlStates() override { calls.push_back("UpdateControlStates"); }
    void CommitActiveEdit() override { calls.push_back("CommitActiveEdit"); }
    void LbSoilNoClick() override { calls.push_back("LbSoilNoClick"); }

    std::vector<std::string> calls;
    // Empty unless a test sets it; StoreControls checks it before calling, so an unset hook only
    // records the call.
    std::function<void()> onStore;
};

using Calls = std::vector<std::string>;

struct TCommandsFixture {
    TInputsWorkspace ws;
    TFakeWindow window;
    TFakeFileDialogs files;
    // Members are built in declaration order, so the session, window and file dialogs all exist
    // before commands is built from them on the next line.
    TSmSession& session = ws.NewSession();
    TSmCommands commands{session, window, files};
    std::vector<std::string> captions;

    TCommandsFixture()
    {
        // Collects every caption the commands announce, so tests can check the new title and check
        // that cancelled or refused commands announce none.
        commands.OnCaption = [this](const std::string& c) { captions.push_back(c); };
    }
    // The run directory's files, sorted, without the folder and without the run folder's lock.
    std::vector<std::string> RunioFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(ws.Runio()))
            if (e.path().filename() != TSmRunLock::FileName) names.push_back(e.path().filename().string());
        // Sorted because directory_iterator gives no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }
};
}  // namespace

TEST(StartUp, WithoutWorkingFilesTheDefaultsAndTheWorkingNameShow)
{
    TInputsWorkspace ws;
    TFakeWindow window;
    std::string caption;
    // On failure, the streamed Error texts show which start-up step refused.
    ASSERT_TRUE(StartUp(ws.Program(), window, &caption)) << ::testing::PrintToString(ws.dialogs.Texts("Error"));
    ASSERT_TRUE(CurrentSession);
    EXPECT_EQ(VariableTable.Count(), 30);
    EXPECT_EQ(CurrentSession->General.OutputInterval(), 20.0);
    // With no saved session, the caption shows the working name SMX.
    EXPECT_EQ(caption, "SEMORA Control Vivura - Session: SMX");
    // A successful start loads the controls and then updates their states, in that order.
    EXPECT_EQ(window.calls, (Calls{"LoadControls", "UpdateControlStates"}));
    EXPECT_TRUE(ws.dialogs.shown.empty());
    ShutDown();
    EXPECT_FALSE(CurrentSession);
    EXPECT_EQ(VariableTable.Count(), 0);
}

TEST(StartUp, ReadsTheWorkingSessionAndBuildsTheCatalogues)
{
    TInputsWorkspace ws;
    // One crop file with a CRPNAM line gives the catalogue its single entry, whose description is
    // the quoted name.
    ws.Write("cropd/WWH.CAB", "CRPNAM='Winter wheat'\r\n");
    {
        TSmSession& s = ws.NewSession();
        s.Crop.SetFixedSowingDate(123);
        s.WriteInputFiles();
        // Dropping the session means StartUp must build a new one, so the sowing date 123 can only
        // come from the files written just before.
        CurrentSession.reset();
    }
    TFakeWindow window;
    ASSERT_TRUE(StartUp(ws.Program(), window));
    EXPECT_EQ(CurrentSession->Crop.FixedSowingDate(), 123);
    ASSERT_EQ(CropCatalogue.size(), 1u);
    EXPECT_EQ(CropCatalogue[0].Item.Description, "Winter wheat");
}

// A missing run folder has no working session to read or lock: the program starts with the
// defaults (a run is refused later, naming the lock file).
TEST(StartUp, WithoutARunFolderTheProgramStillStarts)
{
    TInputsWorkspace ws;
    fs::remove_all(ws.Runio());
    TFakeWindow window;
    EXPECT_TRUE(StartUp(ws.Program(), window)) << ::testing::PrintToString(ws.dialogs.Texts("Error"));
    EXPECT_TRUE(ws.dialogs.Texts("Error").empty());
    ShutDown();
}

TEST(StartUp, AFailingStepStopsTheSequenceWithOneErrorBox)
{
    TInputsWorkspace ws;
    // Without this file a start-up step fails: one error box, no session, and no window call at
    // all.
    fs::remove(ws.Program() + "SMX_VAR.csv");
    TFakeWindow window;
    EXPECT_FALSE(StartUp(ws.Program(), window));
    EXPECT_EQ(ws.dialogs.Texts("Error").size(), 1u);
    EXPECT_FALSE(CurrentSession);
    EXPECT_TRUE(window.calls.empty());

    // A file that exists but is bad in its second line fails too. rfind with position 0 checks
    // that the error text begins with the line number.
    ws.Write("program/SMX_VAR.csv", "header\nPRDEL,1\n");
    EXPECT_FALSE(StartUp(ws.Program(), window));
    EXPECT_EQ(ws.dialogs.Texts("Error").back().rfind("error in csv-file line 2: ", 0), 0u);
}

TEST(Caption, TitleAloneWithoutASessionName)
{
    EXPECT_EQ(CaptionFor(""), "SEMORA Control Vivura");
    EXPECT_EQ(CaptionFor("WHEAT"), "SEMORA Control Vivura - Session: WHEAT");
}

TEST(SaveSession, OnAnUnnamedSessionOpensSaveAsThenSavesUnderTheChosenName)
{
    TCommandsFixture f;
    // The hook sets emergence date 42 during StoreControls. IDEM = 42 in the saved timer file then
    // shows that the controls were stored before the files were written.
    f.window.onStore = [&] { f.session.Crop.SetFixedEmergenceDate(42); };
    f.files.QueueFile(f.ws.Runio("wheat.smx"));
    f.commands.SaveSession();

    ASSERT_EQ(f.files.shown.size(), 1u);
    const TSmFileDialogOptions& o = f.files.shown[0].options;
    EXPECT_EQ(f.files.shown[0].kind, "Save");
    EXPECT_EQ(o.Title, "Save File as...");
    EXPECT_EQ(o.Filter, "Input Files (*.smx)|*.smx");
    EXPECT_EQ(o.InitialDir, "../runio/");
    EXPECT_EQ(o.FileName, "");
    EXPECT_TRUE(o.OverwritePrompt && o.HideReadOnly && o.NoChangeDir);

    EXPECT_EQ(f.session.FileManager.SMXName(), "WHEAT");
    EXPECT_EQ(f.captions, (Calls{"SEMORA Control Vivura - Session: WHEAT"}));
    // The working set (RUNOPT.DAT, SMXRR.RER, SMXSI.SIT, SMXTI.TIM) stays. Beside it appears the
    // saved set under the upper-cased name WHEAT with lower-case suffixes, where WHEAT.smx is the
    // copy of RUNOPT.DAT.
    EXPECT_EQ(f.RunioFiles(), (Calls{"RUNOPT.DAT", "SMXRR.RER", "SMXSI.SIT", "SMXTI.TIM", "WHEAT.smx", "WHEATrr.rer",
                                     "WHEATsi.sit", "WHEATti.tim"}));
    EXPECT_NE(f.ws.Read("runio/WHEATti.tim").find("RUNNAM  = 'WHEAT'\r\nIWEATH"), std::string::npos);
    EXPECT_NE(f.ws.Read("runio/WHEATti.tim").find("IDEM    = 42\r\n"), std::string::npos) << "controls stored first";
    // The active edit is committed before the controls are stored.
    EXPECT_EQ(f.window.calls, (Calls{"CommitActiveEdit", "StoreControls"}));

    // Saved again: no dialog, under the same name.
    f.window.onStore = [&] { f.session.Crop.SetFixedEmergenceDate(43); };
    // The session now has a name, so the dialog is not shown again; the count of shown dialogs
    // stays at 1.
    f.commands.SaveSession();
    EXPECT_EQ(f.files.shown.size(), 1u);
    EXPECT_NE(f.ws.Read("runio/WHEATti.tim").find("IDEM    = 43\r\n"), std::string::npos);
}

TEST(SaveSessionAs, CancelledOrRefusedWritesNothing)
{
    // Each case ends the dialog before anything is written: a plain cancel, the reserved working
    // name, and a ten-character name whose shortening is refused. Afterwards no file, caption or
    // window call may appear.
    struct Case {
        const char* name;
        std::function<void(TCommandsFixture&)> answer;
        std::vector<std::string> dialogTexts;
    } cases[] = {
        {"cancelled", [](TCommandsFixture& f) { f.files.QueueCancel(); }, {}},
        {"the working name", [](TCommandsFixture& f) { f.files.QueueFile(f.ws.Runio("smx.smx")); },
         {"SMX is not allowed as name for a session."}},
        {"too long, Cancel",
         [](TCommandsFixture& f) {
             f.files.QueueFile(f.ws.Runio("potato2024.smx"));
             // Cancel here answers the question about shortening the name, which refuses the save.
             f.ws.dialogs.QueueAnswer(TDxAnswer::Cancel);
         },
         {"Only first 6 character are relevant.\nSave session as POTATO?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCommandsFixture f;
        c.answer(f);
        f.commands.SaveSessionAsDialog();
        EXPECT_TRUE(f.RunioFiles().empty());
        EXPECT_EQ(f.session.FileManager.SMXName(), "SMX");
        EXPECT_TRUE(f.captions.empty());
        EXPECT_TRUE(f.window.calls.empty());
        std::vector<std::string> texts;
        for (const auto& shown : f.ws.dialogs.shown) texts.push_back(shown.text);
        EXPECT_EQ(texts, c.dialogTexts);
    }
}

TEST(SaveSessionAs, ALongNameConfirmedIsCut)
{
    TCommandsFixture f;
    f.files.QueueFile(f.ws.Runio("potato2024.smx"));
    // True confirms the shortening: "potato2024" keeps its first six characters, upper-cased to
    // POTATO.
    f.ws.dialogs.QueueAnswer(true);
    f.commands.SaveSessionAsDialog();
    EXPECT_EQ(f.session.FileManager.SMXName(), "POTATO");
    EXPECT_TRUE(f.ws.Exists("runio/POTATO.smx"));
    EXPECT_TRUE(f.ws.Exists("runio/POTATOrr.rer"));
}

TEST(SaveSessionAs, CopiesTheWorkingOutputAndRemovesStaleOutputOfThatName)
{
    TCommandsFixture f;
    f.ws.Write("output/SMX.OUT", "detailed");
    f.ws.Write("output/WHEAT.pps", "stale");
    // The working SMX.OUT is copied to WHEAT.out. WHEAT.pps has no working .pps to come from, so
    // the stale one is removed.
    f.commands.SaveSessionAs("WHEAT");
    EXPECT_EQ(f.ws.Read("output/WHEAT.out"), "detailed");
    EXPECT_FALSE(f.ws.Exists("output/WHEAT.pps"));
}

TEST(SaveSessionAs, AFailedSaveLeavesTheEarlierSaveWholeAndTheNameUnchanged)
{
    TCommandsFixture f;
    f.commands.SaveSessionAs("WHEAT");
    // A second save under OATS makes the current name differ from WHEAT, whose save is the one
    // expected to fail.
    f.commands.SaveSessionAs("OATS");
    const std::string savedTimer = f.ws.Read("runio/WHEATti.tim");
    f.ws.Write("output/WHEAT.out", "old results");

    // The session is changed before the failing save, so an unchanged WHEATti.tim shows that the
    // earlier save stayed whole.
    f.session.Crop.SetFixedEmergenceDate(99);
    ASSERT_TRUE(f.session.Rerun.AddRerunVar(0, "IDEM=999"));
    EXPECT_THROW(f.commands.SaveSessionAs("WHEAT"), ESmError);
    EXPECT_EQ(f.ws.Read("runio/WHEATti.tim"), savedTimer);
    EXPECT_EQ(f.ws.Read("output/WHEAT.out"), "old results");
    EXPECT_EQ(f.session.FileManager.SMXName(), "OATS");
    // After the throw, the name and the last caption are still those of the OATS save.
    EXPECT_EQ(f.captions.back(), "SEMORA Control Vivura - Session: OATS");
}

TEST(Reset, AnsweredNoChangesNothingAnsweredYesRestoresTheDefaults)
{
    TCommandsFixture f;
    f.commands.SaveSessionAs("WHEAT");
    f.session.General.SetOutputInterval(5.0);
    // Cleared so that only the calls and captions of the Reset calls below are compared.
    f.window.calls.clear();
    f.captions.clear();

    f.ws.dialogs.QueueAnswer(false);
    f.commands.Reset();
    EXPECT_EQ(f.ws.dialogs.Texts("YesNo"), std::vector<std::string>{"Reset all data to defaults?"});
    EXPECT_EQ(f.session.General.OutputInterval(), 5.0);
    EXPECT_EQ(f.session.FileManager.SMXName(), "WHEAT");
    // Answering No still commits the active edit, but loads nothing and announces no caption.
    EXPECT_EQ(f.window.calls, (Calls{"CommitActiveEdit"}));
    EXPECT_TRUE(f.captions.empty());

    f.ws.dialogs.QueueAnswer(true);
    f.commands.Reset();
    EXPECT_EQ(f.session.General.OutputInterval(), 20.0);
    EXPECT_EQ(f.session.FileManager.SMXName(), "SMX");
    // Calls add up: the first Reset's commit, then the second Reset's commit, load, soil-list
    // click and state update.
    EXPECT_EQ(f.window.calls,
              (Calls{"CommitActiveEdit", "CommitActiveEdit", "LoadControls", "LbSoilNoClick", "UpdateControlStates"}));
    EXPECT_EQ(f.captions, (Calls{"SEMORA Control Vivura - Session: SMX"}));
}

TEST(OpenSession, CancelledChangesNothingAndKeepsTheWorkingOutput)
{
    TCommandsFixture f;
    f.ws.Write("output/SMX.OUT", "results");
    f.session.General.SetOutputInterval(5.0);
    // The open dialog is cancelled, so the working output, the changed interval, the window and
    // the caption must all stay as they were.
    f.files.QueueCancel();
    f.commands.OpenSession();
    ASSERT_EQ(f.files.shown.size(), 1u);
    EXPECT_EQ(f.files.shown[0].kind, "Open");
    EXPECT_EQ(f.files.shown[0].options.Title, "Open File...");
    EXPECT_EQ(f.files.shown[0].options.Filter, "Input Files (*.smx)|*.smx");
    EXPECT_EQ(f.files.shown[0].options.InitialDir, "../runio/");
    EXPECT_EQ(f.ws.Read("output/SMX.OUT"), "results");
    EXPECT_EQ(f.session.General.OutputInterval(), 5.0);
    EXPECT_TRUE(f.window.calls.empty());
    EXPECT_TRUE(f.captions.empty());
}

TEST(OpenSession, ASavedSessionBecomesTheWorkingSession)
{
    TCommandsFixture f;
    f.session.Crop.SetFixedEmergenceDate(61);
    f.session.Weather.SetYear(1999);
    f.ws.Write("output/SMX.OUT", "wheat results");
    // The saved set WHEAT holds emergence date 61, year 1999 and the output "wheat results"; the
    // Reset and writes below replace the working set with defaults and other output.
    f.commands.SaveSessionAs("WHEAT");

    f.ws.dialogs.QueueAnswer(true);
    f.commands.Reset();
    f.ws.Write("output/SMX.PPS", "results of another session");
    f.session.WriteInputFiles();
    f.window.calls.clear();
    f.captions.clear();

    f.files.QueueFile(f.ws.Runio("WHEAT.smx"));
    f.commands.OpenSession();
    EXPECT_EQ(f.session.Crop.FixedEmergenceDate(), 61);
    EXPECT_EQ(f.session.Weather.Year(), 1999);
    EXPECT_EQ(f.session.FileManager.SMXName(), "WHEAT");
    // Opening copies the saved output back onto the working SMX.OUT.
    EXPECT_EQ(f.ws.Read("output/SMX.OUT"), "wheat results");
    EXPECT_FALSE(f.ws.Exists("output/SMX.PPS")) << "working output of the session before is gone";
    EXPECT_NE(f.ws.Read("runio/SMXTI.TIM").find("IDEM    = 61\r\n"), std::string::npos);
    // Opening only reloads the controls; no commit or store comes before it.
    EXPECT_EQ(f.window.calls, (Calls{"LoadControls"}));
    EXPECT_EQ(f.captions, (Calls{"SEMORA Control Vivura - Session: WHEAT"}));
    EXPECT_TRUE(f.ws.dialogs.Texts("Error").empty());
    EXPECT_TRUE(f.ws.dialogs.Texts("Info").empty());
}

TEST(CloseQuery, WithNothingNewItCommitsTheFieldAndDoesNotAsk)
{
    TCommandsFixture f;
    f.session.WriteInputFiles();
    // Marks the window as matching the freshly written working files.
    f.commands.MarkClean();
    f.window.calls.clear();
    EXPECT_TRUE(f.commands.CloseQuery());
    // Even with nothing to ask, the close query commits the active edit and stores the controls,
    // which is how it compares the window with the files.
    EXPECT_EQ(f.window.calls, (Calls{"CommitActiveEdit", "StoreControls"}));
    EXPECT_TRUE(f.ws.dialogs.shown.empty());
}

// A value typed in the window but never stored: Yes writes it into the working files, No drops
// it, Cancel keeps the window open; each leaves the files as the answer says.
TEST(CloseQuery, EditsNotInTheWorkingFilesAreAskedFor)
{
    const struct {
        TDxAnswer answer;
        bool closes;
        int sowingInFile;
    } cases[] = {{TDxAnswer::Yes, true, 150}, {TDxAnswer::No, true, 100}, {TDxAnswer::Cancel, false, 100}};
    for (const auto& c : cases) {
        TCommandsFixture f;
        f.session.Crop.SetFixedSowingDate(100);
        f.session.WriteInputFiles();
        f.commands.MarkClean();
        f.window.onStore = [&f] { f.session.Crop.SetFixedSowingDate(150); };
        f.ws.dialogs.QueueAnswer(c.answer);
        EXPECT_EQ(f.commands.CloseQuery(), c.closes);
        EXPECT_EQ(f.ws.dialogs.Texts("YesNoCancel"),
                  std::vector<std::string>{"The window holds changes that are not stored in the working session.\r\n"
                                           "Store them before closing?"});
        EXPECT_NE(f.ws.Read("runio/SMXTI.TIM").find("IDSOW   = " + std::to_string(c.sowingInFile) + "\r\n"),
                  std::string::npos)
            << static_cast<int>(c.answer);
    }
}

// A working file written in another form than this program's (blanks, an older writer) is no
// edit as long as the window shows what was loaded from it.
TEST(CloseQuery, FilesOfAnotherFormAreNoEdit)
{
    TCommandsFixture f;
    f.session.WriteInputFiles();
    // Adding a trailing CRLF changes the file's form but not its values, so the loaded values
    // still match the window.
    f.ws.Write("runio/SMXTI.TIM", f.ws.Read("runio/SMXTI.TIM") + "\r\n");
    f.commands.MarkClean();
    EXPECT_TRUE(f.commands.CloseQuery());
    EXPECT_TRUE(f.ws.dialogs.shown.empty());
    // Once the files change under it, the mark no longer speaks for them.
    f.ws.Write("runio/SMXSI.SIT", f.ws.Read("runio/SMXSI.SIT") + "\r\n");
    f.ws.dialogs.QueueAnswer(TDxAnswer::No);
    EXPECT_TRUE(f.commands.CloseQuery());
    EXPECT_EQ(f.ws.dialogs.Texts("YesNoCancel").size(), 1u);
}
