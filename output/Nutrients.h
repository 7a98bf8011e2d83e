#pragma once
// The nutrient summary of one run: base supplies, recoveries and the crop production lines,
// three values each (potential, nutrient-limited, water-limited).
#include <array>
#include <string>

#include "textio/Str16.h"

class TDxTextFile;

class TNutrients {
public:
    using TTriple = std::array<Str16, 4>;  // [1..3]; [0] unused

    void Clear();  // RunName stays
    void ReadNutrientsData(TDxTextFile& OutFile);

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
};
