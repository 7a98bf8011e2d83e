// A set of files replaced as one: a kill at any step of the commit leaves the earlier set, the
// new set, or a journal that readers take as "incomplete" and that the next command completes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "tests/support/TempDir.h"
#include "textio/FileSet.h"
#include "textio/Paths.h"

namespace fs = std::filesystem;

namespace {
// The earlier set has a .OUT, .PPS and .SUM; the new one a .OUT, .PPS and .WPS (no .SUM).
const std::map<std::string, std::string> Earlier{{"SMX.OUT", "old out"}, {"SMX.PPS", "old pps"}, {"SMX.SUM", "old sum"}};
const std::map<std::string, std::string> Newer{{"SMX.OUT", "new out!"}, {"SMX.PPS", "new pps!"}, {"SMX.WPS", "new wps"}};
const char* const Names[] = {"SMX.OUT", "SMX.PPS", "SMX.WPS", "SMX.SUM"};

std::map<std::string, std::string> SetOnDisk(const TTempDir& dir)
{
    std::map<std::string, std::string> set;
    for (const char* n : Names)
        if (fs::exists(dir.path() / n)) set[n] = dir.Read(n);
    return set;
}

// Writes the new set as the model does; stopAt >= 0 ends the process right after that step.
void CommitNewer(const TTempDir& dir, int stopAt)
{
    dx::TFileSetCommit set(dx::OutputSetJournal(dir.str() + "SMX.OUT"));
    for (const auto& [name, text] : Newer) {
        dx::TAtomicFile f(dir.path() / name);
        f.Write(text);
        set.Put(f.Keep(), dir.path() / name);
    }
    set.Remove(dir.path() / "SMX.SUM");
    set.Commit([stopAt](int step) {
        if (step == stopAt) ::_exit(9);
    });
}

std::size_t HiddenFiles(const TTempDir& dir)
{
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        n += e.path().filename().string()[0] == '.';
    return n;
}
}  // namespace

TEST(FileSet, AKillAtAnyStepOfTheCommitLeavesOneWholeSetOrAJournalThatNamesTheFiles)
{
    for (int stopAt = -1; stopAt <= 5; ++stopAt) {
        SCOPED_TRACE("stopped after step " + std::to_string(stopAt));
        TTempDir dir;
        for (const auto& [name, text] : Earlier)
            dir.Write(name, text);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                CommitNewer(dir, stopAt == -1 ? 1000 : stopAt);
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const std::string out = dir.str() + "SMX.OUT";
        const std::vector<std::string> unfinished = dx::UnfinishedFileSet(dx::OutputSetJournal(out));
        if (WEXITSTATUS(status) == 0) {
            EXPECT_TRUE(unfinished.empty());
            EXPECT_EQ(SetOnDisk(dir), Newer);
            EXPECT_EQ(HiddenFiles(dir), 0u);
            continue;
        }
        // Killed once the journal was written: every reader is told, with the files named.
        ASSERT_EQ(unfinished.size(), 4u);
        const std::string message = dx::IncompleteOutputSetMessage(out);
        for (const char* n : Names)
            EXPECT_NE(message.find(dir.str() + n), std::string::npos) << message;
        // The next command completes it.
        const dx::TFileSetRecovery r = dx::CompleteFileSet(dx::OutputSetJournal(out));
        EXPECT_TRUE(r.Found && r.Completed);
        EXPECT_EQ(SetOnDisk(dir), Newer);
        EXPECT_TRUE(dx::UnfinishedFileSet(dx::OutputSetJournal(out)).empty());
        EXPECT_EQ(HiddenFiles(dir), 0u);
    }
}

TEST(FileSet, AFailureBeforeTheJournalLeavesTheEarlierSetAndNoTemporaryFiles)
{
    TTempDir dir;
    for (const auto& [name, text] : Earlier)
        dir.Write(name, text);
    {
        dx::TFileSetCommit set(dx::OutputSetJournal(dir.str() + "SMX.OUT"));
        dx::TAtomicFile f(dir.path() / "SMX.OUT");
        f.Write("half");
        set.Put(f.Keep(), dir.path() / "SMX.OUT");
        // No commit: the writer failed before it.
    }
    EXPECT_EQ(SetOnDisk(dir), Earlier);
    EXPECT_EQ(HiddenFiles(dir), 0u);
    EXPECT_FALSE(dx::CompleteFileSet(dx::OutputSetJournal(dir.str() + "SMX.OUT")).Found);
}

// A temporary file that is gone (removed by hand) while its target is still the earlier file:
// the set cannot be completed, and no mixture may stay, so all of its files go.
TEST(FileSet, ASetThatCannotBeCompletedIsRemovedRatherThanLeftMixed)
{
    TTempDir dir;
    for (const auto& [name, text] : Earlier)
        dir.Write(name, text);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CommitNewer(dir, 1);  // SMX.OUT renamed, SMX.PPS and SMX.WPS not yet
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind(".SMX.PPS", 0) == 0) fs::remove(e.path());
    const dx::TFileSetRecovery r = dx::CompleteFileSet(dx::OutputSetJournal(dir.str() + "SMX.OUT"));
    EXPECT_TRUE(r.Found);
    EXPECT_FALSE(r.Completed);
    EXPECT_TRUE(SetOnDisk(dir).empty());
    EXPECT_EQ(HiddenFiles(dir), 0u);
}

TEST(FileSet, AJournalThatIsNotWholeStillMakesTheSetIncomplete)
{
    TTempDir dir;
    dir.Write("SMX.OUT", "out");
    dir.Write("SMX.JNL", "SEMORA file set\nput\t3\t/x/.a\t/x/SMX.OUT\n");  // no "end"
    const std::string message = dx::IncompleteOutputSetMessage(dir.str() + "SMX.OUT");
    EXPECT_NE(message.find(dir.str() + "SMX.JNL"), std::string::npos) << message;
}

// What killed writers left under temporary names goes; a writer that still runs keeps its file.
TEST(FileSet, TemporaryFilesOfKilledWritersAreRemoved)
{
    TTempDir dir;
    dir.Write("SMX.OUT", "out");
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadPid = std::to_string(dead), livePid = std::to_string(::getppid());
    for (const std::string& name : {".SMX.OUT.tmp" + deadPid + "_0", ".SMX.PPS.tmp" + deadPid + "_3",
                                    ".SMX.JNL.tmp" + deadPid + "_1", ".SMX.OUT.tmp" + livePid + "_0",
                                    ".OTHER.OUT.tmp" + deadPid + "_0"})
        dir.Write(name, "left");
    dx::RemoveLeftTemporaries(dir.str() + "SMX.OUT");
    EXPECT_FALSE(fs::exists(dir.path() / (".SMX.OUT.tmp" + deadPid + "_0")));
    EXPECT_FALSE(fs::exists(dir.path() / (".SMX.PPS.tmp" + deadPid + "_3")));
    EXPECT_FALSE(fs::exists(dir.path() / (".SMX.JNL.tmp" + deadPid + "_1")));
    EXPECT_TRUE(fs::exists(dir.path() / (".SMX.OUT.tmp" + livePid + "_0")));
    EXPECT_TRUE(fs::exists(dir.path() / (".OTHER.OUT.tmp" + deadPid + "_0")));
    EXPECT_EQ(dir.Read("SMX.OUT"), "out");
}
