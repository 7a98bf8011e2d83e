#pragma once
// A small INI reader: section and key names without regard to case, blanks around keys and
// values trimmed, ";" and "#" comment lines, a missing key gives its default.
#include <string>
#include <string_view>
#include <vector>

class TDxIniFile {
public:
    TDxIniFile() = default;
    // Reads a file; throws std::system_error when it cannot be read.
    static TDxIniFile Load(const std::string& fileName);
    static TDxIniFile Parse(std::string_view text);

    std::string ReadString(std::string_view section, std::string_view key, const std::string& def) const;
    bool HasKey(std::string_view section, std::string_view key) const;

private:
    struct TEntry {
        std::string section, key, value;
    };
    std::vector<TEntry> m_entries;
};
