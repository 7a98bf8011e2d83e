/*
 * Tests that split and merge runs across parts. BalanceParts turns per-rerun season counts into
 * contiguous parts. MergeYearSummary, MergeDetailedOutput and MergeStatistics join the parts'
 * output texts back into one file. Texts are built inline with CRLF line ends, and each merge test
 * compares the result to the text a single unsplit session would give. Other tests check the
 * errors raised when a part does not belong to the session or its line ends were changed.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "run/PartsMerge.h"
#include "run/RunSplit.h"
#include "textio/DxErrors.h"

namespace {

// One balancing case: the seasons of each rerun in order, the number of parts asked for, and the
// rerun count expected per part.
struct TBalanceCase {
    std::vector<int> seasons;
    int parts;
    std::vector<int> sizes;  // reruns per part
};

class BalanceTest : public ::testing::TestWithParam<TBalanceCase> {};

TEST_P(BalanceTest, ContiguousNonEmptyAndLeastLargestPart)
{
    const TBalanceCase& c = GetParam();
    const std::vector<TSplitPart> parts = BalanceParts(c.seasons, c.parts);
    std::vector<int> sizes;
    // next is where the following part must start, so the loop checks the parts lie end to end
    // with no gap or overlap.
    int next = 0;
    for (const TSplitPart& p : parts) {
        EXPECT_EQ(p.FirstRerun, next);
        EXPECT_GT(p.Reruns, 0);
        // A part's Seasons must equal the sum of the seasons of the reruns it covers.
        EXPECT_EQ(p.Seasons,
                  std::accumulate(c.seasons.begin() + p.FirstRerun, c.seasons.begin() + p.FirstRerun + p.Reruns, 0));
        next += p.Reruns;
        sizes.push_back(p.Reruns);
    }
    // All the parts together must cover every rerun, so for the empty input no part may be
    // returned at all.
    EXPECT_EQ(next, static_cast<int>(c.seasons.size()));
    EXPECT_EQ(sizes, c.sizes);
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceTest,
                         ::testing::Values(TBalanceCase{{10, 10, 10, 10}, 2, {2, 2}},
                                           // by seasons, not by reruns: the long first rerun gets a part of its own
                                           TBalanceCase{{30, 10, 10, 10}, 2, {1, 3}},
                                           // more parts than reruns: one rerun each
                                           TBalanceCase{{5, 5}, 4, {1, 1}},
                                           // equal loads still fill every part asked for
                                           TBalanceCase{{1, 1, 1, 1, 1}, 5, {1, 1, 1, 1, 1}},
                                           TBalanceCase{{1, 1, 1, 1, 1, 1, 1, 9}, 3, {6, 1, 1}},
                                           TBalanceCase{{}, 3, {}}));

// Builds a year summary for runs numbered on from first. Each run ends with a blank line, and the
// loop then trims trailing "\r\n\r\n" to a single "\r\n". For example, "...E 1\r\n\r\n" becomes
// "...E 1\r\n", matching a file that ends right after its last row.
std::string Pps(const std::vector<std::string>& runs, int first)
{
    std::string s = "** SEMORA crop growth model, summary\r\n** Session: SMX\r\nOUTPUT\r\n";
    for (std::size_t i = 0; i < runs.size(); ++i)
        s += "**SEMORA run " + std::to_string(first + i) + ": " + runs[i] + ", potential production\r\n2001 " +
             runs[i] + " 1\r\n\r\n";
    while (s.size() >= 4 && s.compare(s.size() - 4, 4, "\r\n\r\n") == 0)
        s.resize(s.size() - 2);
    return s;
}

TEST(MergeYearSummary, JoinsAsOneFileAndNumbersTheRunsOn)
{
    // Each part numbers its own runs from 1, and the second argument holds the parts' first reruns
    // (0, 2, 3). The expected text has one heading and numbers the runs 1 to 5.
    EXPECT_EQ(MergeYearSummary({Pps({"A", "B"}, 1), Pps({"C"}, 1), Pps({"D", "E"}, 1)}, {0, 2, 3}),
              Pps({"A", "B", "C", "D", "E"}, 1));
}

TEST(MergeDetailedOutput, KeepsOneNutrientBlockPerNameWhateverItsCase)
{
    const std::string head = "** SEMORA crop growth model, detailed output\r\n** Session: SMX\r\n\r\n";
    auto block = [](const std::string& name) {
        return "RUNNAM -> " + name + "\r\nrows\r\n\r\nSUMMARY CROP PRODUCTION AND NUTRIENT REQUIREMENTS  (run " + name +
               "; QUEFTS)\r\nNbas = 1\r\n\r\n";
    };
    const std::string second = "RUNNAM -> r1\r\nrows\r\n\r\n";
    // R1 and r1 differ only in case, so only the first keeps its nutrient summary block. The
    // second part keeps its run rows, and R2 keeps its own block.
    EXPECT_EQ(MergeDetailedOutput({head + block("R1"), head + block("r1"), head + block("R2")}),
              head + block("R1") + second + block("R2"));
}

TEST(MergeDetailedOutput, RefusesAPartOfAnotherSession)
{
    try {
        MergeDetailedOutput({"** x\r\n** Session: SMX\r\n\r\nA\r\n", "** x\r\n** Session: OTHER\r\n\r\nB\r\n"});
        FAIL() << "no error";
    } catch (const ESmError& e) {
        // The offending part is the second one, index 1, and the message names it as "part 1
        // (part001)".
        EXPECT_NE(std::string(e.what()).find("part 1 (part001)"), std::string::npos) << e.what();
    }
}

// A part whose file was converted to LF line ends is the same session: the message says
// what was changed, not that it belongs elsewhere.
TEST(MergeDetailedOutput, APartWithOtherLineEndsIsToldAsSuch)
{
    try {
        MergeDetailedOutput({"** x\r\n** Session: SMX\r\n\r\nA\r\n", "** x\n** Session: SMX\n\nB\n"});
        FAIL() << "no error";
    } catch (const ESmError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("part 1 (part001): the output file's line ends were changed"), std::string::npos) << msg;
        EXPECT_EQ(msg.find("another session"), std::string::npos) << msg;
    }
}

TEST(MergeStatistics, AppendsTheRowsAfterOneHeading)
{
    const std::string head = "** stats\r\n**PS RUNNAM\r\n";
    // The heading lines are alike in both parts, so the expected file keeps them once and appends
    // the rows in part order.
    EXPECT_EQ(MergeStatistics({head + "1 A\r\n2 A\r\n", head + "1 B\r\n"}), head + "1 A\r\n2 A\r\n1 B\r\n");
}

}  // namespace
