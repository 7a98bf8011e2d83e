#pragma once
// The catalogues of the crop, soil and weather station files found in the data directories,
// each entry with the description, weather format and years read from the file's header.
#include <string>
#include <string_view>
#include <vector>

class TSmFileManager;

struct TSmrMenuItem {
    std::string Description;
    std::string FileName;  // without directory; a merged weather station's ends in "."
    int Format = -1;
    int YearBegin = -1;
    int YearEnd = -1;
};

struct TSmCatalogueEntry {
    std::string Key;  // the description
    TSmrMenuItem Item;
};
using TSmCatalogue = std::vector<TSmCatalogueEntry>;

// The program-wide catalogues, built at start-up; FreeDataCatalogues empties them.
extern TSmCatalogue CropCatalogue;
extern TSmCatalogue SoilCatalogue;
extern TSmCatalogue StationCatalogue;

enum TDataKind : int { dkCrop = 0, dkSoil = 1, dkWeather = 2 };

// Lists the crop, soil, climate and weather directories of the file manager (of the current
// session when none is given) into the catalogues, with the busy cursor. A directory that
// cannot be listed raises ESmError; the catalogues filled before it keep their entries.
void BuildDataCatalogues();
// Files that cannot be read are left out; their names and why go to *unreadable when given.
void BuildDataCatalogues(const TSmFileManager& fileManager, std::vector<std::string>* unreadable = nullptr);
void FreeDataCatalogues();

// Appends the described files of one directory, in name order. Throws ESmError
// "Error finding data info from directory <dir>/" when the directory cannot be listed.
bool ReadDataDirectory(TSmCatalogue& List, const std::string& Dir, int Kind,
                       std::vector<std::string>* unreadable = nullptr);
// Reads the header of one file into Item; true when it has a description.
bool ReadDataFileInfo(const std::string& FullName, TSmrMenuItem& Item, int Kind);
int FindStation(std::string_view Description, int Format, const TSmCatalogue& List);
// Adds the stations of the weather directory to the catalogue: one entry per station
// (description and format), spanning the years of all its files.
void MergeStationLists(TSmCatalogue& WeatherList, TSmCatalogue& Catalogue);

// The header values of one data file, found in one pass over its lines that ends as soon as
// every key the kind needs is known. A value is the rest of the first line whose text
// before its first "=" is exactly the key, trimmed of blanks and control characters.
class TDataFileHeader {
public:
    // Reads the header of a file; false when it is not a readable regular file (Problem says why).
    bool Read(const std::string& fullName, int kind);
    const std::string& Problem() const { return m_problem; }
    // Reads the header from text in memory.
    void Parse(std::string_view text, int kind);
    // The value of key, empty when the file has no such line.
    std::string ReadHeaderValue(std::string_view key) const;

private:
    struct TKey {
        const char* key;
        std::string value;
        bool found = false;
    };
    void Start(int kind);
    // Takes one line; true when every key that the kind needs has been found.
    bool Take(std::string_view line);
    bool Complete() const;
    // Whether a line that begins like this one may still give a value.
    bool Wanted(std::string_view line) const;

    int m_kind = dkCrop;
    std::vector<TKey> m_keys;
    std::string m_problem;
};
