#pragma once
// The header block of one run in the detailed output file.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textio/Str16.h"

class TDxTextFile;

class THeader {
public:
    // ReadHeader results.
    enum : int { NoRun = 0, PotentialRun = 1, WaterLimitedRun = 2 };

    THeader() = default;  // every field empty, as after Reset

    void Reset();
    // Reads the next header block from the line after the current one. After it the current
    // line is the production level line.
    int ReadHeader(TDxTextFile& OutFile);

    using TField = Str16 THeader::*;
    // A value as the file wrote it: whole, where the field holds only its first 16 characters.
    std::string_view Whole(TField field) const;
    // field := text, and the text whole beside it when the field cuts it.
    void Set(TField field, std::string_view text);

    Str16 RunName;
    Str16 RunYear;
    Str16 RainYear;
    std::string WeatherName;
    std::string WeatherFile;
    std::string RainName;
    std::string RainFile;
    std::string CropName;
    std::string CropFile;
    std::string SoilName;
    std::string SoilFile;
    std::string Start;
    std::string SowingDate;
    std::string EmergenceDate;
    std::string StartDay;

private:
    // The values the fields hold cut, whole; most headers have none.
    std::vector<std::pair<TField, std::string>> m_long;
};
