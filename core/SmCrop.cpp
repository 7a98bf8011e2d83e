/*
 * Holds one session's crop: its crop timer days, the bounds of each day, and the chosen crop's
 * description and file name. Reset sets the days to fixed defaults and reads each bound from the
 * variable table, rounded with RoundBound. FetchCropData fills a list from CropCatalogue and marks
 * the session's crop. SetCropFile takes the list's selection back into the description and file
 * name. GetSelectedCropFileName joins the crop directory with that file name.
 */
#include "core/SmCrop.h"

#include "core/SmFileManager.h"
#include "reruns/DataCatalogue.h"
#include "reruns/SelectionControls.h"
#include "reruns/VariableTable.h"
#include "textio/Paths.h"

namespace {
void ReadRange(const char* name, int& max, int& min)
{
    // The maximum is read first; Reset passes the Max field before the Min field to match.
    max = RoundBound(GetVarMax(name));
    min = RoundBound(GetVarMin(name));
}
}  // namespace

std::string JoinDataPath(const std::string& dir, const std::string& fileName)
{
    return dx::WithTrailingSeparator(dx::NativePath(dir)) + fileName;
}

TSmCrop::TSmCrop(const TSmFileManager* fileManager) : m_fileManager(fileManager) { Reset(); }

void TSmCrop::Reset()
{
    FStartDay = 1;
    FFixedEmergenceDate = 1;
    FFixedSowingDate = 1;
    FEarliestSowingDate = 100;
    FUltimateSowingDate = 140;
    FFixedEndDate = 270;
    FEndDay = 2;
    FCropDescription.clear();
    FCropFile.clear();
    FMaximumDuration = 260;
    ReadRange("IDEM", FMaxFixedEmergenceDate, FMinFixedEmergenceDate);
    ReadRange("IDSOW", FMaxFixedSowingDate, FMinFixedSowingDate);
    ReadRange("IDESOW", FMaxEarliestSowingDate, FMinEarliestSowingDate);
    ReadRange("IDLSOW", FMaxUltimateSowingDate, FMinUltimateSowingDate);
    ReadRange("IDAYEN", FMaxFixedEndDate, FMinFixedEndDate);
    ReadRange("IDURMX", FMaxMaximumDuration, FMinMaximumDuration);
}

std::string TSmCrop::GetSelectedCropFileName() const
{
    // Without a file manager the directory value is empty.
    return JoinDataPath(m_fileManager ? m_fileManager->CropPath() : std::string(), FCropFile);
}

void TSmCrop::FetchCropData(IDxListControl& ListBox) const
{
    ListBox.Clear();
    for (const TSmCatalogueEntry& e : CropCatalogue)
        ListBox.Add(e.Item.Description);
    if (CropCatalogue.empty()) return;
    // The first entry is selected before the search, so an empty or unknown crop file leaves row 0
    // selected. With three entries whose second matches FCropFile by SameText, the selection ends
    // at 1.
    ListBox.SetItemIndex(0);
    for (std::size_t i = 0; i < CropCatalogue.size(); ++i)
        if (dx::SameText(CropCatalogue[i].Item.FileName, FCropFile)) {
            ListBox.SetItemIndex(static_cast<int>(i));
            break;
        }
}

void TSmCrop::SetCropFile(const IDxListControl& ListBox, IDxLabelControl& lbcroptimer)
{
    const int index = ListBox.ItemIndex();
    // A negative index (no selection) leaves the crop as it was.
    if (index < 0) return;
    try {
        // at throws when the list holds more rows than the catalogue; the catch then clears both
        // fields but leaves the label unchanged.
        const TSmrMenuItem& item = CropCatalogue.at(static_cast<std::size_t>(index)).Item;
        FCropDescription = item.Description;
        FCropFile = item.FileName;
        lbcroptimer.SetCaption("Selected crop: \r\n" + FCropDescription);
    } catch (const std::exception&) {
        FCropDescription.clear();
        FCropFile.clear();
    }
}
