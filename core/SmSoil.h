#pragma once
// The soil of a session: its data file.
#include <string>

class IDxListControl;
class TSmFileManager;

class TSmSoil {
public:
    // fileManager gives the soil directory; nullptr makes it the current directory.
    explicit TSmSoil(const TSmFileManager* fileManager = nullptr);
    void Reset();

    const std::string& SoilDescription() const { return FSoilDescription; }
    void SetSoilDescription(const std::string& v) { FSoilDescription = v; }
    const std::string& SoilFile() const { return FSoilFile; }
    void SetSoilFile(const std::string& v) { FSoilFile = v; }

    // The soil directory and the soil file.
    std::string GetSelectedSoilFileName() const;

    // Fills the list with the soil catalogue and selects the session's soil.
    void FetchSoilData(IDxListControl& ListBox) const;
    // Takes the soil selected in the list; clears the soil when that fails.
    void SetSoilFile(const IDxListControl& ListBox);
    // The file name of a soil catalogue entry; empty for an index that is not one.
    static std::string SoilFileFromListbox(int Index);

private:
    const TSmFileManager* m_fileManager;
    std::string FSoilDescription;
    std::string FSoilFile;
};
