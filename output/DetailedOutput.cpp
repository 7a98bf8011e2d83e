#include "output/DetailedOutput.h"

#include <memory>
#include <system_error>
#include <unordered_set>

#include "output/TableColumns.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/DxTextFile.h"
#include "textio/Paths.h"

void TRunOutput::Reset()
{
    PotentialList.clear();
    WaterList.clear();
    BalanceList.clear();
    NutrientsList.clear();
    StoppedAtRun.clear();
    HasGroundwater = HasWaterLimited = HasWaterBalance = HasRootZone = HasNutrients = false;
    m_daysHint = m_daysBytesHint = 0;
    m_nutrientsAt = 0;
}

namespace {
// SkipUntil for the presence passes, which may cross the whole file (a word that no line has):
// whole buffers are searched for the first word instead of reading line by line.
bool SkipFar(TDxTextFile& f, const std::vector<std::string>& list)
{
    while (f.SeekLineStartingWith(list.front())) {
        f.NextLine();
        if (f.Line().Match(list)) return true;
    }
    return false;
}
}  // namespace

void TRunOutput::GetPresentItems(TDxTextFile& OutFile)
{
    static const std::vector<std::string> water{"WATER"};
    static const std::vector<std::string> whole{"WATER", "BALANCE", "WHOLE"};
    static const std::vector<std::string> root{"WATER", "BALANCE", "ROOT", "ZONE"};
    static const std::vector<std::string> capillary{"capillary", "rise"};
    static const std::vector<std::string> nutrients{"SUMMARY", "CROP", "PRODUCTION", "AND", "NUTRIENT"};
    TBusyCursor busy;
    HasGroundwater = HasWaterBalance = HasRootZone = false;

    OutFile.ResetFile();
    HasWaterLimited = SkipFar(OutFile, water);
    if (HasWaterLimited) {
        HasWaterBalance = SkipFar(OutFile, whole);
        if (HasWaterBalance) {
            OutFile.NextLine();
            HasGroundwater = OutFile.Line().MatchNo("within", 2);
        }
    }
    // Passes 3 and 4 both start at the beginning and may have to cross the whole file (a file
    // without groundwater has no "capillary rise" line): they share one scan. Each looks only
    // at lines its own pass would have read, so the flags are those of two passes.
    OutFile.ResetFile();
    HasNutrients = false;
    m_nutrientsAt = 0;
    bool rootSought = HasWaterLimited, capillarySought = false;
    for (;;) {
        std::vector<std::string_view> words;
        if (rootSought) words.push_back(root.front());
        if (capillarySought) words.push_back(capillary.front());
        if (!HasNutrients) words.push_back(nutrients.front());
        std::size_t which = 0;
        if (words.empty() || !OutFile.SeekLineStartingWithAny(words, which)) break;
        const std::string_view word = words[which];
        OutFile.NextLine();
        const TDxLine& line = OutFile.Line();
        // A line may begin with a word that two searches share; each search tests it.
        if (rootSought && word == root.front() && line.Match(root)) {
            HasRootZone = true;
            rootSought = false;
            capillarySought = true;
            continue;  // capillary rise is looked for after this line
        }
        if (capillarySought && word == capillary.front() && line.Match(capillary)) {
            HasGroundwater = true;
            capillarySought = false;
        }
        if (!HasNutrients && word == nutrients.front() && line.Match(nutrients)) {
            HasNutrients = true;
            m_nutrientsAt = OutFile.LineStart();
        }
    }
    // Pass 3 decides groundwater when it finds a root zone, whatever pass 2 found.
    if (HasRootZone && capillarySought) HasGroundwater = false;
}

void TRunOutput::RewindToNutrients(TDxTextFile& OutFile) const
{
    OutFile.ResetFile();
    if (HasNutrients) OutFile.SeekLine(m_nutrientsAt);
}

void TRunOutput::ReadPotentialOutput(TDxTextFile& OutFile, THeader aHeader)
{
    TListEntry<TPotentialOutput>& e = PotentialList.emplace_back();
    e.Key = aHeader.RunName.str();
    e.Object.Header = std::move(aHeader);
    e.Object.Days.reserve(m_daysHint + m_daysHint / 16, m_daysBytesHint + m_daysBytesHint / 16);
    e.Object.ReadDaysSummary(OutFile);
    m_daysHint = e.Object.Days.size();
    m_daysBytesHint = e.Object.Days.TextSize();
}

void TRunOutput::ReadWaterLimitedOutput(TDxTextFile& OutFile, THeader aHeader)
{
    TListEntry<TWaterLimitedOutput>& e = WaterList.emplace_back();
    e.Key = aHeader.RunName.str();
    e.Object.Header = std::move(aHeader);
    e.Object.ReadInfo(OutFile);
    e.Object.ReadColumnNames(OutFile, WaterList.size() > 1 ? WaterList[WaterList.size() - 2].Object.ColumnNames : nullptr);
    e.Object.Days.reserve(m_daysHint + m_daysHint / 16, m_daysBytesHint + m_daysBytesHint / 16);
    e.Object.ReadDaysSummary(OutFile);
    m_daysHint = e.Object.Days.size();
    m_daysBytesHint = e.Object.Days.TextSize();
    if (HasWaterBalance || HasRootZone)
        ReadBalance(OutFile, e.Object.Header, RunHasGroundwater(e.Object, HasGroundwater));
}

void TRunOutput::ReadBalance(TDxTextFile& OutFile, const THeader& aHeader)
{
    ReadBalance(OutFile, aHeader, HasGroundwater);
}

void TRunOutput::ReadBalance(TDxTextFile& OutFile, const THeader& aHeader, bool hasGw)
{
    TWaterBalance balance;
    balance.ReadBalance(OutFile, hasGw, HasWaterBalance, HasRootZone);
    balance.Groundwater = hasGw;
    balance.RunName = aHeader.RunName;
    balance.RunYear = aHeader.RunYear;
    balance.RainYear = aHeader.RainYear;
    BalanceList.push_back({aHeader.RunName.str(), std::move(balance)});
}

void TRunOutput::ReadNutrients(TDxTextFile& OutFile)
{
    if (!HasNutrients) return;
    // The k-th nutrient block belongs to the k-th distinct potential run name (regardless of case).
    std::unordered_set<std::string> known;
    for (const auto& n : NutrientsList)
        known.insert(dx::UpperCase(n.Key));
    for (const auto& pot : PotentialList) {
        if (!known.insert(dx::UpperCase(pot.Key)).second) continue;
        TNutrients n;
        n.RunName = pot.Key;
        NutrientsList.push_back({pot.Key, std::move(n)});
    }
    for (auto& n : NutrientsList)
        n.Object.ReadNutrientsData(OutFile);
}

bool TDetailedOutput::ReadOutputFile(const std::string& aFileName)
{
    std::unique_ptr<TDxTextFile> file;
    try {
        file = std::make_unique<TDxTextFile>(aFileName);
    } catch (const EDxError&) {
        throw ESmError("Error reading outputfile: " + aFileName);
    } catch (const std::system_error&) {
        throw ESmError("Error reading outputfile: " + aFileName);
    }
    TDxTextFile& f = *file;
    Data.Reset();
    Data.GetPresentItems(f);

    f.ResetFile();
    for (;;) {
        THeader header;
        const int level = header.ReadHeader(f);
        if (level == THeader::PotentialRun)
            Data.ReadPotentialOutput(f, std::move(header));
        else if (level == THeader::WaterLimitedRun)
            Data.ReadWaterLimitedOutput(f, std::move(header));
        else {
            Data.StoppedAtRun = header.RunName.str();
            break;
        }
    }

    Data.RewindToNutrients(f);
    Data.ReadNutrients(f);
    FileName = aFileName;
    return true;
}
