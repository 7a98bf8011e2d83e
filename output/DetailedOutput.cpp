#include "output/DetailedOutput.h"

#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "output/TableColumns.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/DxTextFile.h"
#include "textio/FileSet.h"
#include "textio/Paths.h"

void TRunOutput::Reset()
{
    PotentialList.clear();
    WaterList.clear();
    BalanceList.clear();
    NutrientsList.clear();
    StoppedAtRun.clear();
    HasGroundwater = HasWaterLimited = HasWaterBalance = HasRootZone = HasNutrients = false;
    m_potentialDays = m_waterDays = {};
    m_nutrientsAt = 0;
}

namespace {
const std::vector<std::string> water{"WATER"};
const std::vector<std::string> whole{"WATER", "BALANCE", "WHOLE"};
const std::vector<std::string> root{"WATER", "BALANCE", "ROOT", "ZONE"};
const std::vector<std::string> capillary{"capillary", "rise"};
const std::vector<std::string> nutrients{"SUMMARY", "CROP", "PRODUCTION", "AND", "NUTRIENT"};

// SkipUntil for the presence passes, which may cross the whole file (words that no line has):
// whole buffers are searched for the list's longest word instead of reading line by line.
bool SkipFar(TDxTextFile& f, const std::vector<std::string>& list)
{
    if (!f.SeekLineMatching(list)) return false;
    f.NextLine();
    return true;
}

// Room for a table about as long as the last one of its level, so that reading it need not regrow.
void ReserveDays(TRowTable& days, const std::pair<std::size_t, std::size_t>& last)
{
    days.reserve(last.first + last.first / 16, last.second + last.second / 16);
}

// Files from this size on have the passes that cross them read beside the runs.
constexpr std::uint64_t BesideFromBytes = 4u << 20;
}  // namespace

std::uint64_t TRunOutput::ScanBesideFromBytes = BesideFromBytes;

void TRunOutput::GetNearItems(TDxTextFile& OutFile)
{
    HasGroundwater = HasWaterBalance = HasRootZone = false;
    OutFile.ResetFile();
    HasWaterLimited = SkipFar(OutFile, water);
    if (!HasWaterLimited) return;
    HasWaterBalance = SkipFar(OutFile, whole);
    if (HasWaterBalance) {
        OutFile.NextLine();
        HasGroundwater = OutFile.Line().MatchNo("within", 2);
    }
    OutFile.ResetFile();
    HasRootZone = SkipFar(OutFile, root);
}

// The capillary rise search of pass 3 and all of pass 4 may have to cross the whole file (a
// file without groundwater has no "capillary rise" line): they share one scan from the start.
// Each looks only at the lines its own pass would have read, so the results are those of the
// passes one by one.
TRunOutput::TFarItems TRunOutput::ScanFarItems(TDxTextFile& OutFile, bool rootZone)
{
    TFarItems found;
    OutFile.ResetFile();
    bool rootSought = rootZone, capillarySought = false;
    for (;;) {
        std::vector<const std::vector<std::string>*> lists;
        if (rootSought) lists.push_back(&root);
        if (capillarySought) lists.push_back(&capillary);
        if (!found.Nutrients) lists.push_back(&nutrients);
        std::size_t which = 0;
        if (lists.empty() || !OutFile.SeekLineMatchingAny(lists, which)) break;
        const std::vector<std::string>* const list = lists[which];
        OutFile.NextLine();
        if (list == &root) {
            rootSought = false;
            capillarySought = true;  // looked for after this line
        } else if (list == &capillary) {
            found.Groundwater = true;
            capillarySought = false;
        } else {
            found.Nutrients = true;
            found.NutrientsAt = OutFile.LineStart();
        }
    }
    return found;
}

void TRunOutput::SetFarItems(const TFarItems& found)
{
    // Pass 3 decides groundwater when it finds a root zone, whatever pass 2 found.
    if (HasRootZone) HasGroundwater = found.Groundwater;
    HasNutrients = found.Nutrients;
    m_nutrientsAt = found.NutrientsAt;
}

void TRunOutput::GetPresentItems(TDxTextFile& OutFile)
{
    TBusyCursor busy;
    GetNearItems(OutFile);
    SetFarItems(ScanFarItems(OutFile, HasRootZone));
}

bool TRunOutput::FileHasGroundwater()
{
    if (m_settleFar) {
        const auto settle = std::move(m_settleFar);
        m_settleFar = nullptr;
        settle();
    }
    return HasGroundwater;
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
    ReserveDays(e.Object.Days, m_potentialDays);
    e.Object.ReadDaysSummary(OutFile);
    m_potentialDays = {e.Object.Days.size(), e.Object.Days.TextSize()};
}

void TRunOutput::ReadWaterLimitedOutput(TDxTextFile& OutFile, THeader aHeader)
{
    TListEntry<TWaterLimitedOutput>& e = WaterList.emplace_back();
    e.Key = aHeader.RunName.str();
    e.Object.Header = std::move(aHeader);
    e.Object.ReadInfo(OutFile);
    e.Object.ReadColumnNames(OutFile, WaterList.size() > 1 ? WaterList[WaterList.size() - 2].Object.ColumnNames : nullptr);
    ReserveDays(e.Object.Days, m_waterDays);
    e.Object.ReadDaysSummary(OutFile);
    m_waterDays = {e.Object.Days.size(), e.Object.Days.TextSize()};
    if (HasWaterBalance || HasRootZone) {
        // The file's flag is needed only when the run's own column names do not decide.
        const std::optional<bool> byNames = GroundwaterByNames(e.Object);
        ReadBalance(OutFile, e.Object.Header, byNames ? *byNames : FileHasGroundwater());
    }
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
    balance.Set(&TWaterBalance::RunName, aHeader.Whole(&THeader::RunName));
    balance.Set(&TWaterBalance::RunYear, aHeader.Whole(&THeader::RunYear));
    balance.Set(&TWaterBalance::RainYear, aHeader.Whole(&THeader::RainYear));
    BalanceList.push_back({aHeader.RunName.str(), std::move(balance)});
}

void TRunOutput::ReadNutrients(TDxTextFile& OutFile)
{
    if (!HasNutrients) return;
    // The k-th nutrient block belongs to the k-th distinct potential run name (regardless of case),
    // told apart by the whole name: names alike in their first 16 characters are other runs.
    std::unordered_set<std::string> known;
    for (const auto& n : NutrientsList)
        known.insert(dx::UpperCase(n.Object.LongRunName.empty() ? n.Key : n.Object.LongRunName));
    for (const auto& pot : PotentialList) {
        const std::string_view name = pot.Object.Header.Whole(&THeader::RunName);
        if (!known.insert(dx::UpperCase(name)).second) continue;
        TNutrients n;
        n.RunName = pot.Key;
        if (name.size() > Str16::Capacity) n.LongRunName = name;
        NutrientsList.push_back({pot.Key, std::move(n)});
    }
    for (auto& n : NutrientsList)
        n.Object.ReadNutrientsData(OutFile);
}

bool TDetailedOutput::ReadOutputFile(const std::string& aFileName)
{
    // A set that a killed run or merge left half replaced is not taken for a whole one.
    if (const std::string incomplete = dx::IncompleteOutputSetMessage(aFileName); !incomplete.empty())
        throw ESmError(incomplete);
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
    TBusyCursor busy;
    Data.GetNearItems(f);
    // The scan that may cross the whole file runs beside the runs on a second reader of the
    // same file; a small file, or one replaced since it was opened, is scanned first.
    std::unique_ptr<TDxTextFile> second;
    if (f.Size() >= TRunOutput::ScanBesideFromBytes) {
        try {
            second = std::make_unique<TDxTextFile>(aFileName);
            if (!second->SameFileAs(f)) second.reset();
        } catch (const std::exception&) {
            second.reset();
        }
    }
    std::future<TRunOutput::TFarItems> far;
    if (second) {
        try {
            far = std::async(std::launch::async, [&second, rootZone = Data.HasRootZone] {
                return TRunOutput::ScanFarItems(*second, rootZone);
            });
        } catch (const std::system_error&) {  // no thread to be had: the scan comes first
        }
    }
    if (far.valid())
        Data.m_settleFar = [&] { Data.SetFarItems(far.get()); };
    else
        Data.SetFarItems(TRunOutput::ScanFarItems(f, Data.HasRootZone));
    // Settled however reading ends, so that no scan outlives the file it reads.
    struct TSettle {
        TRunOutput& data;
        ~TSettle()
        {
            try {
                data.FileHasGroundwater();
            } catch (...) {  // a failing run read already reports; the scan's failure adds nothing
            }
        }
    } settle{Data};

    f.ResetFile();
    const std::uint64_t size = Progress ? f.Size() : 0;
    for (;;) {
        if (Progress && !Progress(f.LineStart(), size)) throw EReadCancelled("Reading cancelled: " + aFileName);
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

    Data.FileHasGroundwater();
    Data.RewindToNutrients(f);
    Data.ReadNutrients(f);
    FileName = aFileName;
    return true;
}
