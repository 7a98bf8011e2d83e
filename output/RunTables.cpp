#include "output/RunTables.h"

#include "output/OutputWords.h"
#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"

void TPotentialOutput::Clear()
{
    Header.Reset();
    Days.clear();
    Summary.Clear();
    SummaryLong.clear();
}

void TPotentialOutput::ReadDaysSummary(TDxTextFile& OutFile)
{
    // Column-name and unit lines are passed over: their first words are not integers.
    if (!OutFile.SkipUntilInt()) return;
    TDxLine& line = OutFile.Line();
    if (line.WordSep().empty() && line.CommentChar().empty()) {
        // Rows are kept as written; they are split only when their values are asked for.
        Days.Add(line.Str());
        std::string_view raw;
        for (;;) {
            if (!OutFile.NextRawLine(raw)) {
                // The last row stays the current line, as NextLine leaves it; the view is
                // still valid, as the read that found the end wrote nothing.
                if (raw.data()) line.SetStr(raw);
                Days.ShrinkToFit();
                return;  // a table that runs to the end of the file has no summary
            }
            if (raw.find_first_not_of(' ') == std::string_view::npos) break;
            Days.Add(raw);
        }
        line.SetStr(raw);
    } else {
        // The table keeps blank-separated words: other separators are joined by blanks.
        std::string row;
        do {
            if (line.NoOfWords() == 0) break;
            row.clear();
            for (int k = 1; k <= line.NoOfWords() && k <= TOutputLine::Count; ++k) {
                if (k > 1) row += ' ';
                row += smout::Word(line, k);
            }
            Days.Add(row);
        } while (OutFile.NextLine());
        if (line.NoOfWords() != 0) return;
    }
    Days.ShrinkToFit();
    if (!OutFile.SkipUntilInt()) return;
    smout::FillValues(Summary, line, 1, false, &SummaryLong);
}

void TWaterLimitedOutput::Clear()
{
    TPotentialOutput::Clear();
    RainYear.clear();
    for (auto& s : Info)
        s.clear();
    ColumnNames.reset();
}

void TWaterLimitedOutput::ReadInfo(TDxTextFile& OutFile)
{
    const TDxLine& line = OutFile.Line();
    Info[1] = line.Str();
    OutFile.NextLine();
    OutFile.NextLine();
    Info[2] = line.Str();
    OutFile.NextLine();
    Info[3] = line.Str();
}

void TWaterLimitedOutput::ReadColumnNames(TDxTextFile& OutFile, const std::shared_ptr<const std::vector<std::string>>& previous)
{
    const std::uint64_t from = OutFile.LineStart();
    TDxLine& line = OutFile.Line();
    while (OutFile.NextLine()) {
        if (line.NoOfWords() == 0) continue;
        if (line.MatchNo("YEAR", 1)) {
            std::vector<std::string> names;
            for (int k = 1; k <= line.NoOfWords(); ++k)
                names.emplace_back(smout::Word(line, k));
            // Thousands of runs carry the same names: one list is kept for all of them.
            if (previous && *previous == names)
                ColumnNames = previous;
            else
                ColumnNames = std::make_shared<const std::vector<std::string>>(std::move(names));
            return;
        }
        // A row or the next run comes first: this table has no name line.
        if (IsInteger(line.WordView(1)) || line.MatchNo("RUNNAM", 1)) break;
    }
    // Back to the line that was current, so the table is read from where it always was.
    OutFile.SeekLine(from);
    OutFile.NextLine();
}
