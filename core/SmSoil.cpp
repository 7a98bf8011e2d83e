/*
 * Keeps the chosen soil as a description and a file name, and ties them to the shared
 * SoilCatalogue through a list control. FetchSoilData shows the catalogue and selects the current
 * soil, and SetSoilFile takes the list's selection back. GetSelectedSoilFileName joins the file
 * name to the file manager's soil path.
 */
#include "core/SmSoil.h"

#include "core/SmCrop.h"
#include "core/SmFileManager.h"
#include "reruns/DataCatalogue.h"
#include "reruns/SelectionControls.h"
#include "textio/Paths.h"

TSmSoil::TSmSoil(const TSmFileManager* fileManager) : m_fileManager(fileManager) { Reset(); }

void TSmSoil::Reset()
{
    FSoilDescription.clear();
    FSoilFile.clear();
}

std::string TSmSoil::GetSelectedSoilFileName() const
{
    // Without a file manager the directory part is empty, so the bare file name is used.
    return JoinDataPath(m_fileManager ? m_fileManager->SoilPath() : std::string(), FSoilFile);
}

void TSmSoil::FetchSoilData(IDxListControl& ListBox) const
{
    ListBox.Clear();
    for (const TSmCatalogueEntry& e : SoilCatalogue)
        ListBox.Add(e.Item.Description);
    // An empty catalogue leaves the cleared list with no selection set.
    if (SoilCatalogue.empty()) return;
    // The first entry is the fallback when no catalogue file name matches FSoilFile under
    // dx::SameText; the first match wins.
    ListBox.SetItemIndex(0);
    for (std::size_t i = 0; i < SoilCatalogue.size(); ++i)
        if (dx::SameText(SoilCatalogue[i].Item.FileName, FSoilFile)) {
            ListBox.SetItemIndex(static_cast<int>(i));
            break;
        }
}

void TSmSoil::SetSoilFile(const IDxListControl& ListBox)
{
    const int index = ListBox.ItemIndex();
    // With no selection the current soil is kept.
    if (index < 0) return;
    try {
        // at() throws std::out_of_range for an index past the end, and the catch then clears both
        // fields.
        const TSmrMenuItem& item = SoilCatalogue.at(static_cast<std::size_t>(index)).Item;
        FSoilDescription = item.Description;
        FSoilFile = item.FileName;
    } catch (const std::exception&) {
        FSoilDescription.clear();
        FSoilFile.clear();
    }
}

std::string TSmSoil::SoilFileFromListbox(int Index)
{
    // Negative and too-large indexes both give an empty name instead of reading outside the
    // catalogue.
    if (Index < 0 || Index >= static_cast<int>(SoilCatalogue.size())) return {};
    return SoilCatalogue[static_cast<std::size_t>(Index)].Item.FileName;
}
