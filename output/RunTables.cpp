#include "output/RunTables.h"

#include "output/OutputWords.h"
#include "textio/DxTextFile.h"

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
    const TDxLine& line = OutFile.Line();
    while (line.NoOfWords() > 0) {
        TListEntry<TOutputLine>& row = Days.emplace_back();
        row.Key = smout::Word(line, 1);
        smout::FillValues(row.Object, line, 1, true);
        if (!OutFile.NextLine()) return;  // a table that runs to the end of the file has no summary
    }
    if (!OutFile.SkipUntilInt()) return;
    smout::FillValues(Summary, line, 1, false);
}

void TWaterLimitedOutput::Clear()
{
    TPotentialOutput::Clear();
    RainYear.clear();
    for (auto& s : Info) s.clear();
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
