/*
 * Parses INI text into a flat list of section, key and value entries kept in file order, and
 * answers lookups by scanning that list. Load reads the whole file and hands it to Parse.
 * ReadString and HasKey compare names with dx::SameText, so case is ignored. The first matching
 * entry wins, so a later duplicate of a key in the same section is never returned.
 */
#include "textio/IniFile.h"

#include "textio/Paths.h"
#include "textio/RegularFile.h"
#include "textio/StrUtils.h"

TDxIniFile TDxIniFile::Load(const std::string& fileName) { return Parse(dx::ReadRegularFile(fileName)); }

TDxIniFile TDxIniFile::Parse(std::string_view text)
{
    TDxIniFile ini;
    std::string section;
    while (!text.empty()) {
        // Lines end at CR or LF alone, so a CR LF pair yields an empty line between them, which
        // the emptiness check below drops.
        const auto nl = text.find_first_of("\r\n");
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        const std::string line = TrimBlanks(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const auto close = line.find(']');
            // The name runs from after "[" to the first "]", or to the line's end when there is
            // none: "[ Main ]" gives "Main". Entries before any header get the empty section name.
            section = TrimBlanks(std::string_view(line).substr(1, close == std::string::npos ? std::string::npos : close - 1));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;  // garbage lines are ignored
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c".
        std::string value = TrimBlanks(std::string_view(line).substr(eq + 1));
        // A value in quotes loses them, as the usual INI readers do.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        ini.m_entries.push_back({section, TrimBlanks(std::string_view(line).substr(0, eq)), std::move(value)});
    }
    return ini;
}

std::string TDxIniFile::ReadString(std::string_view section, std::string_view key, const std::string& def) const
{
    for (const auto& e : m_entries)
        if (dx::SameText(e.section, section) && dx::SameText(e.key, key)) return e.value;
    return def;
}

bool TDxIniFile::HasKey(std::string_view section, std::string_view key) const
{
    for (const auto& e : m_entries)
        if (dx::SameText(e.section, section) && dx::SameText(e.key, key)) return true;
    return false;
}
