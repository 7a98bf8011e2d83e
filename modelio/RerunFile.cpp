/*
 * Writes the session's reruns to the rerun file and reads them back. ValidateReruns checks and
 * completes the rerun list in place. RerunFileBody turns the list into lines of "name=value", each
 * followed by ";" or, after a rerun's last variable, a blank, and WriteRerunFile runs validation
 * and then writes that body. Before a file variable the body puts a description line taken from
 * the data file it names. The reader skips those lines, joins table values that BreakListLine
 * broke at commas, and closes a rerun at each line whose last word lacks the ";".
 */
#include "modelio/RerunFile.h"

#include <cctype>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/SmCrop.h"
#include "core/SmSession.h"
#include "modelio/FileHeader.h"
#include "reruns/DataCatalogue.h"
#include "reruns/SmRerun.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/DxTextFile.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"

namespace {
constexpr std::size_t LineWidth = 80;

// The run name of a rerun: the value of its first variable.
std::string RunName(const TRerunEntry& rerun) { return rerun.Vars.empty() ? std::string() : rerun.Vars.front().Var.Value(); }

// Names are compared exactly. Reported is the first rerun whose name comes again later, as a
// comparison of every pair would find it, but in one pass over the list.
void CheckUniqueRunNames(const TSmRerun& Rerun)
{
    std::vector<std::string_view> names;
    names.reserve(Rerun.RerunList.size());
    for (const TRerunEntry& rerun : Rerun.RerunList)
        names.push_back(rerun.Vars.empty() ? std::string_view() : std::string_view(rerun.Vars.front().Var.Value()));
    std::unordered_map<std::string_view, int> count;
    count.reserve(names.size());
    bool repeated = false;
    for (const std::string_view name : names)
        repeated = ++count[name] > 1 || repeated;
    if (!repeated) return;
    // The second pass names the first rerun in list order whose name occurs more than once; a
    // rerun without variables counts with an empty name, so two such reruns are reported as well.
    for (const std::string_view name : names)
        if (count[name] > 1) throw ESmError("same RUNNAM not allowed: " + std::string(name));
}

std::string InvalidInputMessage(const std::string& run, const TRerunVar& var)
{
    return Format("INVALID INPUT:\n\rRerun:     %s\n\rVariable:  %s\n\rValue:     %s\n\rAllowed range: %.2f - %.2f",
                  run.c_str(), var.Description().c_str(), var.Value().c_str(), var.Min(), var.Max());
}

// The text before the first "=" (the whole text when there is none).
std::string_view KeyOf(std::string_view text) { return text.substr(0, text.find('=')); }

// These are the CLMNAM, CRPNAM, SOLNAM and RAINAM lines RerunFileBody writes before file
// variables; any key containing NAM in any case counts, except the run name itself.
bool IsDescriptionLine(std::string_view text)
{
    const std::string key = dx::UpperCase(KeyOf(text));
    return key.find("NAM") != std::string::npos && key != "RUNNAM";
}

// Only spaces separate words and runs of them give no empty words, so the blank written after a
// rerun's last variable disappears.
std::vector<std::string> SplitAtBlanks(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}
}  // namespace

void ValidateReruns(TSmRerun& Rerun, int& Count)
{
    CheckUniqueRunNames(Rerun);
    auto& list = Rerun.RerunList;
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = 0; j < list[i].Vars.size(); ++j) {
            TRerunVar& var = list[i].Vars[j].Var;
            if (var.IsEmpty()) {
                if (i == 0) throw ESmError("First Rerun is incomplete");
                // A rerun read from a hand-made file may lack the variable; the value then
                // stays empty and is refused below.
                const auto& previous = list[i - 1].Vars;
                // The rerun before was completed earlier in this loop, so a value passes down a
                // chain: with three reruns where the last two leave a variable empty, both get the
                // first rerun's value.
                if (j < previous.size()) var.SetValue(previous[j].Var.Value());
            }
            if (!var.Valid()) throw ESmError(InvalidInputMessage(RunName(list[i]), var));
            // Only values that passed Valid are normalised; RerunFileBody writes this form through
            // GetFormatValue.
            var.FormatValue();
        }
    }
    // A run name completed from the rerun before repeats that rerun's name.
    CheckUniqueRunNames(Rerun);
    Count = static_cast<int>(list.size());
}

std::vector<std::string> BreakListLine(std::string_view text)
{
    std::vector<std::string> lines;
    while (text.size() > LineWidth) {
        // Example: a 100-character text with commas at positions 30, 70 and 90 is cut after
        // position 70 into lines of 71 and 29 characters. The search beyond the width starts at
        // position 80, the first character past the first 80.
        std::size_t comma = text.substr(0, LineWidth).find_last_of(',');
        if (comma == std::string_view::npos) comma = text.find(',', LineWidth);
        // A comma as the last character leaves nothing to carry over.
        if (comma == std::string_view::npos || comma + 1 == text.size()) break;
        lines.emplace_back(text.substr(0, comma + 1));
        text.remove_prefix(comma + 1);
    }
    // The remainder is always the last line, longer than 80 characters when it holds no usable
    // comma.
    lines.emplace_back(text);
    return lines;
}

bool DataFileDescription(const TSmFileManager& fm, std::string_view varName, const std::string& fileName,
                         std::string& key, std::string& description)
{
    if (fileName.empty()) return false;
    const std::string name = dx::UpperCase(varName);
    TSmrMenuItem item;
    // Each read starts from an empty item, so a failed first folder leaves no description behind
    // for the second.
    auto read = [&](const std::string& dir, int kind) {
        item = TSmrMenuItem();
        return ReadDataFileInfo(JoinDataPath(dir, fileName), item, kind);
    };
    bool found = false;
    if (name == "CLFILE") {
        key = "CLMNAM";
        // A weather station is looked for in the climate folder first, then in the weather folder.
        found = read(fm.ClimatePath(), dkWeather) || read(fm.WeatherPath(), dkWeather);
    } else if (name == "CRFILE") {
        key = "CRPNAM";
        found = read(fm.CropPath(), dkCrop);
    } else if (name == "SOFILE") {
        key = "SOLNAM";
        found = read(fm.SoilPath(), dkSoil);
    } else if (name == "RAFILE") {
        key = "RAINAM";
        found = read(fm.ClimatePath(), dkWeather);
    }
    // The key is set even when this returns false; RerunFileBody uses it only on true.
    if (!found || item.Description.empty()) return false;
    description = item.Description;
    return true;
}

std::string RerunFileBody(const TSmRerun& Rerun, const TSmFileManager& fm)
{
    std::string out;
    for (const TRerunEntry& rerun : Rerun.RerunList) {
        for (std::size_t j = 0; j < rerun.Vars.size(); ++j) {
            const TRerunVar& var = rerun.Vars[j].Var;
            // Every variable but a rerun's last gets ";", the last a blank; the reader closes a
            // rerun at the word without ";".
            const char* sep = j + 1 < rerun.Vars.size() ? ";" : " ";
            std::string key, description;
            if (DataFileDescription(fm, var.Description(), var.Value(), key, description))
                out += key + "='" + description + "'" + sep + CrLf;
            // Variables whose type starts with S are written with their raw Value and may span
            // several lines; the others take their normalised value on one line.
            if (!var.VarType().empty() && var.VarType()[0] == 'S') {
                for (const std::string& line : BreakListLine(var.Description() + "=" + var.Value() + sep))
                    out += line + CrLf;
            } else {
                out += var.Description() + "=" + var.GetFormatValue() + sep + CrLf;
            }
        }
    }
    out += CrLf;
    return out;
}

void WriteRerunFile(TSmSession& session)
{
    int count = 0;
    // Validation completes and normalises the values in place before the body is built from them;
    // the count is not used here.
    ValidateReruns(session.Rerun, count);
    WriteInputFile(session.FileManager.ReRunFullName(), RerunFileBody(session.Rerun, session.FileManager));
}

bool ReadRerunFile(TSmSession& session)
{
    return ReadRerunFile(session.Rerun, SessionInputFileName(session.FileManager, "rr.rer"));
}

bool ReadRerunFile(TSmRerun& Rerun, const std::string& fileName)
{
    if (!InputFileFound(fileName)) return false;
    TDxTextFile file(fileName);
    file.SetWordSep("=");
    bool found = false;
    // Lines before the first whose key is exactly "RUNNAM" in upper case are skipped; reading
    // starts at that line.
    while (file.NextLine())
        if (KeyOf(file.Line().Str()) == "RUNNAM") {
            found = true;
            break;
        }
    if (!found) return true;

    Rerun.RerunList.clear();
    int r = 0;
    do {
        std::string text = file.Line().Str();
        // A continue inside the do-while goes to the NextLine condition, so skipped lines still
        // move the file on.
        if (text.empty() || IsDescriptionLine(text)) continue;
        // Continuation lines of a table value.
        while (!text.empty() && text.back() == ',' && file.NextLine()) text += file.Line().Str();
        const std::vector<std::string> words = SplitAtBlanks(text);
        if (words.empty()) continue;
        // The entry for rerun r is made once, with the first word that belongs to it.
        if (static_cast<int>(Rerun.RerunList.size()) < r + 1) {
            try {
                Rerun.RerunList.emplace_back();
            } catch (const std::exception&) {
                ShowError("Failed to create new rerun.");
                continue;
            }
        }
        bool open = false;
        for (std::string word : words) {
            // Only the line's last word decides: a line "A=1;" keeps rerun r open, while "B=3 "
            // closes it, because its trailing blank is dropped, and the next line starts rerun
            // r+1.
            open = !word.empty() && word.back() == ';';
            if (open) word.pop_back();
            Rerun.AddRerunVar(r, word);
        }
        if (!open) ++r;
    } while (file.NextLine());
    return true;
}
