/*
 * Tests the batch program's catalogue command on small data files in a temporary workspace. Each
 * crop, soil and weather station turns into one tab-separated line on the output stream. A data
 * file that cannot be read is named on the error stream, and an output stream that refuses writes
 * makes the command fail. Each workspace holds a DIRECT.INI with only its section heading, with
 * the data folders beside the program folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "BatchCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPlatform.h"

TEST(BatchCatalogue, OneTabSeparatedLineAnEntry)
{
    TTempDir dir;
    dir.Write("program/DIRECT.INI", "[Directory settings for SEMORA]\r\n");
    dir.Write("cropd/WHEAT.CRP", "** SMXDESCRIPTION=\r\nCRPNAM=Winter wheat\r\n");
    dir.Write("soild/SAND.SOL", "SOLNAM=Sand\r\n");
    // Two years of one station make a single entry "DB." with format 2 and the years 2001 to 2002;
    // crops and soils show -1 in those three columns.
    dir.Write("meteo/nivawe/DB.2001", "** SMXDESCRIPTION=De Bilt\r\n** SMXFORMAT=2\r\n** SMXYEARNR=2001\r\n");
    dir.Write("meteo/nivawe/DB.2002", "** SMXDESCRIPTION=De Bilt\r\n** SMXFORMAT=2\r\n** SMXYEARNR=2002\r\n");
    // The climd folder exists but is empty, so it adds no line.
    std::filesystem::create_directories(dir.path() / "meteo/climd");
    std::ostringstream out, err;
    EXPECT_EQ(RunCatalogue(dir.str() + "program", out, err), ExitOk);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(),
              "crop\tWinter wheat\tWHEAT.CRP\t-1\t-1\t-1\n"
              "soil\tSand\tSAND.SOL\t-1\t-1\t-1\n"
              "station\tDe Bilt\tDB.\t2\t2001\t2002\n");
}

// A data file that cannot be read is named on standard error, not left out without a word;
// output that cannot be written fails the command.
TEST(BatchCatalogue, UnreadableFilesAreNamedAndAFailedWriteFails)
{
    TTempDir dir;
    dir.Write("program/DIRECT.INI", "[Directory settings for SEMORA]\r\n");
    dir.Write("cropd/WHEAT.CRP", "CRPNAM=Winter wheat\r\n");
    // A file without the .CRP extension is neither listed nor warned about.
    dir.Write("cropd/NOTES.TXT", "no description");
    // Windows has no FIFOs: there only the failed write is tested.
    const bool fifo = MakeFifo(dir.str() + "cropd/PIPE.CRP");
    // A failed FIFO is accepted only where the platform has no special files; anywhere else it
    // stops the test.
    ASSERT_TRUE(fifo || !HasSpecialFiles());
    for (const char* d : {"soild", "meteo/nivawe", "meteo/climd"})
        std::filesystem::create_directories(dir.path() / d);
    std::ostringstream out, err;
    EXPECT_EQ(RunCatalogue(dir.str() + "program", out, err), ExitOk);
    EXPECT_EQ(err.str(), fifo ? "semora-batch: warning: left out of the catalogue, cannot be read: " + dir.str() +
                                    "cropd/PIPE.CRP: not a regular file\n"
                              : std::string());
    EXPECT_EQ(out.str(), "crop\tWinter wheat\tWHEAT.CRP\t-1\t-1\t-1\n");

    std::ostringstream broken;
    // With badbit set before the call, every write to this stream fails from the first one.
    broken.setstate(std::ios::badbit);
    std::ostringstream err2;
    EXPECT_EQ(RunCatalogue(dir.str() + "program", broken, err2), ExitFailure);
    EXPECT_NE(err2.str().find("cannot write the catalogue"), std::string::npos);
}
