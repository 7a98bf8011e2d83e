/*
 * Exercises TSmFileManager: folders read from DIRECT.INI beside the program, file names derived
 * from the current session name, the rules for session names, copying of file sets between the
 * working name SMX and saved names, removal of file sets, and the temporary run marker. Each test
 * builds its own workspace in a temporary folder, with program/, runio/ and output/ beside each
 * other. Building the manager makes the program folder the current directory, so the relative
 * folder values resolve against it. Message boxes go to a fake that records texts and returns
 * queued answers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/SmFileManager.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/Clock.h"
#include "textio/DxErrors.h"
#include "tests/support/TestPlatform.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {
// One value uses backslashes and a trailing separator and the other uses a slash without one, so
// both forms are exercised.
const char* const Ini =
    "[Directory settings for SEMORA]\r\n"
    "OUTDIR=..\\output\\\r\n"
    "RUNDIR=../runio\r\n";

// A workspace: program/ with DIRECT.INI, beside runio/ and output/.
struct Workspace {
    TTempDir dir;
    TFakeDialogs dialogs;
    std::string program;
    Workspace(bool withIni = true)
    {
        program = dir.str() + "program/";
        fs::create_directories(program);
        fs::create_directories(dir.path() / "runio");
        fs::create_directories(dir.path() / "output");
        if (withIni) dir.Write("program/DIRECT.INI", Ini);
    }
};
}  // namespace

TEST(FileManager, DirectoriesAndNames)
{
    Workspace ws;
    TSmFileManager fm(ws.program);
    // The manager's constructor changes the current directory to the program folder.
    EXPECT_EQ(fs::current_path().generic_string() + "/", ws.program);
    EXPECT_EQ(fm.ExecPath(), ws.program);
    EXPECT_EQ(fm.OutPath(), "../output/");
    EXPECT_EQ(fm.RunioPath(), "../runio/");  // separator added where the value lacks it
    EXPECT_EQ(fm.CropPath(), "../cropd/");   // default
    EXPECT_EQ(fm.WeatherPath(), "../meteo/nivawe/");
    // Before any session is named, SMX lies in the output folder, while the timer, rerun and run
    // files lie in runio.
    EXPECT_EQ(fm.SMXFullName(), "../output/SMX");
    EXPECT_EQ(fm.SMXName(), "SMX");
    EXPECT_EQ(fm.TimerFullName(), "../runio/SMXTI.TIM");
    EXPECT_EQ(fm.SiteName(), "SMXSI.SIT");
    EXPECT_EQ(fm.ReRunFullName(), "../runio/SMXRR.RER");
    EXPECT_EQ(fm.RunFullName(), "../runio/RUNOPT.DAT");
    EXPECT_EQ(fm.LogFullName(), "../runio/SMX.LOG");
    EXPECT_EQ(fm.OutFullName(), "../output/SMX.OUT");
    EXPECT_EQ(fm.OutSumName(), "SMX.SUM");
    EXPECT_EQ(fm.TempRunFileName(), "../runio/SMX$$$.TMP");
    // The model is the platform's program file name, upper-cased, in the program folder.
    EXPECT_EQ(fm.ModelFullName(), ws.program + dx::UpperCase(plat::ProgramFileName("semora")));  // SEMORA or SEMORA.EXE
    EXPECT_TRUE(ws.dialogs.shown.empty());
}

TEST(FileManager, WithoutSettingsEveryFolderIsTheProgramFolder)
{
    Workspace ws(false);
    TSmFileManager fm(ws.program);
    // Without settings, one error box names the missing file and every folder value is empty. The
    // run marker therefore lands in the current program folder.
    ASSERT_EQ(ws.dialogs.Texts("Error"), std::vector<std::string>{"File not found " + ws.program + "DIRECT.INI"});
    EXPECT_EQ(fm.OutPath(), "");
    EXPECT_EQ(fm.TempRunFileName(), "SMX$$$.TMP");
    fm.MakeTempRunFile();
    EXPECT_TRUE(fs::exists(ws.program + "SMX$$$.TMP"));
}

TEST(FileManager, UnusableProgramFolderIsReported)
{
    TFakeDialogs dialogs;
    TTempDir dir;
    // A program folder that does not exist gives one error box and an empty session path.
    TSmFileManager fm(dir.str() + "missing");
    EXPECT_EQ(dialogs.Texts("Error").size(), 1u);
    EXPECT_EQ(fm.SMXFullName(), "");
}

TEST(FileManager, SessionNames)
{
    Workspace ws;
    TSmFileManager fm(ws.program);
    struct Case {
        const char* value;
        const char* name;
    } cases[] = {{"/data/runio/Wheat1.smx", "WHEAT1"}, {"/data/runio/Barley99.smx", "BARLEY"},
                 {"/my.data/runio/Oats.smx", "OATS"},  {"/my.data/runio/oats", "OATS"}};
    for (const auto& c : cases) {
        fm.SetSMXFullName(c.value);
        EXPECT_EQ(fm.SMXName(), c.name) << c.value;
    }
    EXPECT_EQ(fm.SMXFullName(), "/my.data/runio/OATS");  // folders keep their case

    std::string name = "smx.smx";
    EXPECT_FALSE(fm.ValidSessionName(name));
    EXPECT_EQ(ws.dialogs.Texts("Error"), std::vector<std::string>{"SMX is not allowed as name for a session."});

    name = "/x/wheat.smx";
    EXPECT_TRUE(fm.ValidSessionName(name));
    EXPECT_EQ(name, "WHEAT");

    name = "potato2024.smx";
    // Ten characters lead to an OkCancel question; true accepts POTATO, and false below refuses
    // the name.
    ws.dialogs.QueueAnswer(true);
    EXPECT_TRUE(fm.ValidSessionName(name));
    EXPECT_EQ(name, "POTATO");
    EXPECT_EQ(ws.dialogs.Texts("OkCancel"),
              std::vector<std::string>{"Only first 6 character are relevant.\nSave session as POTATO?"});
    name = "potato2024.smx";
    ws.dialogs.QueueAnswer(false);
    EXPECT_FALSE(fm.ValidSessionName(name));
}

TEST(FileManager, SaveAndOpenCopiesTheSessionFileSet)
{
    Workspace ws;
    TSmFileManager fm(ws.program);
    ws.dir.Write("runio/RUNOPT.DAT", "runopt");
    // The working timer file exists only in lower case, yet the copies must find it.
    ws.dir.Write("runio/smxti.tim", "timer");  // written in another case earlier
    ws.dir.Write("runio/SMXSI.SIT", "site");
    ws.dir.Write("output/SMX.OUT", "out");

    fm.CopyInputFiles("SMX", "WHEAT");
    fm.CopyOutputFiles("SMX", "WHEAT");
    EXPECT_EQ(ws.dir.Read("runio/WHEAT.smx"), "runopt");
    EXPECT_EQ(ws.dir.Read("runio/WHEATti.tim"), "timer");
    EXPECT_EQ(ws.dir.Read("runio/WHEATsi.sit"), "site");
    // A missing source leaves no target behind.
    EXPECT_FALSE(fs::exists(ws.dir.path() / "runio/WHEATrr.rer"));  // no source, nothing made
    EXPECT_EQ(ws.dir.Read("output/WHEAT.out"), "out");
    EXPECT_FALSE(fs::exists(ws.dir.path() / "output/WHEAT.pps"));

    // Open: the saved set goes onto the working set, in whatever case that was written.
    ws.dir.Write("runio/WHEAT.smx", "runopt2");
    ws.dir.Write("runio/WHEATti.tim", "timer2");
    // The lower-case name given for opening still finds WHEAT.smx. The timer copy goes onto the
    // existing smxti.tim, so no second SMXTI.TIM appears where names are case-sensitive.
    fm.CopyInputFiles(ws.dir.str() + "runio/wheat.smx", "SMX");
    EXPECT_EQ(ws.dir.Read("runio/RUNOPT.DAT"), "runopt2");
    EXPECT_EQ(ws.dir.Read("runio/smxti.tim"), "timer2");
    if (CaseSensitiveNames()) {
        EXPECT_FALSE(fs::exists(ws.dir.path() / "runio/SMXTI.TIM"));
    }

    // Between two saved names.
    fm.CopyInputFiles("WHEAT", "OATS");
    EXPECT_EQ(ws.dir.Read("runio/OATS.smx"), "runopt2");
    EXPECT_TRUE(ws.dialogs.shown.empty());
}

TEST(FileManager, AFailedCopyIsNotSilent)
{
    Workspace ws;
    TSmFileManager fm(ws.program);
    ws.dir.Write("runio/RUNOPT.DAT", "runopt");
    // A folder where the copy must go cannot be replaced by a file.
    fs::create_directories(ws.dir.path() / "runio/WHEAT.smx/inner");
    try {
        fm.CopyInputFiles("SMX", "WHEAT");
        FAIL() << "no error";
    } catch (const ESmError& e) {
        const std::string msg = e.what();
        EXPECT_EQ(msg.rfind("Failed to copy file. (error: ", 0), 0u) << msg;
        EXPECT_NE(msg.find("RUNOPT.DAT -> "), std::string::npos) << msg;
    }
}

TEST(FileManager, RemovingWorkingAndSessionFiles)
{
    Workspace ws;
    TSmFileManager fm(ws.program);
    for (const char* f : {"runio/SMX.LOG", "runio/runopt.dat", "runio/SMXrr.rer", "runio/SMXSI.SIT", "runio/SMXTI.TIM",
                          "runio/WHEATti.tim", "runio/WHEAT.smx", "output/WHEAT.out", "output/smx.out",
                          "output/SMX.PPS", "program/WHEAT.log"})
        ws.dir.Write(f, "x");
    // SMXSI.SIT is made read-only; RemoveInputFiles must still remove it.
    fs::permissions(ws.dir.path() / "runio/SMXSI.SIT", fs::perms::owner_write, fs::perm_options::remove);

    // The log lies beside SMX in the output folder, as the name says; the one in runio stays.
    fm.RemoveInputFiles();
    for (const char* f : {"runio/runopt.dat", "runio/SMXrr.rer", "runio/SMXSI.SIT", "runio/SMXTI.TIM"})
        EXPECT_FALSE(fs::exists(ws.dir.path() / f)) << f;
    EXPECT_TRUE(fs::exists(ws.dir.path() / "runio/SMX.LOG"));

    EXPECT_TRUE(fm.DetailedOutputAvailable());
    EXPECT_TRUE(fm.SummaryOutputAvailable());  // only the .pps is there
    fm.RemoveOutputFiles();
    EXPECT_FALSE(fm.DetailedOutputAvailable());
    EXPECT_FALSE(fm.SummaryOutputAvailable());

    // Only the name part of "WHEAT.smx" counts: its timer, output and log go, but the saved .smx
    // itself stays.
    fm.RemoveSessionFiles("WHEAT.smx");
    EXPECT_FALSE(fs::exists(ws.dir.path() / "runio/WHEATti.tim"));
    EXPECT_FALSE(fs::exists(ws.dir.path() / "output/WHEAT.out"));
    EXPECT_FALSE(fs::exists(ws.dir.path() / "program/WHEAT.log"));
    EXPECT_TRUE(fs::exists(ws.dir.path() / "runio/WHEAT.smx"));
    EXPECT_TRUE(ws.dialogs.shown.empty());
}

TEST(FileManager, RunMarker)
{
    // A fixed time makes the marker's "Created:" line predictable.
    struct FixedClock : IDxClock {
        std::chrono::system_clock::time_point Now() const override
        {
            return std::chrono::system_clock::from_time_t(1700000000);
        }
    } clock;
    InstallClock(&clock);
    Workspace ws;
    TSmFileManager fm(ws.program);
    // Removing a marker that does not exist reports false.
    EXPECT_FALSE(fm.RemoveTempRunFile());
    fm.MakeTempRunFile();
    EXPECT_EQ(ws.dir.Read("runio/SMX$$$.TMP"),
              "SEMORA Control Vivura\r\nCreated: " + FormatShortDateLongTime(clock.Now()) + "\r\n");
    EXPECT_TRUE(fm.RemoveTempRunFile());
    EXPECT_FALSE(fs::exists(ws.dir.path() / "runio/SMX$$$.TMP"));
    // Clears the installed clock so that later tests do not see the fixed time.
    InstallClock(nullptr);
}
