/*
 * Parses one run's header block of the detailed output file into THeader, one line after another
 * in a fixed order from the "RUNNAM" line to the production level line, and returns which level
 * the run is. RunName, RunYear and RainYear are Str16 and are cut at its capacity; Set keeps the
 * whole text of a cut value in m_long, and Whole looks there first, so reading those fields
 * through Whole gives what the file wrote. Reset empties the fields and m_long together.
 */
#include "output/OutputHeader.h"

#include "output/OutputWords.h"
#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"

#include <vector>

using smout::Word;
using smout::WordsFrom;
using smout::WordsUntil;

void THeader::Reset()
{
    RunName.clear();
    RunYear.clear();
    RainYear.clear();
    for (std::string* s : {&WeatherName, &WeatherFile, &RainName, &RainFile, &CropName, &CropFile, &SoilName,
                           &SoilFile, &Start, &SowingDate, &EmergenceDate, &StartDay})
        s->clear();
    m_long.clear();
}

// A field that is not in m_long was never cut, so its Str16 already holds the whole value.
std::string_view THeader::Whole(TField field) const
{
    for (const auto& [f, value] : m_long)
        if (f == field) return value;
    return (this->*field).view();
}

void THeader::Set(TField field, std::string_view text)
{
    this->*field = text;
    // Drops any earlier whole value of this field, so a shorter text set later is not hidden
    // behind it in Whole; the emptiness test skips the scan for the usual header without cut
    // values.
    if (!m_long.empty()) std::erase_if(m_long, [&](const auto& e) { return e.first == field; });
    if (text.size() > Str16::Capacity) m_long.emplace_back(field, text);
}

int THeader::ReadHeader(TDxTextFile& OutFile)
{
    static const std::vector<std::string> runMarker{"RUNNAM"};
    static const std::vector<std::string> weatherMarker{"WEATHER->"};

    if (!OutFile.SkipUntil(runMarker)) return NoRun;
    // line refers to the file's current line, so each NextLine below changes what it reads; the
    // fields depend on the lines coming in exactly this order.
    const TDxLine& line = OutFile.Line();
    Set(&THeader::RunName, TrimBlanks(WordsFrom(line, 3)));

    // A missing weather line is not detected: the lines below are then read at the end of
    // the file, where the current line no longer changes.
    OutFile.SkipUntil(weatherMarker);
    WeatherName = WordsFrom(line, 3);

    // The weather file name may contain blanks: its words run up to "start".
    OutFile.NextLine();
    int i = 0;
    WeatherFile = WordsUntil(line, 2, "start", &i);
    // If "start" is word 5, i is 5 and the year is word 7; without "start", i is one past the last
    // word, so no year word exists and "9999" is used.
    Set(&THeader::RunYear, i + 2 <= line.NoOfWords() ? Word(line, i + 2) : std::string_view("9999"));

    OutFile.NextLine();
    // A rain block with its own name line spans three lines (name, file, year); otherwise one line
    // holds the name, with the year as word 8.
    if (Word(line, 3) == "name:") {
        RainName = WordsFrom(line, 4);
        OutFile.NextLine();
        RainFile = WordsFrom(line, 2);
        OutFile.NextLine();
        Set(&THeader::RainYear, Word(line, 2));
    } else {
        RainName = WordsFrom(line, 3);
        Set(&THeader::RainYear, Word(line, 8));
        RainFile.clear();
    }

    OutFile.NextLine();
    CropName = WordsFrom(line, 4);
    OutFile.NextLine();
    CropFile = WordsFrom(line, 2);
    OutFile.NextLine();
    SoilName = WordsFrom(line, 4);
    OutFile.NextLine();
    SoilFile = WordsFrom(line, 2);
    OutFile.NextLine();
    Start = WordsFrom(line, 3);

    OutFile.SkipBlankLines();
    StartDay = Word(line, 4);
    // The line holds both levels' dates side by side; which pair applies is known only from the
    // level line read next.
    const std::string potSowing(Word(line, 8)), potEmergence(Word(line, 12));
    const std::string watSowing(Word(line, 9)), watEmergence(Word(line, 13));

    OutFile.SkipBlankLines();
    const std::string_view level = Word(line, 1);
    if (level == "POTENTIAL") {
        SowingDate = potSowing;
        EmergenceDate = potEmergence;
        return PotentialRun;
    }
    if (level == "WATER") {
        SowingDate = watSowing;
        EmergenceDate = watEmergence;
        return WaterLimitedRun;
    }
    return NoRun;
}
