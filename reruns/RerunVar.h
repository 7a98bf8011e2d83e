#pragma once
// One model variable that a rerun may vary: its name, bounds, kind of value and the file
// that holds its default, together with the value it has in one rerun.
#include <string>
#include <string_view>
#include <vector>

class TRerunVar {
public:
    static constexpr std::size_t NameLength = 6;
    static constexpr std::size_t CodeLength = 2;

    TRerunVar() = default;

    // The model's spelling of the name; longer text is cut to NameLength characters.
    const std::string& Description() const { return FDescription; }
    void SetDescription(std::string_view value);
    const std::string& Meaning() const { return FMeaning; }
    void SetMeaning(std::string_view value) { FMeaning = value; }
    // Type code: C, I, R, or S followed by the x range code of a table (D, P, T).
    const std::string& VarType() const { return FVarType; }
    void SetVarType(std::string_view value);
    // File group: CF, SF, TD or SD.
    const std::string& FileType() const { return FFileType; }
    void SetFileType(std::string_view value);
    const std::string& Value() const { return FValue; }
    void SetValue(std::string_view value) { FValue = value; }
    double Max() const { return FMax; }
    void SetMax(double value) { FMax = value; }
    double Min() const { return FMin; }
    void SetMin(double value) { FMin = value; }

    bool IsEmpty() const { return FValue.empty(); }
    bool Valid() const;
    bool ValidSet() const;
    // Normalises the value before it goes into the rerun file. Throws std::invalid_argument
    // when an integer value does not convert.
    void FormatValue();
    // The value as the rerun file shows it; empty for tables, which the writer lays out itself.
    std::string GetFormatValue() const;
    TRerunVar GetCopy() const { return *this; }

private:
    std::string FDescription;
    std::string FMeaning;
    std::string FVarType;
    std::string FFileType;
    std::string FValue;
    double FMax = 0;
    double FMin = 0;
};

// A variable under its key (its stored name), as the variable table and the reruns keep them.
struct TRerunVarEntry {
    std::string Key;
    TRerunVar Var;
};
using TRerunVarList = std::vector<TRerunVarEntry>;
