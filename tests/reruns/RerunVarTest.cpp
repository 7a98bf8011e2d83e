/*
 * Tests TRerunVar, one rerun variable holding a name, meaning, type code, file type, bounds and a
 * text value. Var fills one through its setters, and the table-driven tests then check Valid's
 * rule for each type code and how FormatValue rewrites the value and GetFormatValue shows it.
 * Single tests cover an integer that fails to convert, the decimal point under other locales,
 * truncation of the name and codes, a default-constructed variable, and the independence of
 * GetCopy.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "reruns/RerunVar.h"

namespace {
// The setters run in this order, and SetValue comes last. Valid reads the type and bounds.
TRerunVar Var(const char* name, const char* type, double min, double max, const char* value)
{
    TRerunVar v;
    v.SetDescription(name);
    v.SetVarType(type);
    v.SetMin(min);
    v.SetMax(max);
    v.SetValue(value);
    return v;
}

struct TValidCase {
    const char* name;
    const char* type;
    double min, max;
    const char* value;
    bool valid;
};
void PrintTo(const TValidCase& c, std::ostream* os) { *os << c.name << " " << c.type << " '" << c.value << "'"; }

class RerunVarValid : public testing::TestWithParam<TValidCase> {};

TEST_P(RerunVarValid, FollowsTheRuleOfItsType)
{
    const TValidCase& c = GetParam();
    EXPECT_EQ(Var(c.name, c.type, c.min, c.max, c.value).Valid(), c.valid)
        << c.name << " " << c.type << " [" << c.min << "," << c.max << "] '" << c.value << "'";
}

// Beyond the group comments, these rows pin down some details. A real written with a decimal comma
// is rejected, and an integer must not have a fraction. For tables, SD accepts x of 2.0 and
// 3.0000005 but not 3.5, SP accepts 4.2 but not 4.3, and ST accepts -10 and 50 but not -10.5. An x
// that is not a number passes, and a plain "S" checks only y. An empty type code accepts any
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RerunVarValid,
    testing::Values(
        // an empty value is never valid
        TValidCase{"IDEM", "I", 1, 365, "", false}, TValidCase{"X", "Z", 0, 0, "", false},
        // the run's name has six characters at most, other texts twelve
        TValidCase{"RUNNAM", "C", 0, 0, "ABCDEF", true}, TValidCase{"RUNNAM", "C", 0, 0, "ABCDEFG", false},
        TValidCase{"CRFILE", "C", 0, 0, "ABCDEFG", true}, TValidCase{"CRFILE", "C", 0, 0, "ABCDEFGHIJKL", true},
        TValidCase{"CRFILE", "C", 0, 0, "ABCDEFGHIJKLM", false},
        // integers within their bounds, both inclusive
        TValidCase{"IDEM", "I", 1, 365, "0", false}, TValidCase{"IDEM", "I", 1, 365, "366", false},
        TValidCase{"IDEM", "I", 1, 365, "1.5", false}, TValidCase{"IDEM", "I", 1, 365, "1", true},
        TValidCase{"IDEM", "I", 1, 365, "365", true}, TValidCase{"IDEM", "I", 1, 365, "abc", false},
        // reals within their bounds
        TValidCase{"SMLIM", "R", 0, 1, "0.5", true}, TValidCase{"SMLIM", "R", 0, 1, "1", true},
        TValidCase{"SMLIM", "R", 0, 1, "1.01", false}, TValidCase{"SMLIM", "R", 0, 1, "-0.1", false},
        TValidCase{"SMLIM", "R", 0, 1, "0,5", false},
        // tables: x by the second type character, y by the bounds, last odd piece unexamined
        TValidCase{"AMAXTB", "SD", 0, 1, "0,0.5,2.0,1.0", true},
        TValidCase{"AMAXTB", "SD", 0, 1, "0,0.5,3.5,1.0", false}, TValidCase{"AMAXTB", "SD", 0, 1, "7", true},
        TValidCase{"AMAXTB", "SD", 0, 1, "0,2", false}, TValidCase{"AMAXTB", "SD", 0, 1, "0,0.5,99", true},
        TValidCase{"AMAXTB", "SD", 0, 1, "3.0000005,0.5", true}, TValidCase{"AMAXTB", "SD", 0, 1, "abc,0.5", true},
        TValidCase{"PFTB", "SP", 0, 1, "4.2,0.5", true}, TValidCase{"PFTB", "SP", 0, 1, "4.3,0.5", false},
        TValidCase{"TMPFTB", "ST", 0, 1, "-10,0", true}, TValidCase{"TMPFTB", "ST", 0, 1, "-10.5,0", false},
        TValidCase{"TMPFTB", "ST", 0, 1, "50,1", true}, TValidCase{"XTB", "SX", 0, 1, "0.1,0", false},
        TValidCase{"XTB", "S", 0, 1, "0,0", true},
        // other types accept any text
        TValidCase{"X", "Z", 0, 0, "anything at all", true}, TValidCase{"X", "", 0, 0, "1", true}));

struct TFormatCase {
    const char* type;
    const char* value;
    const char* formatted;  // after FormatValue
    const char* shown;      // GetFormatValue afterwards
};
void PrintTo(const TFormatCase& c, std::ostream* os) { *os << c.type << " '" << c.value << "'"; }

class RerunVarFormat : public testing::TestWithParam<TFormatCase> {};

TEST_P(RerunVarFormat, NormalisesAndShowsTheValueForTheRerunFile)
{
    const TFormatCase& c = GetParam();
    TRerunVar v = Var("V", c.type, 0, 0, c.value);
    v.FormatValue();
    EXPECT_EQ(v.Value(), c.formatted);
    EXPECT_EQ(v.GetFormatValue(), c.shown);
}

// Integers lose their leading zeros. Whole reals gain ".0", while an exponent form is kept as
// written. Texts are unchanged but shown in single quotes. Tables and other types are shown as an
// empty text.
INSTANTIATE_TEST_SUITE_P(Cases, RerunVarFormat,
                         testing::Values(TFormatCase{"I", "007", "7", "7"}, TFormatCase{"I", "-12", "-12", "-12"},
                                         TFormatCase{"R", "5", "5.0", "5.0"}, TFormatCase{"R", "5.25", "5.25", "5.25"},
                                         TFormatCase{"R", "-3", "-3.0", "-3.0"}, TFormatCase{"R", "1e3", "1e3", "1e3"},
                                         TFormatCase{"C", "SMX1", "SMX1", "'SMX1'"},
                                         TFormatCase{"C", "007", "007", "'007'"}, TFormatCase{"SD", "0,1", "0,1", ""},
                                         TFormatCase{"Z", "5", "5", ""}));

TEST(RerunVar, FormatValueOfAnIntegerThatDoesNotConvertRaises)
{
    TRerunVar v = Var("IDEM", "I", 1, 365, "12a");
    // A value that only partly converts raises std::invalid_argument, and the stored value stays
    // as it was.
    EXPECT_THROW(v.FormatValue(), std::invalid_argument);
    EXPECT_EQ(v.Value(), "12a");
}

TEST(RerunVar, FormatValueKeepsTheDecimalPointUnderAnyLocale)
{
    // CI runs this under a decimal-comma locale as well.
    TRerunVar v = Var("SMLIM", "R", 0, 1, "1");
    v.FormatValue();
    // The whole real "1" must become "1.0", with a point and not a comma.
    EXPECT_EQ(v.Value(), "1.0");
}

TEST(RerunVar, NameAndCodesAreCutToTheirLength)
{
    TRerunVar v;
    // The name is cut to six characters, and the type and file codes to two each.
    v.SetDescription("LONGNAME");
    v.SetVarType("SDX");
    v.SetFileType("CFX");
    EXPECT_EQ(v.Description(), "LONGNA");
    EXPECT_EQ(v.VarType(), "SD");
    EXPECT_EQ(v.FileType(), "CF");
}

TEST(RerunVar, ANewVariableIsEmpty)
{
    const TRerunVar v;
    // A new variable is not valid because its value is empty.
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_FALSE(v.Valid());
    EXPECT_EQ(v.Min(), 0);
    EXPECT_EQ(v.Max(), 0);
    EXPECT_EQ(v.Description() + v.Meaning() + v.VarType() + v.FileType(), "");
}

TEST(RerunVar, GetCopyCopiesAllFieldsAndIsIndependent)
{
    TRerunVar v = Var("IDEM", "I", 1, 365, "100");
    v.SetMeaning("emergence day");
    v.SetFileType("TD");
    TRerunVar copy = v.GetCopy();
    EXPECT_EQ(copy.Description(), "IDEM");
    EXPECT_EQ(copy.Meaning(), "emergence day");
    EXPECT_EQ(copy.VarType(), "I");
    EXPECT_EQ(copy.FileType(), "TD");
    EXPECT_EQ(copy.Value(), "100");
    EXPECT_EQ(copy.Min(), 1);
    EXPECT_EQ(copy.Max(), 365);
    // The copy is changed after copying, and the original must keep "100".
    copy.SetValue("200");
    EXPECT_EQ(v.Value(), "100");
}
}  // namespace
