#pragma once
// The model's "NAME = value" data files (crop, soil, timer, site): tables as comma lists that
// continue on lines starting with a number, "!" comments, "*" comment lines.
#include <string>
#include <string_view>
#include <vector>

struct TDataEntry {
    std::string Name;
    std::string Text;              // the value without enclosing quotes
    std::vector<double> Numbers;   // every comma-separated number; empty when Text is not numeric
    bool Numeric = false;
    int Line = 0;                  // where the name stands, 0 when set by a rerun
    bool FromRerun = false;
};

class TDataFile {
public:
    TDataFile() = default;
    // Throws EModelError when the file is missing or a line cannot be read.
    static TDataFile Load(const std::string& fileName, const std::string& kind);
    static TDataFile Parse(std::string_view text, const std::string& fileName, const std::string& kind);

    const std::string& FileName() const { return m_fileName; }
    const std::string& Kind() const { return m_kind; }
    const TDataEntry* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // Each getter throws EModelError naming the file, line and variable when the value is
    // missing, of the wrong kind or outside [min, max].
    double Real(std::string_view name, double min, double max) const;
    int Int(std::string_view name, int min, int max) const;
    std::string Text(std::string_view name) const;
    std::string TextOr(std::string_view name, const std::string& def) const;
    // A table x1, y1, x2, y2, ... with x ascending and every y within [min, max].
    std::vector<double> Table(std::string_view name, double min, double max) const;

    // Replaces (or adds) a value, as a rerun does.
    void Set(std::string_view name, std::string_view value);

    [[noreturn]] void Fail(const TDataEntry* e, std::string_view name, const std::string& what) const;

private:
    const TDataEntry& Need(std::string_view name) const;

    std::string m_fileName;
    std::string m_kind;
    std::vector<TDataEntry> m_entries;
};

// The whole text of one of the model's input files. Throws EModelError "<kind> file not found"
// (with hint below it), or naming the file when it is not a regular file or cannot be read.
std::string ReadInputFile(const std::string& fileName, const std::string& kind, const std::string& hint);

// Parses a value into numbers; false when a piece is not a number.
bool ParseNumberList(std::string_view text, std::vector<double>& out);
// One pair of enclosing single or double quotes removed, blanks trimmed.
std::string UnquoteValue(std::string_view text);
