#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "BatchCommand.h"
#include "SplitCommands.h"
#include "tests/support/TempDir.h"
#include "textio/Platform.h"

namespace {
// Standard error while it lives.
class TCapturedErr {
public:
    TCapturedErr() : m_old(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~TCapturedErr() { std::cerr.rdbuf(m_old); }
    std::string str() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_old;
};
}  // namespace

// split and slurm write POSIX shell scripts for their parts: where run scripts are batch files
// they are refused with a message that says what to do instead, before anything is written.
TEST(SplitRefusal, SplitAndSlurmAreRefusedOnlyWhereScriptsAreBatchFiles)
{
    const bool refused = plat::BatchFileScripts();
    for (const char* command : {"split", "slurm"}) {
        TTempDir dir;
        TSplitOptions o;
        o.Parts = 2;
        o.Dir = dir.str() + "parts";
        o.Session.Session = dir.str() + "missing.smx";
        o.Session.ProgramDir = dir.str() + "program";
        TCapturedErr err;
        int rc = ExitOk;
        try {
            rc = std::string(command) == "split" ? RunSplit(o) : RunSlurm(o);
        } catch (const std::exception& e) {
            rc = ExitFailure;  // no workspace here: the split itself fails
        }
        const std::string message = std::string("semora-batch: ") + command + " is not available on Windows";
        EXPECT_EQ(err.str().rfind(message, 0) == 0, refused) << command << ": " << err.str();
        if (refused) {
            EXPECT_EQ(rc, ExitUsage) << command;
            EXPECT_NE(err.str().find("semora-batch run"), std::string::npos) << err.str();
            EXPECT_FALSE(std::filesystem::exists(dir.path() / "parts")) << command;
        } else {
            EXPECT_NE(rc, ExitOk) << command << ": a missing session cannot be split";
        }
    }
}
