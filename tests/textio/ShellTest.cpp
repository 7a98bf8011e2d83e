/*
 * Tests the process-launching helpers against real processes in a temporary folder. ExecuteShell
 * checks its three strings against a 250-character limit in a fixed order and returns 32 or less
 * on failure. ExecuteFile starts a script in the script's own folder and hands back the process
 * id, which ProcessRunning polls. OpenDocument reports a failed open through the dialogs, which
 * the fake dialogs record. Where a child writes output, the test polls for the file before reading
 * it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/Shell.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {
// Polls up to 200 times at 25 ms, about five seconds in all. The file must also be nonempty,
// because the child can create it before writing to it.
bool WaitForFile(const fs::path& p)
{
    for (int i = 0; i < 200; ++i) {
        if (fs::exists(p) && fs::file_size(p) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}
}  // namespace

// The first string over the limit decides the message. Each later call therefore passes a short,
// harmless value for the strings already checked, so that the next check is reached.
TEST(Shell, TooLongStringsAreRefusedInOrder)
{
    const std::string longer(251, 'x');
    // This string is exactly at the limit, so Params passes and DefaultDir is the one refused.
    const std::string ok(250, 'y');
    auto message = [](auto f) {
        try {
            f();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { ExecuteShell(longer, longer, longer, SW_SHOWNORMAL); }),
              "FileName too long (max. 250 chars): " + longer);
    EXPECT_EQ(message([&] { ExecuteShell("/no/such", longer, longer, SW_SHOWNORMAL); }),
              "Params too long (max. 250 chars): " + longer);
    EXPECT_EQ(message([&] { ExecuteShell("/no/such", ok, longer, SW_SHOWNORMAL); }),
              "DefaultDir too long (max. 250 chars): " + longer);
}

TEST(Shell, ExecuteFileRunsInTheFilesFolder)
{
    TTempDir dir;
    // Its output shows the folder and the parameters. A shell script that is not executable
    // is run by the shell; a batch file by cmd.
    const bool batch = plat::BatchFileScripts();
    // The blank in the folder name makes the launch cope with a path that has a space.
    const std::string job = batch ? "work dir/job.bat" : "work dir/job.sh";
    dir.Write(job, batch ? "@cd> out.txt\r\n@echo %1>> out.txt\r\n" : "pwd > out.txt; echo \"$1\" >> out.txt\n");
    pid_t pid = 0;
    ASSERT_TRUE(ExecuteFile(dir.str() + job, "p1", "", &pid));
    // Once the first line exists, wait for the process to end so that both lines have been
    // written.
    ASSERT_TRUE(WaitForFile(dir.path() / "work dir/out.txt"));
    while (ProcessRunning(pid)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string eol = batch ? "\r\n" : "\n";
    std::string folder = (dir.path() / "work dir").string();
    // cmd's cd prints backslashes, so the expected path is converted to the platform's separator.
    if (batch) folder = fs::path(folder).make_preferred().string();
    EXPECT_EQ(dir.Read("work dir/out.txt"), folder + eol + "p1" + eol);
}

TEST(Shell, FailuresReturnThirtyTwoOrLess)
{
    TTempDir dir;
    EXPECT_LE(ExecuteShell(dir.str() + "missing", "", "", SW_SHOWNORMAL), 32);
    EXPECT_FALSE(ExecuteFile(dir.str() + "missing", "", ""));
    EXPECT_FALSE(ExecuteFile("no-such-program-anywhere", "", ""));
    // The folder itself, rather than a file, is given as the name to open.
    EXPECT_LE(ExecuteShell(dir.str(), "", "", SW_SHOWNORMAL), 32);
    // Process id 0 is never reported as running.
    EXPECT_FALSE(ProcessRunning(0));
}

TEST(Shell, OpenDocumentReportsAMissingFile)
{
    TTempDir dir;
    TFakeDialogs dialogs;
    OpenDocument(dir.str() + "none.pdf");
    EXPECT_EQ(dialogs.Texts("Error"), std::vector<std::string>{"Error executing " + dir.str() + "none.pdf (errorcode 2)"});
}
