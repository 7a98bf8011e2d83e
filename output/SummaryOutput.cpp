/*
 * Reads the three summary files named after the detailed output file. A ".pps" or ".wps" file
 * holds a header and then runs, each a year table and a means block; only the first run is read
 * with ReadData, which takes the header, while later runs get only ReadYears and ReadSummary, so
 * their header strings stay empty. The ".sum" file is read into one table starting at its "**PS"
 * line. A std::exception while reading a file leaves that file's list empty, and ReadOutputFiles
 * reads nothing when dx::IncompleteOutputSetMessage reports the set, showing its message instead.
 */
#include "output/SummaryOutput.h"

#include <exception>
#include <vector>

#include "output/OutputWords.h"
#include "textio/Dialogs.h"
#include "textio/DxTextFile.h"
#include "textio/FileSet.h"

using smout::Word;
using smout::WordsFrom;
using smout::WordsUntil;

void TPotentialOutputSum::Clear()
{
    for (std::string* s : {&RunName, &WeatherName, &WeatherFile, &RainName, &RainFile, &CropName, &CropFile,
                           &SoilName, &SoilFile, &Groundwater})
        s->clear();
    Years.clear();
    for (auto& s : Summary) s.Clear();
    for (auto& l : SummaryLong) l.clear();
}

void TPotentialOutputSum::ReadData(TDxTextFile& OutFile)
{
    ReadHeader(OutFile);
    ReadYears(OutFile);
    ReadSummary(OutFile);
}

void TPotentialOutputSum::ReadHeader(TDxTextFile& OutFile)
{
    static const std::vector<std::string> weather{"WEATHER->"};
    static const std::vector<std::string> crop{"CROP"};
    static const std::vector<std::string> soil{"SOIL"};
    const TDxLine& line = OutFile.Line();

    // Without a weather line the header fields stay empty.
    if (!OutFile.SkipUntil(weather)) return;
    WeatherName = WordsFrom(line, 3);
    OutFile.NextLine();
    WeatherFile = WordsUntil(line, 2, "start");

    OutFile.NextLine();
    if (Word(line, 3) == "name:") {
        RainName = WordsFrom(line, 4);
        OutFile.NextLine();
        RainFile = WordsFrom(line, 2);
        OutFile.NextLine();
        // The third rain line, from word 2 on, is appended to the name after ", " instead of kept
        // on its own.
        RainName += ", " + WordsFrom(line, 2);
    } else {
        RainName = WordsFrom(line, 3);
        RainFile.clear();
    }

    // Crop and soil lines are searched for, so lines between blocks are passed over; a failed
    // search leaves the later fields empty.
    if (!OutFile.SkipUntil(crop)) return;
    CropName = WordsFrom(line, 4);
    OutFile.NextLine();
    CropFile = WordsFrom(line, 2);
    if (!OutFile.SkipUntil(soil)) return;
    SoilName = WordsFrom(line, 4);
    OutFile.NextLine();
    SoilFile = WordsFrom(line, 2);
    OutFile.NextLine();
    // Groundwater is the whole line after the soil file line.
    Groundwater = WordsFrom(line, 1);
}

void TPotentialOutputSum::ReadYears(TDxTextFile& OutFile)
{
    if (!OutFile.SkipUntilInt()) return;
    const TDxLine& line = OutFile.Line();
    // RunName is word 2 of the first table row, not a header value.
    RunName = Word(line, 2);
    // The table ends at the first line with at most one word, or with the file's last line.
    while (line.NoOfWords() > 1) {
        Years.Add(line.Str());
        // At the end of the file the last line, already added, is not read again.
        if (OutFile.Eof()) return;
        OutFile.NextLine();
    }
}

// Means lines that the end of the file cuts off stay empty.
void TPotentialOutputSum::ReadSummary(TDxTextFile& OutFile)
{
    static const std::vector<std::string> means{"**", "MEANS"};
    const TDxLine& line = OutFile.Line();
    // Without the "**" line right after the years, Summary stays empty.
    if (Word(line, 1) != "**") return;
    if (!OutFile.SkipUntil(means)) return;
    // Values begin at word 7 on the means line and at word 5 on the two lines after it.
    smout::FillValues(Summary[1], line, 7, true, &SummaryLong[1]);
    if (!OutFile.NextLine()) return;
    smout::FillValues(Summary[2], line, 5, true, &SummaryLong[2]);
    if (!OutFile.NextLine()) return;
    smout::FillValues(Summary[3], line, 5, true, &SummaryLong[3]);
}

void TWaterLimitedOutputSum::ReadData(TDxTextFile& OutFile)
{
    ReadHeader(OutFile);
    ReadYears(OutFile);
    ReadSummary(OutFile);
}

void TWaterLimitedOutputSum::ReadSummary(TDxTextFile& OutFile)
{
    const TDxLine& line = OutFile.Line();
    for (;;) {
        // Tested before each NextLine so the search stops at the end of the file instead of
        // rereading the last line.
        if (OutFile.Eof()) return;
        OutFile.NextLine();
        const std::string_view first = Word(line, 1);
        if (first == "**SEMORA") return;  // the next run has begun
        if (first == "MEANS") break;
    }
    if (OutFile.Eof()) return;
    // Here values begin at word 6 on the means line and at word 4 on the next two.
    smout::FillValues(Summary[1], line, 6, true, &SummaryLong[1]);
    if (!OutFile.NextLine()) return;
    smout::FillValues(Summary[2], line, 4, true, &SummaryLong[2]);
    if (!OutFile.NextLine()) return;
    smout::FillValues(Summary[3], line, 4, true, &SummaryLong[3]);
}

namespace {
// Reads the runs of a ".pps" or ".wps" file into list; any failure leaves the list empty.
template <class TRun>
void ReadRuns(const std::string& fileName, TObjectList<TRun>& list)
{
    static const std::vector<std::string> output{"OUTPUT"};
    try {
        TDxTextFile f(fileName);
        // Without an "OUTPUT" line the list stays empty.
        if (!f.SkipUntil(output)) return;
        {
            TRun first;
            first.ReadData(f);
            // Aggregate members are initialized in order, so Key copies first.RunName before
            // Object is moved from first.
            list.push_back({first.RunName, std::move(first)});
        }
        // Each round reads at least one line, so this ends at the end of the file.
        while (!f.Eof()) {
            TRun run;
            run.ReadYears(f);
            run.ReadSummary(f);
            list.push_back({run.RunName, std::move(run)});
        }
    } catch (const std::exception&) {
        // Runs already read are dropped too: a list is either all that was read or empty.
        list.clear();
    }
}
}  // namespace

std::string SummaryFileName(const std::string& outputFile, const char* ext)
{
    // Example: "study.out" keeps "study." and with "pps" becomes "study.pps"; a name shorter than
    // three characters is replaced by ext.
    const std::size_t keep = outputFile.size() >= 3 ? outputFile.size() - 3 : 0;
    return outputFile.substr(0, keep) + ext;
}

void TSummaryOutput::ReadRunsPotential(const std::string& OutputFile)
{
    ReadRuns(SummaryFileName(OutputFile, "pps"), PotentialOutputList);
}

void TSummaryOutput::ReadRunsWater(const std::string& OutputFile)
{
    ReadRuns(SummaryFileName(OutputFile, "wps"), WaterLimitedOutputList);
}

void TOutputSum::ReadRunsYears(const std::string& OutFileName)
{
    static const std::vector<std::string> marker{"**PS"};
    try {
        TDxTextFile f(SummaryFileName(OutFileName, "sum"));
        if (!f.SkipUntil(marker)) return;
        const TDxLine& line = f.Line();
        // The first line without words ends the table and is itself kept, as an empty entry.
        while (line.NoOfWords() > 0 && !f.Eof()) {
            f.NextLine();
            Years.Add(line.Str());
        }
    } catch (const std::exception&) {
        // A failure drops the rows read so far.
        Years.clear();
    }
}

void TSummaryOutput::ReadOutputFiles(const std::string& OutputFile)
{
    // A set that a killed run or merge left half replaced is told, and nothing of it is read.
    if (const std::string incomplete = dx::IncompleteOutputSetMessage(OutputFile); !incomplete.empty()) {
        ShowError(incomplete);
        return;
    }
    TBusyCursor busy;
    ReadRunsPotential(OutputFile);
    ReadRunsWater(OutputFile);
    Summary.ReadRunsYears(OutputFile);
}
