/*
 * Keeps the reruns of a session and reads the default values of rerun variables from the session's
 * model files. Each rerun is a TRerunEntry whose Vars list is addressed by the index of a
 * variable; Reset puts RUNNAM at index 0, AddRerun copies the last rerun's list, and
 * AddRerunVarList and RemoveRerunVar change every rerun alike, while AddRerunVar appends to one
 * rerun only. Variable kind, file group and bounds come from the program-wide VariableTable
 * through GetVarInfo. Default values come from GetDefaultVarValue, which asks the session for the
 * file of a group and scans it with FindVar, then ReadVarValue or, for type codes starting with S,
 * ReadSetVarValue.
 */
#include "reruns/SmRerun.h"

#include <algorithm>

#include "core/SmSession.h"
#include "reruns/VariableTable.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/DxLine.h"
#include "textio/DxTextFile.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"

namespace {
const char* const RunNameVar = "RUNNAM";

// Maps an index outside 0..MaxWords to 0 so the narrowing to uint8_t cannot wrap; callers that
// must not get the whole line (word 0) check the range themselves, as WordAt does.
uint8_t WordNo(int no) { return static_cast<uint8_t>(no < 0 || no > TDxLine::MaxWords ? 0 : no); }

// The word of a line, or nothing when no is beyond the line (word 0 would be the whole line).
std::string_view WordAt(const TDxLine& line, int no)
{
    return no < 1 || no > TDxLine::MaxWords ? std::string_view() : line.WordView(WordNo(no));
}

bool IsNumber(std::string_view s) { return IsFloat(s) || IsInteger(s); }

// Appends the words of a line from the first on, as long as they are numbers.
void AppendNumbers(const TDxLine& line, int first, std::string& result)
{
    // Stops at the first word that is not a number; e.g. words "1.5 2 abc 3" from first 1 append
    // "1.5,2". The comma goes in only when result already holds text, so calls for later lines
    // continue one comma list.
    for (int i = first; i <= line.NoOfWords(); ++i) {
        const std::string_view w = line.WordView(WordNo(i));
        if (!IsNumber(w)) return;
        if (!result.empty()) result += ',';
        result += TrimBlanks(w);
    }
}
}  // namespace

// Reset runs here too, so a new object always holds one rerun with RUNNAM.
TSmRerun::TSmRerun(const TSmSession* session) : m_session(session) { Reset(); }

void TSmRerun::SetUseReRuns(bool use)
{
    FUseReRuns = use;
    // Reset sets 2 back together with turning reruns off.
    FStartStopOptions = use ? 4 : 2;
}

void TSmRerun::SetSelectedType(std::string_view value)
{
    // Only the first CodeLength characters are kept; e.g. "SDX" is stored as "SD".
    FSelectedType = std::string(value.substr(0, TRerunVar::CodeLength));
}

// Without a session the name is "SMX", so Reset names the first rerun "SMX1".
std::string TSmRerun::SessionName() const { return m_session ? m_session->FileManager.SMXName() : "SMX"; }

void TSmRerun::Reset()
{
    FStartStopOptions = 2;
    FUseReRuns = false;
    RerunList.clear();
    TRerunVar runName;
    runName.SetDescription(RunNameVar);
    runName.SetVarType("C");
    // The first five characters of the session name plus "1": a name "BASELINE" gives "BASEL1", a
    // short one like "SMX" gives "SMX1".
    runName.SetValue(SessionName().substr(0, 5) + "1");
    RerunList.push_back({"1", {{RunNameVar, runName}}});
}

void TSmRerun::AddRerun()
{
    // An empty list gets the default single rerun rather than a copy of nothing.
    if (RerunList.empty()) {
        Reset();
        return;
    }
    TRerunEntry rerun;
    // The new rerun starts with every variable and value of the last one, so only RUNNAM differs;
    // in session "BASE" with two reruns the third is named "BASE3".
    CopyStringList(RerunList.back().Vars, rerun.Vars);
    // Not shortened: a long session name makes a name that validation refuses until edited.
    const std::string name = SessionName() + std::to_string(RerunList.size() + 1);
    // RUNNAM is found by its description, not assumed to sit at index 0.
    for (TRerunVarEntry& e : rerun.Vars)
        if (e.Var.Description() == RunNameVar) {
            e.Var.SetValue(name);
            break;
        }
    RerunList.push_back(std::move(rerun));
}

void TSmRerun::RemoveRerun(int ARerun)
{
    if (ARerun < 0) return;
    // This guard comes before the upper bound check, so with one rerun left nothing is removed
    // whatever the index.
    if (RerunList.size() <= 1) {
        ShowInfo("It is not allowed to remove the last rerun.");
        return;
    }
    if (ARerun >= static_cast<int>(RerunList.size())) return;
    const TRerunEntry& rerun = RerunList[static_cast<std::size_t>(ARerun)];
    // The first variable is RUNNAM when the list was built by Reset and AddRerun, so the prompt
    // shows the run's name.
    const std::string name = rerun.Vars.empty() ? std::string() : rerun.Vars.front().Var.Value();
    if (ConfirmOkCancel("Are you sure you want to delete rerun: " + name)) RerunList.erase(RerunList.begin() + ARerun);
}

void TSmRerun::RemoveRerunVar(int AVar)
{
    // Index 0 is refused before any other check, even when there are no reruns.
    if (AVar == 0) {
        ShowInfo("It is not allowed to remove the variable RUNNAM.");
        return;
    }
    if (RerunList.empty()) return;
    // The index is checked against the first rerun; the loop below skips reruns whose list is
    // shorter, as AddRerunVar can make lists differ in length.
    const TRerunVarList& first = RerunList.front().Vars;
    if (AVar < 0 || AVar >= static_cast<int>(first.size())) return;
    if (!ConfirmOkCancel("Are you sure you want to delete variable: " +
                         first[static_cast<std::size_t>(AVar)].Var.Description()))
        return;
    for (TRerunEntry& rerun : RerunList)
        if (AVar < static_cast<int>(rerun.Vars.size())) rerun.Vars.erase(rerun.Vars.begin() + AVar);
}

bool TSmRerun::AddRerunVar(int RunNo, std::string_view VarString)
{
    try {
        // Only the first '=' splits, so the value may itself contain '='; e.g. "INYEAR=5" gives
        // variable INYEAR with value "5".
        const std::size_t eq = VarString.find('=');
        if (eq == std::string_view::npos) return false;
        if (RunNo < 0 || RunNo >= static_cast<int>(RerunList.size())) return false;
        TRerunVar var;
        GetVarInfo(VarString.substr(0, eq), var);
        std::string value(VarString.substr(eq + 1));
        StripQuotesInPlace(value);
        var.SetValue(value);
        // The key is the description as SetDescription stored it, at most NameLength characters;
        // push_back comes last, so any earlier throw leaves the rerun unchanged and the catch
        // turns it into false.
        RerunList[static_cast<std::size_t>(RunNo)].Vars.push_back({var.Description(), var});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TSmRerun::GetVarInfo(std::string_view VDesc, TRerunVar& aVar)
{
    aVar.SetDescription(VDesc);
    // The table lookup ignores case; an unknown name becomes a character variable ("C") with no
    // file group and bounds 0. The value of aVar is left as it is.
    if (const TRerunVar* entry = VariableTable.Find(VDesc)) {
        aVar.SetMeaning(entry->Meaning());
        aVar.SetVarType(entry->VarType());
        aVar.SetFileType(entry->FileType());
        aVar.SetMin(entry->Min());
        aVar.SetMax(entry->Max());
    } else {
        aVar.SetMeaning("");
        aVar.SetVarType("C");
        aVar.SetFileType("");
        aVar.SetMin(0);
        aVar.SetMax(0);
    }
}

void TSmRerun::StringToStringList(const TRerunVarList& VarStrings, TRerunVarList& VarStringlist) const
{
    // The output is cleared first; GetDefaultVarValue throws when a file is missing, and the
    // entries made before that stay in the output.
    VarStringlist.clear();
    for (const TRerunVarEntry& e : VarStrings) {
        TRerunVar var = e.Var.GetCopy();
        var.SetDescription(e.Key);
        var.SetValue(GetDefaultVarValue(var.Description(), var.VarType(), var.FileType()));
        VarStringlist.push_back({var.Description(), var});
    }
}

void TSmRerun::AddRerunVarList(const TRerunVarList& VarList)
{
    // Every default is read before any rerun changes, so a failure leaves the reruns alone.
    TRerunVarList added;
    StringToStringList(VarList, added);
    // Each rerun gets the same defaults, in the same order, at the end of its list.
    for (TRerunEntry& rerun : RerunList)
        rerun.Vars.insert(rerun.Vars.end(), added.begin(), added.end());
}

void TSmRerun::CopyStringList(const TRerunVarList& slSrc, TRerunVarList& slDest)
{
    // Cleared first, so slDest ends up mirroring slSrc entry for entry.
    slDest.clear();
    for (const TRerunVarEntry& e : slSrc)
        slDest.push_back({e.Key, e.Var.GetCopy()});
}

std::string TSmRerun::GetFileNameType(std::string_view FileType) const
{
    // Without a session there is no file group, so the file name is empty.
    return m_session ? m_session->GetFileNameType(FileType) : std::string();
}

std::string TSmRerun::GetDefaultVarValue(std::string_view VarName, std::string_view VarType,
                                         std::string_view FileType) const
{
    return ReadDefaultValue(GetFileNameType(FileType), VarName, VarType);
}

std::string TSmRerun::ReadDefaultValue(const std::string& fileName, std::string_view VarName, std::string_view VarType)
{
    // A missing file throws before any reading starts.
    if (!dx::FileExists(fileName)) throw ESmError(Format("'%s' not found!", fileName.c_str()));
    TDxTextFile file(fileName);
    return ReadVarValue(file, VarType, VarName);
}

bool TSmRerun::FindVar(TDxTextFile& aFile, std::string_view VarName, int& No)
{
    // Reads forward from the file's current position; on success the file stays on the found line
    // and No is its 1-based word index; at the end of the file No is unchanged. The name must
    // match exactly, case included.
    while (aFile.NextLine()) {
        const TDxLine& line = aFile.Line();
        for (int i = 1; i <= line.NoOfWords(); ++i) {
            const std::string_view w = line.WordView(WordNo(i));
            // The rest of the line is a comment; a name in it is not the variable.
            if (!w.empty() && (w.front() == '*' || w.front() == '!')) break;
            if (w == VarName) {
                No = i;
                return true;
            }
        }
    }
    return false;
}

std::string TSmRerun::ReadVarValue(TDxTextFile& aFile, std::string_view VarType, std::string_view VarName)
{
    int no = 0;
    // A name not in the file gives an empty value.
    if (!FindVar(aFile, VarName, no)) return {};
    if (!VarType.empty() && VarType.front() == 'S') return ReadSetVarValue(aFile, VarName, no);
    const TDxLine& line = aFile.Line();
    const std::string_view w = WordAt(line, no + 1);
    // Normally the word after the name is "=" alone; "=20" carries the value itself.
    if (w.size() < 2) return StripQuotes(TrimBlanks(WordAt(line, no + 2)));
    return StripQuotes(TrimBlanks(w).substr(1));
}

std::string TSmRerun::ReadSetVarValue(TDxTextFile& aFile, std::string_view VarName, int Start)
{
    (void)VarName;
    // These settings stay on aFile after the call and govern the lines read from here on; the
    // current line was split under the earlier ones.
    aFile.SetCommentChar("!");
    aFile.SetWordSep(",");

    const TDxLine& current = aFile.Line();
    // Takes the text after the name and the word that follows it; e.g. line "TAB = 1,2" with Start
    // 1 gives "1,2", split below into "1" and "2".
    const std::string_view rest = Start + 2 >= 1 && Start + 2 <= current.NoOfWords()
                                      ? current.WordsFromView(WordNo(Start + 2))
                                      : std::string_view();
    TDxLine pieces;
    pieces.SetWordSep(",");
    pieces.SetStr(rest);
    // A table whose first piece is not a number reads as empty.
    if (pieces.NoOfWords() == 0 || !IsNumber(pieces.WordView(1))) return {};

    // A word that is not a number ends its line, not the table.
    std::string result;
    AppendNumbers(pieces, 1, result);
    while (aFile.NextLine()) {
        const TDxLine& line = aFile.Line();
        // The first line with no words or a non-number first word ends the table and is consumed;
        // e.g. "TAB = 1,2" followed by "3,4" and then a name line gives "1,2,3,4".
        if (line.NoOfWords() == 0 || !IsNumber(line.WordView(1))) break;
        AppendNumbers(line, 1, result);
    }
    return result;
}

std::string TSmRerun::GetVarType(int aVar) const
{
    // A single blank rather than an empty string for no reruns or an index out of range.
    if (RerunList.empty()) return " ";
    const TRerunVarList& first = RerunList.front().Vars;
    if (aVar < 0 || aVar >= static_cast<int>(first.size())) return " ";
    return first[static_cast<std::size_t>(aVar)].Var.VarType();
}

TRerunVar* TSmRerun::GetSelectedVar(int aRun, int aVar)
{
    // aRun counts from 1, aVar from 0. The returned pointer points into RerunList and is
    // invalidated by adding or removing reruns or variables.
    const int run = aRun - 1;
    if (run < 0 || run >= static_cast<int>(RerunList.size())) return nullptr;
    TRerunVarList& vars = RerunList[static_cast<std::size_t>(run)].Vars;
    if (aVar < 0 || aVar >= static_cast<int>(vars.size())) return nullptr;
    return &vars[static_cast<std::size_t>(aVar)].Var;
}

int TSmRerun::GetNrOfSimulationYears() const
{
    auto find = [](const TRerunVarList& vars, std::string_view name) {
        return std::find_if(vars.begin(), vars.end(),
                            [&](const TRerunVarEntry& e) { return dx::SameText(e.Key, name); });
    };
    auto maxOf = [&](std::string_view name) {
        // 1 when reruns are off, there are none, or the first rerun lacks the variable; a
        // non-numeric value counts as 0, so the result is never below 1.
        if (!FUseReRuns || RerunList.empty()) return 1;
        const TRerunVarList& first = RerunList.front().Vars;
        if (find(first, name) == first.end()) return 1;
        int m = 1;
        for (const TRerunEntry& rerun : RerunList) {
            const auto it = find(rerun.Vars, name);
            if (it != rerun.Vars.end()) m = std::max(m, StrToIntOrZero(it->Var.Value()));
        }
        return m;
    };
    // E.g. reruns with INYEAR 3 and 5 and no INYRG give max(5, 1) = 5.
    return std::max(maxOf("INYEAR"), maxOf("INYRG"));
}
