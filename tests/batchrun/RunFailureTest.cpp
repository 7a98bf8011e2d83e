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

// Without the folder settings, or with an empty run folder, nothing may land in the program
// folder: the session commands refuse with an error and a non-zero exit code.
TEST(BatchRunFailure, WithoutARunFolderSettingNothingIsWritten)
{
    struct Case {
        const char* what;
        const char* ini;  // DIRECT.INI; none when empty
        const char* message;
    };
    const Case cases[] = {
        {"NoSettingsFile", "", "File not found "},
        {"EmptyRunFolder", "[Directory settings for SEMORA]\r\nOUTDIR=../output/\r\nRUNDIR=\r\n",
         "RUNDIR in "},
        {"EmptyOutputFolder", "[Directory settings for SEMORA]\r\nOUTDIR=\r\nRUNDIR=../runio/\r\n", "OUTDIR in "},
    };
    for (const Case& c : cases) {
        for (const char* command : {"run", "write"}) {
            TBatchRunWorkspace ws;
            std::filesystem::remove(ws.Find("program/DIRECT.INI"));
            if (*c.ini) ws.dir.Write("program/DIRECT.INI", c.ini);
            EXPECT_EQ(ws.Run({command}), 1) << c.what << " " << command;
            EXPECT_NE(ws.Stderr().find(c.message), std::string::npos) << ws.Stderr();
            EXPECT_NE(ws.Stderr().find("nothing was written"), std::string::npos) << ws.Stderr();
            for (const char* f : {"program/RUN.SH", "program/SMX.LOG", "program/SMX$$$.LCK", "program/SMXTI.TIM",
                                  "program/RUNOPT.DAT"})
                EXPECT_FALSE(ws.Exists(f)) << c.what << " " << command << ": " << f;
        }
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
