// The readers trust an output set only when it is whole: a set that a killed run or merge left
// half replaced (its journal is still there) is refused, and the message names its files.
#include <gtest/gtest.h>

#include "OutputFixtures.h"
#include "output/DetailedOutput.h"
#include "output/SummaryOutput.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/DxErrors.h"

namespace {
struct TLeftSet {
    TTempDir dir;
    TFakeDialogs dialogs;
    std::string out = dir.str() + "SMX.OUT";
    TLeftSet()
    {
        dir.Write("SMX.OUT", fixture::Run({}));
        dir.Write("SMX.PPS", fixture::Pps({{}}));
        // What a commit that was killed between its renames leaves beside the files.
        dir.Write("SMX.JNL", "SEMORA file set\nput\t10\t" + dir.str() + ".SMX.OUT.tmp1_0\t" + out + "\nput\t10\t" +
                                 dir.str() + ".SMX.PPS.tmp1_1\t" + dir.str() + "SMX.PPS\nend\n");
    }
};
}  // namespace

TEST(OutputSet, TheDetailedReaderRefusesASetLeftHalfReplaced)
{
    TLeftSet s;
    TDetailedOutput detailed;
    try {
        detailed.ReadOutputFile(s.out);
        FAIL() << "read as whole";
    } catch (const ESmError& e) {
        const std::string msg = e.what();
        EXPECT_EQ(msg.rfind("The output is incomplete", 0), 0u) << msg;
        EXPECT_NE(msg.find(s.out + ", " + s.dir.str() + "SMX.PPS"), std::string::npos) << msg;
    }
    EXPECT_TRUE(detailed.Data.PotentialList.empty());
}

TEST(OutputSet, TheSummaryReaderSaysSoAndReadsNothing)
{
    TLeftSet s;
    TSummaryOutput summary;
    summary.ReadOutputFiles(s.out);
    EXPECT_TRUE(summary.PotentialOutputList.empty());
    const auto errors = s.dialogs.Texts("Error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(s.dir.str() + "SMX.PPS"), std::string::npos) << errors[0];
}

TEST(OutputSet, AWholeSetIsReadAsBefore)
{
    TLeftSet s;
    std::filesystem::remove(s.dir.path() / "SMX.JNL");
    TDetailedOutput detailed;
    EXPECT_TRUE(detailed.ReadOutputFile(s.out));
    EXPECT_EQ(detailed.Data.PotentialList.size(), 1u);
    TSummaryOutput summary;
    summary.ReadOutputFiles(s.out);
    EXPECT_EQ(summary.PotentialOutputList.size(), 1u);
    EXPECT_TRUE(s.dialogs.shown.empty());
}
