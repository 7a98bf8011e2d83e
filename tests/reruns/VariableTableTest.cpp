/*
 * Checks the loading of the rerun variable table against a CSV text fixture and a few helper
 * functions. Each encoding case writes the same table to SMX_VAR.csv, moves the current directory
 * there and calls LoadVariableTable. The resulting rows are then read back through Count, Key and
 * Var. Other tests feed text straight to LoadFromText and query it through IndexOf, GetVarMin and
 * GetVarMax. RoundBound and DecodeTextBytes are checked on their own with fixed inputs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <system_error>

#include "reruns/VariableTable.h"
#include "tests/session/SessionWorkspace.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPlatform.h"

namespace {
// The header line and the empty line yield no rows, so five rows remain. They cover a seventh
// field that is dropped, a non-ASCII meaning, bounds that are not numbers, a name longer than six
// characters and a trailing comma.
const char* const Table =
    "name,min,max,type,file,meaning\n"
    "IDEM,1,365,I,TD,day of emergence\n"
    "\n"
    "SMLIM,0.05,0.5,R,SD,max. initial moisture,ignored seventh field\n"
    "AMAXTB,0,70,SD,CF,Bodenw\xC3\xA4rme\n"
    "BADNUM,abc,1.5x,R,SF,bounds that are not numbers\n"
    "LONGNAME7,2,3,I,TD,long name,\n";

// Encodes UTF-8 text (ASCII and two-byte sequences only) as UTF-16 with a byte-order mark.
std::string Utf16(std::string_view utf8, bool bigEndian)
{
    // The mark comes first, so the table's first byte pair is read in the chosen byte order.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned cp = static_cast<unsigned char>(utf8[i]);
        // A lead byte of 0xC0 or more takes its low five bits and the next byte's low six bits.
        // For example, 0xC2 0xB0 gives (0x02 << 6) | 0x30 = 0xB0.
        if (cp >= 0xC0) cp = ((cp & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
        // Each code point becomes exactly two bytes: the high byte first for big-endian and the
        // low byte first otherwise.
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// Puts a CR before every LF, so "a\nb" becomes "a\r\nb".
std::string WithCrLf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// gtest builds a new fixture for each test, so every test gets its own temporary directory and
// fake dialogs.
class VariableTableTest : public testing::Test {
protected:
    TGlobalsGuard globals;
    TTempDir dir;
    TFakeDialogs dialogs;
};

struct TEncoding {
    const char* label;
    std::string bytes;
};
// gtest prints the parameter through this overload in test output, so only the label appears
// instead of the raw bytes.
void PrintTo(const TEncoding& c, std::ostream* os) { *os << c.label; }

class VariableTableEncoding : public VariableTableTest, public testing::WithParamInterface<TEncoding> {};

// Whatever the encoding and line ends, the same table comes out, as UTF-8.
TEST_P(VariableTableEncoding, LoadsTheSameTable)
{
    // The file is written under the exact name the loader looks for, and the current directory is
    // moved there, because LoadVariableTable takes no path.
    dir.Write("SMX_VAR.csv", GetParam().bytes);
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(LoadVariableTable());

    ASSERT_EQ(VariableTable.Count(), 5);
    // The sixth key is LONGNAME7 cut to its first six characters.
    const char* keys[] = {"IDEM", "SMLIM", "AMAXTB", "BADNUM", "LONGNA"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(VariableTable.Key(i), keys[i]);
    const TRerunVar& smlim = VariableTable.Var(1);
    // The description is the name itself, not the meaning column.
    EXPECT_EQ(smlim.Description(), "SMLIM");
    EXPECT_DOUBLE_EQ(smlim.Min(), 0.05);
    EXPECT_DOUBLE_EQ(smlim.Max(), 0.5);
    EXPECT_EQ(smlim.VarType(), "R");
    EXPECT_EQ(smlim.FileType(), "SD");
    EXPECT_EQ(smlim.Meaning(), "max. initial moisture");
    EXPECT_EQ(smlim.Value(), "");
    EXPECT_EQ(VariableTable.Var(2).Meaning(), "Bodenw\xC3\xA4rme");
    // Bounds that do not parse as numbers come out as 0.
    EXPECT_EQ(VariableTable.Var(3).Min(), 0);
    EXPECT_EQ(VariableTable.Var(3).Max(), 0);
    // The empty field after the trailing comma does not become part of the meaning.
    EXPECT_EQ(VariableTable.Var(4).Meaning(), "long name");
}

// The UTF-16 little-endian case starts from CRLF text and the big-endian case from LF text, so
// both kinds of line end are read through UTF-16 too. The lambda names each instance after its
// label.
INSTANTIATE_TEST_SUITE_P(Encodings, VariableTableEncoding,
                         testing::Values(TEncoding{"Lf", Table}, TEncoding{"CrLf", WithCrLf(Table)},
                                         TEncoding{"Utf8Bom", std::string("\xEF\xBB\xBF") + WithCrLf(Table)},
                                         TEncoding{"Utf16Le", Utf16(WithCrLf(Table), false)},
                                         TEncoding{"Utf16Be", Utf16(Table, true)}),
                         [](const testing::TestParamInfo<TEncoding>& info) { return std::string(info.param.label); });

// Both the base name and the extension differ in case from SMX_VAR.csv.
TEST_F(VariableTableTest, TheFileIsFoundWhateverTheCaseOfItsName)
{
    dir.Write("smx_var.CSV", Table);
    std::filesystem::current_path(dir.path());
    EXPECT_TRUE(LoadVariableTable());
    EXPECT_EQ(VariableTable.Count(), 5);
}

TEST_F(VariableTableTest, AMissingFileRaisesThePlatformErrorAndLeavesTheCursorNormal)
{
    std::filesystem::current_path(dir.path());
    // Setting the busy depth to 1 first lets the test see that a failed load puts it back to 0.
    dialogs.busyDepth = 1;
    EXPECT_THROW(LoadVariableTable(), std::system_error);
    EXPECT_EQ(dialogs.busyDepth, 0);
    EXPECT_EQ(VariableTable.Count(), 0);
}

TEST_F(VariableTableTest, AFolderOfThatNameIsAnErrorToo)
{
    // A directory with the table's name must raise the same std::system_error as a missing file.
    std::filesystem::create_directory(dir.path() / "SMX_VAR.csv");
    std::filesystem::current_path(dir.path());
    EXPECT_THROW(LoadVariableTable(), std::system_error);
}

// A FIFO in its place is refused at once instead of waiting for a writer.
TEST_F(VariableTableTest, AFifoOfThatNameIsAnErrorAndDoesNotHang)
{
    // MakeFifo reports false where no FIFO can be made, and the test is then skipped.
    if (!MakeFifo(dir.path() / "SMX_VAR.csv")) GTEST_SKIP() << "Windows has no FIFOs";
    std::filesystem::current_path(dir.path());
    Watchdog(60);  // a hang fails the test instead of the suite
    EXPECT_THROW(LoadVariableTable(), std::system_error);
    Watchdog(0);
}

TEST_F(VariableTableTest, AMalformedLineStopsTheReadingWithItsLineNumber)
{
    // The header is line 1 and the empty line counts, so the short line is line 4.
    const std::string text = "header\nIDEM,1,365,I,TD,day\n\nSHORT,1,2\nLATER,1,2,I,TD,never read\n";
    try {
        VariableTable.LoadFromText(text);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string msg = e.what();
        // rfind with position 0 matches only at the start, so this is a prefix check on the
        // message.
        EXPECT_EQ(msg.rfind("error in csv-file line 4: ", 0), 0u) << msg;
        EXPECT_EQ(msg.back(), ' ');
    }
    // Rows read before the bad line stay in the table, and the line after it is never read.
    ASSERT_EQ(VariableTable.Count(), 1);
    EXPECT_EQ(VariableTable.Key(0), "IDEM");
}

TEST_F(VariableTableTest, LinesOfBlanksAndTheLastLineWithoutBreakAreHandled)
{
    // The line of spaces is skipped, and the last line is still read without a line break at its
    // end.
    VariableTable.LoadFromText("header\r\n   \r\n\tIDEM,1,365,I,TD,day\r\nPRDEL,1,30,R,TD,interval");
    ASSERT_EQ(VariableTable.Count(), 2);
    // No trimming: the tab belongs to the name.
    EXPECT_EQ(VariableTable.Key(0), "\tIDEM");
    // The meaning of the unterminated last line carries no stray characters.
    EXPECT_EQ(VariableTable.Var(1).Meaning(), "interval");
}

TEST_F(VariableTableTest, AHeaderOnlyTableMakesEveryGetVarMinComplain)
{
    VariableTable.LoadFromText("name,min,max,type,file,meaning\r\n");
    EXPECT_EQ(VariableTable.Count(), 0);
    // Each GetVarMin call for a missing name returns 0 and shows one Info box. The GetVarMax call
    // returns 0 and adds none, so only two texts are expected.
    EXPECT_EQ(GetVarMin("IDEM"), 0);
    EXPECT_EQ(GetVarMin("PRDEL"), 0);
    EXPECT_EQ(GetVarMax("IDEM"), 0);
    EXPECT_EQ(dialogs.Texts("Info"), (std::vector<std::string>{"not found: IDEM", "not found: PRDEL"}));
}

TEST_F(VariableTableTest, LookupsIgnoreCaseTakeTheFirstMatchAndUseTheCutName)
{
    // The first two names differ only in case, and LONGNAME is stored as LONGNA.
    VariableTable.LoadFromText("h\nIDEM,1,365,I,TD,first\nidem,5,6,I,TD,second\nLONGNAME,2,3,I,TD,long\n");
    // The lookup ignores case and the first match wins, so index 0 is returned, not 1.
    EXPECT_EQ(VariableTable.IndexOf("Idem"), 0);
    EXPECT_EQ(GetVarMin("idem"), 1);
    EXPECT_EQ(GetVarMax("IDEM"), 365);
    EXPECT_EQ(VariableTable.IndexOf("LONGNA"), 2);
    // The query is not cut to six characters, so the full name misses the stored key.
    EXPECT_EQ(VariableTable.IndexOf("LONGNAME"), -1);
    EXPECT_EQ(VariableTable.IndexOf("NOPE"), -1);
    EXPECT_EQ(GetVarMax("LONGNAME"), 0);
    // None of these lookups, including the failed GetVarMax, shows a dialog.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(VariableTableTest, LoadingAgainReplacesTheTable)
{
    dir.Write("SMX_VAR.csv", "h\nA,1,2,I,TD,a\n");
    std::filesystem::current_path(dir.path());
    LoadVariableTable();
    // The second load replaces the rows instead of adding to them, so Count stays 1.
    LoadVariableTable();
    EXPECT_EQ(VariableTable.Count(), 1);
    FreeVariableTable();
    EXPECT_EQ(VariableTable.Count(), 0);
}

TEST(RoundBound, RoundsHalvesToEvenAndStaysWithinInt)
{
    // Halves go to the even neighbour, so 2.5 gives 2 and -1.5 gives -2. Values beyond int
    // saturate at INT_MAX or INT_MIN, and NaN gives 0.
    const std::pair<double, int> cases[] = {{0.5, 0},         {1.5, 2},          {2.5, 2},         {-0.5, 0},
                                            {-1.5, -2},       {364.6, 365},      {0.05, 0},        {0.4999, 0},
                                            {1e300, INT_MAX}, {-1e300, INT_MIN}, {std::nan(""), 0}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundBound(value), rounded) << value;
}

TEST(DecodeTextBytes, TurnsUtf16IntoUtf8)
{
    // a surrogate pair (U+1F600) and a lone surrogate, which becomes U+FFFD
    EXPECT_EQ(DecodeTextBytes(std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)), "\xF0\x9F\x98\x80");
    EXPECT_EQ(DecodeTextBytes(std::string("\xFF\xFE\x3D\xD8\x41\x00", 6)),
              "\xEF\xBF\xBD"
              "A");
    // Big-endian input with an odd byte count: the one full unit gives "A" and the stray last byte
    // adds nothing.
    EXPECT_EQ(DecodeTextBytes(std::string("\xFE\xFF\x00\x41\x00", 5)), "A");
    // Latin-1 bytes without a mark stay as they are.
    EXPECT_EQ(DecodeTextBytes("Bodenw\xE4rme"), "Bodenw\xE4rme");
}
}  // namespace
