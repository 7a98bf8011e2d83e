#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "BatchCommand.h"
#include "tests/support/TempDir.h"

TEST(BatchCatalogue, OneTabSeparatedLineAnEntry)
{
    TTempDir dir;
    dir.Write("program/DIRECT.INI", "[Directory settings for SEMORA]\r\n");
    dir.Write("cropd/WHEAT.CRP", "** SMXDESCRIPTION=\r\nCRPNAM=Winter wheat\r\n");
    dir.Write("soild/SAND.SOL", "SOLNAM=Sand\r\n");
    dir.Write("meteo/nivawe/DB.2001", "** SMXDESCRIPTION=De Bilt\r\n** SMXFORMAT=2\r\n** SMXYEARNR=2001\r\n");
    dir.Write("meteo/nivawe/DB.2002", "** SMXDESCRIPTION=De Bilt\r\n** SMXFORMAT=2\r\n** SMXYEARNR=2002\r\n");
    std::filesystem::create_directories(dir.path() / "meteo/climd");
    std::ostringstream out;
    EXPECT_EQ(RunCatalogue(dir.str() + "program", out), ExitOk);
    EXPECT_EQ(out.str(),
              "crop\tWinter wheat\tWHEAT.CRP\t-1\t-1\t-1\n"
              "soil\tSand\tSAND.SOL\t-1\t-1\t-1\n"
              "station\tDe Bilt\tDB.\t2\t2001\t2002\n");
}
