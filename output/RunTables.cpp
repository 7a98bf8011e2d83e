#include "output/RunTables.h"

#include "output/OutputWords.h"
#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"

void TPotentialOutput::Clear()
{
    Header.Reset();
    Days.clear();
    Summary.Clear();
}

void TPotentialOutput::ReadDaysSummary(TDxTextFile& OutFile)
{
    // Column-name and unit lines are passed over: their first words are not integers.
    if (!OutFile.SkipUntilInt()) return;
    TDxLine& line = OutFile.Line();
    // A row is put together where it stays in cache and then copied once into the list: the
    // list's memory is fresh, and writing it twice (cleared, then filled) costs more than the copy.
    TOutputLine values;
    smout::FillValues(values, line, 1, true);
    Days.push_back({std::string(smout::Word(line, 1)), values});
    if (line.WordSep().empty() && line.CommentChar().empty()) {
        // Blank-separated rows are split here in one go, without the general word table.
        std::string_view raw, first;
        for (;;) {
            if (!OutFile.NextRawLine(raw)) {
                // The last row stays the current line, as NextLine leaves it; the view is
                // still valid, as the read that found the end wrote nothing.
                if (raw.data()) line.SetStr(raw);
                return;  // a table that runs to the end of the file has no summary
            }
            values.Clear();
            if (smout::FillPaddedRow(values, raw, first) == 0) break;
            Days.push_back({std::string(first), values});
        }
        line.SetStr(raw);
    } else {
        for (;;) {
            if (!OutFile.NextLine()) return;
            if (line.NoOfWords() == 0) break;
            values.Clear();
            smout::FillValues(values, line, 1, true);
            Days.push_back({std::string(smout::Word(line, 1)), values});
        }
    }
    if (!OutFile.SkipUntilInt()) return;
    smout::FillValues(Summary, line, 1, false);
}

void TWaterLimitedOutput::Clear()
{
    TPotentialOutput::Clear();
    RainYear.clear();
    for (auto& s : Info)
        s.clear();
    ColumnNames.clear();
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

void TWaterLimitedOutput::ReadColumnNames(TDxTextFile& OutFile)
{
    const std::uint64_t from = OutFile.LineStart();
    TDxLine& line = OutFile.Line();
    while (OutFile.NextLine()) {
        if (line.NoOfWords() == 0) continue;
        if (line.MatchNo("YEAR", 1)) {
            ColumnNames.clear();
            for (int k = 1; k <= line.NoOfWords(); ++k)
                ColumnNames.emplace_back(smout::Word(line, k));
            return;
        }
        // A row or the next run comes first: this table has no name line.
        if (IsInteger(line.WordView(1)) || line.MatchNo("RUNNAM", 1)) break;
    }
    // Back to the line that was current, so the table is read from where it always was.
    OutFile.SeekLine(from);
    OutFile.NextLine();
}
