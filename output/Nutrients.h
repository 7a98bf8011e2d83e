#pragma once
// The nutrient summary of one run: base supplies, recoveries and the crop production lines,
// three values each (potential, nutrient-limited, water-limited).
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "textio/Str16.h"

class TDxLine;
class TDxTextFile;

class TNutrients {
public:
    using TTriple = std::array<Str16, 4>;  // [1..3]; [0] unused

    void Clear();  // RunName stays
    void ReadNutrientsData(TDxTextFile& OutFile);

    using TField = TTriple TNutrients::*;
    // Value k (1..3) as the file wrote it: whole, where the field holds only its first 16 characters.
    std::string_view Whole(TField field, int k) const;

    Str16 RunName;
    std::string LongRunName;  // the run name whole when RunName holds it cut; empty otherwise
    TTriple bas;
    TTriple rec;
    TTriple Leaves;
    TTriple Stems;
    TTriple StorageOrgan;
    TTriple Ratio;
    TTriple HarvestIndex;
    TTriple FertilizerN;
    TTriple FertilizerP;
    TTriple FertilizerK;

private:
    void ReadBlock(TDxTextFile& OutFile);
    // Value k of field := word first + step * (k - 1) of the line, and the word whole beside it
    // when the field cuts it.
    void Take(TField field, const TDxLine& line, int first, int step);

    // The values the fields hold cut, whole; most summaries have none.
    std::vector<std::tuple<TField, int, std::string>> m_long;
};
