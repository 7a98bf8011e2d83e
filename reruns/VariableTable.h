#pragma once
// The table of the variables that reruns may vary, read from "SMX_VAR.csv".
#include <string>
#include <string_view>

#include "reruns/RerunVar.h"

class TVariableTable {
public:
    int Count() const { return static_cast<int>(m_entries.size()); }
    const std::string& Key(int i) const { return m_entries.at(static_cast<std::size_t>(i)).Key; }
    const TRerunVar& Var(int i) const { return m_entries.at(static_cast<std::size_t>(i)).Var; }
    const TRerunVarList& Entries() const { return m_entries; }
    // Index of the first entry whose name equals name without regard to case; -1 if none.
    int IndexOf(std::string_view name) const;
    const TRerunVar* Find(std::string_view name) const;

    void Add(const TRerunVar& var) { m_entries.push_back({var.Description(), var}); }
    void Clear() { m_entries.clear(); }

    // Appends the variables of the table's text (header line first). A malformed line stops
    // the reading with std::runtime_error "error in csv-file line <n>: <reason> "; the lines
    // before it stay loaded.
    void LoadFromText(std::string_view text);
    // Reads a whole file; a byte-order mark selects UTF-8 or UTF-16, which become UTF-8.
    // Throws std::system_error when the file cannot be read.
    void LoadFromFile(const std::string& fileName);

private:
    TRerunVarList m_entries;
};

// The program-wide table. Empty until LoadVariableTable; tests clear it with FreeVariableTable.
extern TVariableTable VariableTable;

inline constexpr const char* VariableTableFileName = "SMX_VAR.csv";

// Reads "SMX_VAR.csv" from the current directory (or the given file) into a fresh
// VariableTable; true when done. Failures propagate; the cursor is normal afterwards.
bool LoadVariableTable();
bool LoadVariableTable(const std::string& fileName);
void FreeVariableTable();

// The bounds of the first entry named name. GetVarMin tells the user "not found: <name>"
// when there is none; both give 0 then.
double GetVarMin(std::string_view name);
double GetVarMax(std::string_view name);

// A bound as a whole number: nearest, halves to even, limited to the range of int.
int RoundBound(double value);

// The bytes of a text file as 8-bit text: a UTF-8 byte-order mark is dropped and UTF-16
// (either byte order, marked) becomes UTF-8; anything else is kept as it is.
std::string DecodeTextBytes(std::string_view bytes);
