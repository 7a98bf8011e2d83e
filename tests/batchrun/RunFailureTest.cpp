// semora-batch run when the run fails: what the user is told and what is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/batchrun/BatchRunWorkspace.h"

namespace {
void Replace(const TTempDir& dir, const std::string& file, const std::string& from, const std::string& to)
{
    std::string text = dir.Read(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    text.replace(at, from.size(), to);
    dir.Write(file, text);
}
}  // namespace

// The model's error text and the log's name are printed, as the control centre's log box
// shows them, not only the question whether to show the log.
TEST(BatchRunFailure, PrintsTheModelsErrorAndTheLog)
{
    TBatchRunWorkspace ws;
    Replace(ws.dir, "meteo/nivawe/DEBILT.2000", "LAT = 52.10\r\n", "");
    EXPECT_EQ(ws.Run({"run"}), 1);
    const std::string err = ws.Stderr();
    EXPECT_NE(
        err.find("\nERROR in weather file " + ws.dir.str() + "meteo/nivawe/DEBILT.2000: station line LAT is missing\n"),
        std::string::npos)
        << err;
    EXPECT_NE(err.find("The simulation stopped; no detailed output was written.\n(See also " +
                       ws.Find("runio/SMX.LOG") + ")\n"),
              std::string::npos)
        << err;
    EXPECT_FALSE(ws.Exists("runio/SMX$$$.TMP"));
}

// Without a run folder setting the working files go to the program folder, as write puts
// them; the script is started there by its full name, not looked for in PATH.
TEST(BatchRunFailure, WithoutARunFolderSettingTheScriptStillStarts)
{
    struct Case {
        const char* what;
        const char* ini;  // DIRECT.INI; none when empty
    };
    const Case cases[] = {
        {"NoSettingsFile", ""},
        {"EmptyRunFolder", "[Directory settings for SEMORA]\r\nOUTDIR=../output/\r\nRUNDIR=\r\n"},
    };
    for (const Case& c : cases) {
        TBatchRunWorkspace ws;
        std::filesystem::remove(ws.Find("program/DIRECT.INI"));
        if (*c.ini) ws.dir.Write("program/DIRECT.INI", c.ini);
        const int rc = ws.Run({"run"});
        const std::string err = ws.Stderr();
        EXPECT_TRUE(rc == 0 || rc == 1) << c.what << ": " << rc;
        EXPECT_EQ(err.find("Unable to execute"), std::string::npos) << c.what << "\n" << err;
        EXPECT_TRUE(ws.Exists("program/RUN.SH")) << c.what;
        EXPECT_TRUE(ws.Exists("program/SMX.LOG")) << c.what << ": the model did not run\n" << err;
        EXPECT_FALSE(ws.Exists("program/SMX$$$.TMP")) << c.what;
    }
}

// A run that cannot start leaves no marker behind.
TEST(BatchRunFailure, AFailedStartRemovesTheMarker)
{
    TBatchRunWorkspace ws;
    std::filesystem::remove(ws.Find("program/semora"));
    EXPECT_EQ(ws.Run({"run"}), 1);
    EXPECT_NE(ws.Stderr().find("SEMORA' not found!"), std::string::npos) << ws.Stderr();
    EXPECT_FALSE(ws.Exists("runio/SMX$$$.TMP"));
}
