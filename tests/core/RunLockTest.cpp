// The run folder's lock, and the file manager's part in keeping sessions whole: names, saves.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>

#include "core/SmFileManager.h"
#include "core/SmRunLock.h"
#include "core/SmWindow.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"
#include "textio/Paths.h"
#include "tests/support/TestPlatform.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {
// Another process's lock: flock belongs to an open file, so a second open in this process
// conflicts with the lock under test just as another program would.
class TForeignLock {
public:
    explicit TForeignLock(const fs::path& folder)
    {
        m_fd = plat::Open(folder / TSmRunLock::FileName, plat::OpenReadWrite | plat::OpenCreate, 0644);
        EXPECT_EQ(plat::TryLock(m_fd), 1);
    }
    ~TForeignLock() { Release(); }
    void Release()
    {
        if (m_fd >= 0) plat::Close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Lets the other run end after a few rounds of waiting.
struct TReleasingPump : IEventPump {
    TForeignLock* other = nullptr;
    int calls = 0;
    void ProcessEvents(int) override
    {
        if (++calls == 3) other->Release();
    }
};

struct LockFolder {
    TTempDir dir;
    TFakeDialogs dialogs;
    std::string folder = dir.str() + "runio/";
    LockFolder() { fs::create_directories(folder); }
    std::string Busy() const { return "Another run is using " + dir.str() + "runio"; }
};
}  // namespace

TEST(RunLock, NestedCommandsOfOneThreadShareTheLockAndReleaseItTogether)
{
    LockFolder f;
    TSmRunLock outer, inner;
    ASSERT_TRUE(outer.Acquire(f.folder, TRunLockWait::Fail, nullptr));
    ASSERT_TRUE(inner.Acquire(f.folder, TRunLockWait::Fail, nullptr));
    EXPECT_TRUE(outer.Held() && inner.Held());
    inner.Release();
    // Still held: another process cannot take it.
    const int fd = plat::Open(fs::path(f.folder) / TSmRunLock::FileName, plat::OpenReadWrite);
    EXPECT_NE(plat::TryLock(fd), 1);
    outer.Release();
    EXPECT_EQ(plat::TryLock(fd), 1);
    plat::Close(fd);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(RunLock, ABusyFolderFailsAsksOrWaits)
{
    {
        LockFolder f;
        TForeignLock other(f.folder);
        TSmRunLock lock;
        try {
            lock.Acquire(f.folder, TRunLockWait::Fail, nullptr);
            FAIL() << "no error";
        } catch (const ESmError& e) {
            EXPECT_EQ(std::string(e.what()), f.Busy() + ".");
        }
        EXPECT_FALSE(lock.Held());
    }
    {
        LockFolder f;
        TForeignLock other(f.folder);
        TSmRunLock lock;
        f.dialogs.QueueAnswer(false);
        EXPECT_FALSE(lock.Acquire(f.folder, TRunLockWait::Ask, nullptr));
        EXPECT_EQ(f.dialogs.Texts("OkCancel"), std::vector<std::string>{f.Busy() + ".\r\nWait until it has finished?"});
        EXPECT_FALSE(lock.Held());
    }
    for (TRunLockWait wait : {TRunLockWait::Ask, TRunLockWait::Wait}) {
        LockFolder f;
        TForeignLock other(f.folder);
        TReleasingPump pump;
        pump.other = &other;
        if (wait == TRunLockWait::Ask) f.dialogs.QueueAnswer(true);
        TSmRunLock lock;
        EXPECT_TRUE(lock.Acquire(f.folder, wait, &pump));
        EXPECT_TRUE(lock.Held());
        EXPECT_GE(pump.calls, 3);
        if (wait == TRunLockWait::Wait) {
            EXPECT_EQ(f.dialogs.Texts("Info"), std::vector<std::string>{f.Busy() + "; waiting..."});
        }
        EXPECT_EQ(f.dialogs.busyDepth, 0);
    }
}

// Nothing may run unlocked: a folder where no lock file can be opened at all is refused, and
// the message names the file.
TEST(RunLock, AFolderWhereNoLockFileCanBeOpenedIsRefusedNamingTheFile)
{
    LockFolder f;
    TSmRunLock lock;
    try {
        lock.Acquire(f.dir.str() + "missing/", TRunLockWait::Fail, nullptr);
        FAIL() << "no error";
    } catch (const ESmError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find(f.dir.str() + "missing/" + TSmRunLock::FileName + " cannot be opened"), std::string::npos)
            << msg;
    }
    EXPECT_FALSE(lock.Held());
}

namespace {
// A lock file that this process may not open for writing: read-only for an ordinary user,
// immutable for the superuser (who may write any file whatever its mode).
bool MakeUnwritable(const fs::path& file)
{
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (!RunningAsRoot()) return true;
    return std::system(("chattr +i '" + file.string() + "' 2>/dev/null").c_str()) == 0;
}
void MakeWritable(const fs::path& file)
{
    if (RunningAsRoot()) (void)std::system(("chattr -i '" + file.string() + "' 2>/dev/null").c_str());
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}
bool ForeignLockTaken(const fs::path& file)
{
    const int fd = plat::Open(file, plat::OpenRead);
    const bool taken = fd >= 0 && plat::TryLock(fd) == 1;
    if (fd >= 0) plat::Close(fd);
    return taken;
}
}  // namespace

// Two users sharing a workspace: the second one may only read the first one's lock file, and
// must still wait for the first one's run (flock works on a read-only descriptor).
TEST(RunLock, ALockFileThatCannotBeWrittenIsLockedThroughAReadOnlyDescriptor)
{
    LockFolder f;
    const fs::path file = fs::path(f.folder) / TSmRunLock::FileName;
    f.dir.Write("runio/" + std::string(TSmRunLock::FileName), "");
    if (!MakeUnwritable(file)) GTEST_SKIP() << "no way to make a file unwritable for this user";
    {
        TSmRunLock lock;
        ASSERT_TRUE(lock.Acquire(f.folder, TRunLockWait::Fail, nullptr));
        EXPECT_TRUE(lock.Held());
        EXPECT_GE(lock.Fd(), 0);
        EXPECT_FALSE(ForeignLockTaken(file)) << "another process could take the lock";
    }
    {
        // And the other way round: a holder elsewhere makes this one wait or fail.
        const int fd = plat::Open(file, plat::OpenRead);
        ASSERT_EQ(plat::TryLock(fd), 1);
        TSmRunLock lock;
        EXPECT_THROW(lock.Acquire(f.folder, TRunLockWait::Fail, nullptr), ESmError);
        plat::Close(fd);
    }
    MakeWritable(file);
}

TEST(RunLock, TheLockFileIsMadeForTheGroupWhateverTheUmask)
{
    LockFolder f;
    const int old = SetUmask(077);
    if (old < 0) GTEST_SKIP() << "Windows files have no group rights";
    {
        TSmRunLock lock;
        ASSERT_TRUE(lock.Acquire(f.folder, TRunLockWait::Fail, nullptr));
    }
    SetUmask(old);
    const auto perms = fs::status(fs::path(f.folder) / TSmRunLock::FileName).permissions();
    EXPECT_NE(perms & fs::perms::group_read, fs::perms::none);
    EXPECT_NE(perms & fs::perms::group_write, fs::perms::none);
}

TEST(RunLock, TheRunFolderComesFromTheSettingsBesideTheProgram)
{
    TTempDir dir;
    fs::create_directories(dir.path() / "program");
    EXPECT_EQ(TSmFileManager::RunFolderOf(dir.str() + "program"), dir.str() + "program/");
    dir.Write("program/DIRECT.INI", "[Directory settings for SEMORA]\r\nRUNDIR=..\\runio\\\r\n");
    EXPECT_EQ(TSmFileManager::RunFolderOf(dir.str() + "program"), dir.str() + "runio/");
}

namespace {
struct NamesWorkspace {
    TTempDir dir;
    TFakeDialogs dialogs;
    std::string program = dir.str() + "program/";
    NamesWorkspace()
    {
        for (const char* d : {"program", "runio", "output"})
            fs::create_directories(dir.path() / d);
        dir.Write("program/DIRECT.INI",
                  "[Directory settings for SEMORA]\r\nOUTDIR=..\\output\\\r\nRUNDIR=..\\runio\\\r\n");
    }
};
}  // namespace

// The name and the copies take the same file-name part, whichever separator a value uses.
TEST(FileManager, SessionNamesTakeBackslashesAsTheCopiesDo)
{
    NamesWorkspace ws;
    TSmFileManager fm(ws.program);
    fm.SetSMXFullName("..\\runio\\Wheat.smx");
    EXPECT_EQ(fm.SMXName(), "WHEAT");
    EXPECT_EQ(fm.SMXFullName(), "../runio/WHEAT");
    ws.dir.Write("runio/RUNOPT.DAT", "runopt");
    fm.CopyInputFiles("SMX", "..\\runio\\Wheat.smx");
    EXPECT_TRUE(dx::FileExists(ws.dir.path() / ("runio/" + fm.SMXName() + ".smx")));
}

TEST(FileManager, OnlyNamesThatMakeSoundFileNamesAreAccepted)
{
    struct Case {
        std::string given;
        bool accepted;
        std::string name;     // the name accepted
        std::string shownAs;  // how a refusal names it
    } cases[] = {
        {"wheat", true, "WHEAT", ""},    {"/x/Wheat1.smx", true, "WHEAT1", ""},  // exactly 6 characters: no question
        {"a_b-9", true, "A_B-9", ""},    {"A\nB", false, "", "A?B"},
        {".", false, "", "."},           {"..", false, "", ".."},
        {".hid", false, "", ".hid"},     {"A.B.C", false, "", "A.B.C"},
        {"A\\B", false, "", "A\\B"},     {"", false, "", ""},
        {"wh eat", false, "", "wh eat"}, {"k\xc3\xa4se", false, "", "k\xc3\xa4se"},
    };
    for (const Case& c : cases) {
        NamesWorkspace ws;
        TSmFileManager fm(ws.program);
        std::string name = c.given;
        EXPECT_EQ(fm.ValidSessionName(name), c.accepted) << c.shownAs;
        if (c.accepted) {
            EXPECT_EQ(name, c.name);
            EXPECT_TRUE(ws.dialogs.shown.empty()) << c.given;
        } else {
            EXPECT_EQ(ws.dialogs.Texts("Error"),
                      std::vector<std::string>{
                          "'" + c.shownAs + "' is not a valid session name: use only letters, digits, '_' and '-'."});
        }
    }
    // Seven characters are asked about; the answer decides.
    NamesWorkspace ws;
    TSmFileManager fm(ws.program);
    std::string name = "wheat12";
    ws.dialogs.QueueAnswer(true);
    EXPECT_TRUE(fm.ValidSessionName(name));
    EXPECT_EQ(name, "WHEAT1");
    EXPECT_EQ(ws.dialogs.Texts("OkCancel").size(), 1u);
}

TEST(FileManager, SavingCopiesTheWholeNewSetBeforeReplacingTheEarlierSave)
{
    NamesWorkspace ws;
    TSmFileManager fm(ws.program);
    for (const char* f : {"runio/RUNOPT.DAT", "runio/SMXTI.TIM", "runio/SMXSI.SIT", "runio/SMXRR.RER", "output/SMX.OUT",
                          "output/SMX.SUM"})
        ws.dir.Write(f, "new");
    const char* earlier[] = {"runio/WHEAT.smx",   "runio/WHEATti.tim", "runio/WHEATsi.sit",
                             "runio/WHEATrr.rer", "output/WHEAT.out",  "output/WHEAT.pps"};
    for (const char* f : earlier)
        ws.dir.Write(f, "earlier");
    // Something in the way of the last copy, as a full disk or a read-only folder would be.
    fs::create_directories(ws.dir.path() / "output/WHEAT.sum/inner");
    try {
        fm.SaveSessionFiles("WHEAT");
        FAIL() << "no error";
    } catch (const ESmError& e) {
        const std::string msg = e.what();
        EXPECT_EQ(msg.rfind("Session WHEAT was not saved; its files are as they were before.\nFailed to copy file.", 0),
                  0u)
            << msg;
    }
    for (const char* f : earlier)
        EXPECT_EQ(ws.dir.Read(f), "earlier") << f;
    for (const auto& e : fs::directory_iterator(ws.dir.path() / "runio"))
        EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary file stayed behind: " << e.path();

    fs::remove_all(ws.dir.path() / "output/WHEAT.sum");
    fm.SaveSessionFiles("WHEAT");
    for (const char* f : {"runio/WHEAT.smx", "runio/WHEATti.tim", "output/WHEAT.out", "output/WHEAT.sum"})
        EXPECT_EQ(ws.dir.Read(f), "new") << f;
    EXPECT_FALSE(fs::exists(ws.dir.path() / "output/WHEAT.pps")) << "no working .pps: the earlier one goes";
}

// A working output that a killed run or merge left half replaced is put right before it is
// saved (the save holds the run folder's lock); one that cannot be completed is not saved.
TEST(FileManager, SavingPutsRightAWorkingOutputLeftHalfReplaced)
{
    for (bool completable : {true, false}) {
        NamesWorkspace ws;
        TSmFileManager fm(ws.program);
        ws.dir.Write("runio/RUNOPT.DAT", "runopt");
        ws.dir.Write("output/SMX.OUT", "old output");
        ws.dir.Write("output/SMX.PPS", "new pps");  // renamed before the kill
        const std::string temp = ws.dir.Write("output/.SMX.OUT.tmp1_0", "new out");
        if (!completable) fs::remove(temp);
        ws.dir.Write("output/SMX.JNL", "SEMORA file set\nput\t7\t" + temp + "\t" + ws.dir.str() + "output/SMX.OUT\n" +
                                           "put\t7\t" + ws.dir.str() + "output/.SMX.PPS.tmp1_1\t" + ws.dir.str() +
                                           "output/SMX.PPS\nend\n");
        ws.dir.Write("output/WHEAT.out", "earlier save");
        if (completable) {
            fm.SaveSessionFiles("WHEAT");
            EXPECT_EQ(ws.dir.Read("output/WHEAT.out"), "new out");
            EXPECT_EQ(ws.dir.Read("output/WHEAT.pps"), "new pps");
            EXPECT_EQ(ws.dir.Read("output/SMX.OUT"), "new out");
        } else {
            try {
                fm.SaveSessionFiles("WHEAT");
                FAIL() << "saved";
            } catch (const ESmError& e) {
                const std::string msg = e.what();
                EXPECT_NE(msg.find("could not be completed"), std::string::npos) << msg;
                EXPECT_NE(msg.find(ws.dir.str() + "output/SMX.OUT"), std::string::npos) << msg;
            }
            EXPECT_EQ(ws.dir.Read("output/WHEAT.out"), "earlier save");
            EXPECT_FALSE(fs::exists(ws.dir.path() / "output/SMX.PPS")) << "half of a set stays behind";
        }
        EXPECT_FALSE(fs::exists(ws.dir.path() / "output/SMX.JNL"));
    }
}

// Saving before the output folder exists (no run yet) works as before: the save's journal then
// lies in the run folder, and nothing of it stays behind.
TEST(FileManager, SavingWithoutAnOutputFolderSavesTheInputs)
{
    NamesWorkspace ws;
    fs::remove_all(ws.dir.path() / "output");
    TSmFileManager fm(ws.program);
    ws.dir.Write("runio/RUNOPT.DAT", "runopt");
    ws.dir.Write("runio/SMXTI.TIM", "timer");
    fm.SaveSessionFiles("WHEAT");
    EXPECT_EQ(ws.dir.Read("runio/WHEAT.smx"), "runopt");
    EXPECT_EQ(ws.dir.Read("runio/WHEATti.tim"), "timer");
    EXPECT_FALSE(fs::exists(ws.dir.path() / "runio/WHEAT.JNL"));
    EXPECT_FALSE(fs::exists(ws.dir.path() / "output"));
}
