#pragma once
// The crop of a session: its data file and the crop timer (start and end rules and days).
#include <string>

class IDxLabelControl;
class IDxListControl;
class TSmFileManager;

class TSmCrop {
public:
    // fileManager gives the crop directory; nullptr makes it the current directory.
    explicit TSmCrop(const TSmFileManager* fileManager = nullptr);
    // Every value to its default, the ranges read again from the variable table.
    void Reset();

    int StartDay() const { return FStartDay; }
    void SetStartDay(int v) { FStartDay = v; }
    int FixedEmergenceDate() const { return FFixedEmergenceDate; }
    void SetFixedEmergenceDate(int v) { FFixedEmergenceDate = v; }
    int MaxFixedEmergenceDate() const { return FMaxFixedEmergenceDate; }
    int MinFixedEmergenceDate() const { return FMinFixedEmergenceDate; }
    int FixedSowingDate() const { return FFixedSowingDate; }
    void SetFixedSowingDate(int v) { FFixedSowingDate = v; }
    int MaxFixedSowingDate() const { return FMaxFixedSowingDate; }
    int MinFixedSowingDate() const { return FMinFixedSowingDate; }
    int EarliestSowingDate() const { return FEarliestSowingDate; }
    void SetEarliestSowingDate(int v) { FEarliestSowingDate = v; }
    int MaxEarliestSowingDate() const { return FMaxEarliestSowingDate; }
    int MinEarliestSowingDate() const { return FMinEarliestSowingDate; }
    int UltimateSowingDate() const { return FUltimateSowingDate; }
    void SetUltimateSowingDate(int v) { FUltimateSowingDate = v; }
    int MaxUltimateSowingDate() const { return FMaxUltimateSowingDate; }
    int MinUltimateSowingDate() const { return FMinUltimateSowingDate; }
    int FixedEndDate() const { return FFixedEndDate; }
    void SetFixedEndDate(int v) { FFixedEndDate = v; }
    int MaxFixedEndDate() const { return FMaxFixedEndDate; }
    int MinFixedEndDate() const { return FMinFixedEndDate; }
    int EndDay() const { return FEndDay; }
    void SetEndDay(int v) { FEndDay = v; }
    const std::string& CropDescription() const { return FCropDescription; }
    void SetCropDescription(const std::string& v) { FCropDescription = v; }
    const std::string& CropFile() const { return FCropFile; }
    void SetCropFile(const std::string& v) { FCropFile = v; }
    int MaximumDuration() const { return FMaximumDuration; }
    void SetMaximumDuration(int v) { FMaximumDuration = v; }
    int MaxMaximumDuration() const { return FMaxMaximumDuration; }
    int MinMaximumDuration() const { return FMinMaximumDuration; }

    // The crop directory and the crop file.
    std::string GetSelectedCropFileName() const;

    // Fills the list with the crop catalogue and selects the session's crop.
    void FetchCropData(IDxListControl& ListBox) const;
    // Takes the crop selected in the list; clears the crop when that fails.
    void SetCropFile(const IDxListControl& ListBox, IDxLabelControl& lbcroptimer);

private:
    const TSmFileManager* m_fileManager;
    int FStartDay = 1;
    int FFixedEmergenceDate = 1;
    int FMaxFixedEmergenceDate = 0;
    int FMinFixedEmergenceDate = 0;
    int FFixedSowingDate = 1;
    int FMaxFixedSowingDate = 0;
    int FMinFixedSowingDate = 0;
    int FEarliestSowingDate = 100;
    int FMaxEarliestSowingDate = 0;
    int FMinEarliestSowingDate = 0;
    int FUltimateSowingDate = 140;
    int FMaxUltimateSowingDate = 0;
    int FMinUltimateSowingDate = 0;
    int FFixedEndDate = 270;
    int FMaxFixedEndDate = 0;
    int FMinFixedEndDate = 0;
    int FEndDay = 2;
    std::string FCropDescription;
    std::string FCropFile;
    int FMaximumDuration = 260;
    int FMaxMaximumDuration = 0;
    int FMinMaximumDuration = 0;
};

// The directory value and a file name; an empty directory value is the current directory.
std::string JoinDataPath(const std::string& dir, const std::string& fileName);
