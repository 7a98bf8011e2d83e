#pragma once
// Reader of the model's detailed output file: every run's header, day table and totals, the
// water-limited descriptions and water balances, and the nutrient summaries, all kept as text.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "output/Nutrients.h"
#include "output/OutputHeader.h"
#include "output/OutputList.h"
#include "output/RunTables.h"
#include "output/WaterBalance.h"

class TDxTextFile;

// Everything read from one detailed output file.
class TRunOutput {
public:
    void Reset();

    // The steps of reading a file; each works from the file's current line.
    void GetPresentItems(TDxTextFile& OutFile);
    void ReadPotentialOutput(TDxTextFile& OutFile, THeader aHeader);
    void ReadWaterLimitedOutput(TDxTextFile& OutFile, THeader aHeader);
    void ReadBalance(TDxTextFile& OutFile, const THeader& aHeader);
    // The balance of a run whose own table showed its layout (hasGw), whatever the file's flag.
    void ReadBalance(TDxTextFile& OutFile, const THeader& aHeader, bool hasGw);
    void ReadNutrients(TDxTextFile& OutFile);
    // Files from this size on have the presence passes that cross the whole file read on a
    // second thread while the runs are read (tests lower it to try that path on small files).
    static std::uint64_t ScanBesideFromBytes;

    // Rewinds the file; when the presence scan found nutrient blocks, to just before the
    // first of them, so that ReadNutrients need not pass over the runs once more.
    void RewindToNutrients(TDxTextFile& OutFile) const;

    // These describe the whole file, not single runs.
    bool HasGroundwater = false;
    bool HasWaterLimited = false;
    bool HasWaterBalance = false;
    bool HasRootZone = false;
    bool HasNutrients = false;

    TObjectList<TPotentialOutput> PotentialList;  // key: Header.RunName
    TObjectList<TWaterLimitedOutput> WaterList;   // key: Header.RunName
    TObjectList<TWaterBalance> BalanceList;       // key: RunName
    TObjectList<TNutrients> NutrientsList;        // key: run name

    // The name of a run whose header leads to no table (cut short or damaged): reading stopped
    // there, so it and the runs after it are missing. Empty when every header was read.
    std::string StoppedAtRun;

private:
    friend class TDetailedOutput;
    // What the search for capillary rise after the first root zone and the nutrient pass find.
    struct TFarItems {
        bool Groundwater = false;
        bool Nutrients = false;
        std::uint64_t NutrientsAt = 0;
    };
    // Passes 1 and 2 and the root-zone search of pass 3: each stops at its first find.
    void GetNearItems(TDxTextFile& OutFile);
    static TFarItems ScanFarItems(TDxTextFile& OutFile, bool rootZone);
    void SetFarItems(const TFarItems& found);
    // HasGroundwater, once a scan still running beside the read has ended.
    bool FileHasGroundwater();

    std::function<void()> m_settleFar;  // set while that scan runs
    // Tables of one level are about equally long: the last one's rows and characters save
    // regrowing the next.
    std::pair<std::size_t, std::size_t> m_potentialDays;
    std::pair<std::size_t, std::size_t> m_waterDays;
    std::uint64_t m_nutrientsAt = 0;  // where the first nutrient block begins, when HasNutrients
};

// Reading stopped because the progress callback asked for it.
class EReadCancelled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDetailedOutput {
public:
    explicit TDetailedOutput(std::string OutputFile = {}) : FileName(std::move(OutputFile)) {}

    // Replaces Data with the contents of the file and remembers its name; true. Raises
    // ESmError "Error reading outputfile: <name>" when the file cannot be opened, and Data
    // then still holds what it held.
    bool ReadOutputFile(const std::string& aFileName);
    void Clear() { Data.Reset(); }

    // Told after each run the bytes read and the file's size, for a window that reads on a
    // second thread; false stops the reading with EReadCancelled (Data keeps what was read).
    std::function<bool(std::uint64_t done, std::uint64_t total)> Progress;

    std::string FileName;
    TRunOutput Data;
};
