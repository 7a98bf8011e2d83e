// The data files: the model's own reader, and readability by the control centre's
// default-value reader (FindVar, ReadVarValue, ReadSetVarValue), which is rebuilt here from
// its rules on the shared text file reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "model/DataFile.h"
#include "model/ModelError.h"
#include "model/RunInput.h"
#include "textio/DxLine.h"
#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"
#include "tests/model/SourceDir.h"

namespace fs = std::filesystem;

TEST(DataFile, TablesContinueAndCommentsAreCut)
{
    // A '*' line is a whole comment and '!' cuts off the rest of a line; a line ending in a comma
    // carries its table on to the next, so T gathers six numbers over three lines.
    const auto f = TDataFile::Parse("* comment line\r\nA = 1.5 ! one and a half\r\nT = 0, 1,\r\n  2, 3, ! more\r\n  4, 5\r\n"
                                    "NAME = 'x y'\r\n",
                                    "f.dat", "crop");
    EXPECT_EQ(f.Real("A", 0, 2), 1.5);
    EXPECT_EQ(f.Table("T", 0, 10), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(f.Text("NAME"), "x y");
    // The last two arguments bound the value: 1.5 lies outside 2 to 3, so the read fails, as it
    // does for the absent name B.
    EXPECT_THROW(f.Real("A", 2, 3), EModelError);
    EXPECT_THROW(f.Real("B", 0, 1), EModelError);
    // A line that is neither a comment nor a name with a value makes the whole parse fail.
    EXPECT_THROW(TDataFile::Parse("A = 1\r\ngarbage here\r\n", "f.dat", "crop"), EModelError);
}

TEST(RerunFile, ReadsRerunsAsTheControlCentreWritesThem)
{
    // Each RUNNAM begins a new run, even in the middle of a line; semicolons and line ends
    // separate the values, the trailing blank line adds no run, and CRPNAM is not among the values
    // kept.
    const auto runs = ParseRerunText("** File        : X\r\nRUNNAM='R1';\r\nCRPNAM='Winter wheat';\r\nCRFILE='WW.CRP';\r\n"
                                     "AMAXTB=0,35,1,35,\r\n2,5;\r\nIDEM=100 \r\nRUNNAM='R2'; IDEM=110 \r\n\r\n",
                                     "x.rer");
    ASSERT_EQ(runs.size(), 2u);
    // AMAXTB, broken after a comma, is joined back into one comma list, and the blank after 100 is
    // gone.
    EXPECT_EQ(runs[0], (TRerunValues{{"RUNNAM", "R1"}, {"CRFILE", "WW.CRP"}, {"AMAXTB", "0,35,1,35,2,5"}, {"IDEM", "100"}}));
    EXPECT_EQ(runs[1], (TRerunValues{{"RUNNAM", "R2"}, {"IDEM", "110"}}));
}

namespace {

// FindVar / ReadVarValue / ReadSetVarValue of the control centre, by their rules.
std::string ReadDefault(const std::string& file, const std::string& name, bool table)
{
    TDxTextFile f(file);
    int no = 0;
    bool found = false;
    // The first line holding the name as a whole word wins; a word beginning with '*' or '!' ends
    // the search of its line, so a name inside a comment is not matched.
    while (!found && f.NextLine()) {
        const TDxLine& l = f.Line();
        for (int i = 1; i <= l.NoOfWords(); ++i) {
            const std::string w = l.GetWord(i);
            if (!w.empty() && (w[0] == '*' || w[0] == '!')) break;
            if (w == name) {
                no = i;
                found = true;
                break;
            }
        }
    }
    if (!found) return "";
    if (!table) {
        // The word after the name is either a lone '=' (so the value is the next word, as in
        // 'TSUM1 = 800') or '=' fused to the value, whose first character is then dropped.
        const std::string w = f.Line().GetWord(no + 1);
        return w.size() < 2 ? StripQuotes(TrimBlanks(f.Line().GetWord(no + 2))) : StripQuotes(TrimBlanks(w.substr(1)));
    }
    // For a table, the words after the name and '=' are split again on commas; the first must be a
    // number, and the list stops at the first word that is not, such as the empty one after a
    // trailing comma.
    TDxLine first;
    first.SetWordSep(",");
    first.SetStr(f.Line().GetWordsFrom(no + 2));
    if (!IsFloat(first.GetWord(1))) return "";
    std::string result = TrimBlanks(first.GetWord(1));
    for (int i = 2; i <= first.NoOfWords() && IsFloat(first.GetWord(i)); ++i) result += "," + TrimBlanks(first.GetWord(i));
    // From here on, lines are split on commas and '!' starts a comment, so a continuation line
    // such as '  2, 3, ! more' gives its numbers; the table ends at the first line that does not
    // start with a number.
    f.SetCommentChar("!");
    f.SetWordSep(",");
    while (f.NextLine() && IsFloat(f.Line().GetWord(1)))
        for (int i = 1; i <= f.Line().NoOfWords() && IsFloat(f.Line().GetWord(i)); ++i) result += "," + TrimBlanks(f.Line().GetWord(i));
    return result;
}

}  // namespace

// Every crop and soil variable of SMX_VAR.csv reads, in every sample crop and soil file,
// to the value that the model uses.
TEST(SampleData, EveryRerunVariableIsReadableByTheDefaultReader)
{
    const fs::path data = SourceDir() / "data";
    std::ifstream csv(data / "program" / "SMX_VAR.csv");
    std::string line;
    std::getline(csv, line);
    int checked = 0;
    while (std::getline(csv, line)) {
        // Lines may end in CRLF; the CR would otherwise stick to the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::size_t pos = 0;
        // A plain comma split with no quoting; each row must come out as exactly six fields.
        for (auto c = line.find(','); c != std::string::npos; pos = c + 1, c = line.find(',', pos)) fields.push_back(line.substr(pos, c - pos));
        fields.push_back(line.substr(pos));
        ASSERT_EQ(fields.size(), 6u) << line;
        const std::string& group = fields[4];
        // Only CF and SF variables are checked, each against every file of cropd or soild
        // respectively.
        if (group != "CF" && group != "SF") continue;
        const fs::path dir = data / (group == "CF" ? "cropd" : "soild");
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string file = entry.path().string();
            const TDataFile model = TDataFile::Load(file, "data");
            // A type field beginning with 'S' is read as a table, any other as a single value.
            const std::string value = ReadDefault(file, fields[0], fields[3][0] == 'S');
            ASSERT_FALSE(value.empty()) << fields[0] << " in " << file;
            std::vector<double> numbers;
            ASSERT_TRUE(ParseNumberList(value, numbers)) << value;
            // The text the default reader finds, parsed as numbers, must equal the model's numbers
            // for the same name exactly.
            EXPECT_EQ(numbers, model.Find(fields[0])->Numbers) << fields[0] << " in " << file;
            ++checked;
        }
    }
    // A floor on the count keeps the test from passing when the csv or the directories yield
    // nothing.
    EXPECT_GT(checked, 100);
}
