// The sample workspace as the control centre sees it: its variable table loads, every
// variable a rerun may vary is found in every data file of its group, and the catalogues
// list its crops, soils and stations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/SmFileManager.h"
#include "reruns/DataCatalogue.h"
#include "reruns/SmRerun.h"
#include "reruns/VariableTable.h"
#include "tests/support/FakeDialogs.h"
#include "textio/StrUtils.h"

namespace fs = std::filesystem;

namespace {
fs::path DataDir()
{
    const char* src = std::getenv("SEMORA_SOURCE_DIR");
    return fs::path(src ? src : ".") / "data";
}

std::vector<std::string> FilesIn(const fs::path& dir)
{
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

TEST(SampleWorkspace, EveryRerunVariableHasADefaultInEveryDataFile)
{
    TFakeDialogs dialogs;
    ASSERT_TRUE(LoadVariableTable((DataDir() / "program/SMX_VAR.csv").string()));
    ASSERT_GT(VariableTable.Count(), 0);
    int checked = 0;
    for (const auto& entry : VariableTable.Entries()) {
        const TRerunVar& var = entry.Var;
        const char* folder = var.FileType() == "CF" ? "cropd" : var.FileType() == "SF" ? "soild" : nullptr;
        if (!folder) continue;
        for (const auto& file : FilesIn(DataDir() / folder)) {
            const std::string value = TSmRerun::ReadDefaultValue(file, var.Description(), var.VarType());
            EXPECT_FALSE(value.empty()) << var.Description() << " in " << file;
            if (var.VarType() == "R" || var.VarType() == "I") {
                EXPECT_TRUE(IsFloat(value)) << var.Description() << " in " << file << ": " << value;
                const double v = StrToFloatOrZero(value);
                EXPECT_TRUE(v >= var.Min() && v <= var.Max())
                    << var.Description() << " in " << file << ": " << v << " not in " << var.Min() << ".." << var.Max();
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(dialogs.shown.empty());
    FreeVariableTable();
}

// Roots lack air only in soil wetter than field capacity: a soil whose air content at field
// capacity is below the critical one would stress every crop with oxygen shortage.
TEST(SampleWorkspace, SoilsAreAiredAtFieldCapacity)
{
    for (const auto& file : FilesIn(DataDir() / "soild")) {
        auto value = [&](const char* name) { return StrToFloatOrZero(TSmRerun::ReadDefaultValue(file, name, "R")); };
        const double smw = value("SMW"), smfcf = value("SMFCF"), sm0 = value("SM0"), crairc = value("CRAIRC");
        EXPECT_LT(smw, smfcf) << file;
        EXPECT_LT(smfcf, sm0 - crairc) << file;
    }
}

TEST(SampleWorkspace, CataloguesListTheData)
{
    TFakeDialogs dialogs;
    const fs::path cwd = fs::current_path();
    TSmFileManager fm(fs::absolute(DataDir() / "program").string());
    BuildDataCatalogues(fm);
    EXPECT_EQ(CropCatalogue.size(), FilesIn(DataDir() / "cropd").size());
    EXPECT_EQ(SoilCatalogue.size(), FilesIn(DataDir() / "soild").size());
    EXPECT_GE(StationCatalogue.size(), 4u);
    for (const auto& s : StationCatalogue) {
        EXPECT_FALSE(s.Item.Description.empty());
        EXPECT_LE(s.Item.YearBegin, s.Item.YearEnd) << s.Key;
    }
    EXPECT_TRUE(dialogs.shown.empty());
    FreeDataCatalogues();
    fs::current_path(cwd);
}
