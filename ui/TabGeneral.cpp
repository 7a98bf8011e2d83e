/*
 * Builds the General tab from three radio groups and moves their choices to and from a TSmGeneral
 * object. Load and Store convert between group indexes and model values, shifting the production
 * level by one because the model counts levels from 1 while the group counts items from 0.
 * UpdateStates reads the production group, so it is meant to run after Load and after any change
 * to that group.
 */
#include "ui/TabGeneral.h"

#include <QGridLayout>

#include "core/SmGeneral.h"
#include "ui/RadioGroup.h"

TTabGeneral::TTabGeneral(QWidget* parent) : QWidget(parent)
{
    RgProductionLevels =
        new TRadioGroup("RgProductionLevels", " Number of successive production levels ",
                        {"Simulation of &potential crop growth", "and s&imulation of water-limited crop growth",
                         "and ca&lculation of nutrient-limited crop growth"});
    RgTypeOfWaterLimitedCropGrowth =
        new TRadioGroup("RgTypeOfWaterLimitedCropGrowth", " WATER-LIMITED crop growth ",
                        {"Effects of &drought only", "Effects of &both drought and oxygen shortage"});
    RgSoilWaterBalance =
        new TRadioGroup("RgSoilWaterBalance", " Summary seasonal soil water balance ",
                        {"No s&ummary", "Whole s&ystem (1-D column)", "Root &zone", "Whole system &and root zone"});

    auto* layout = new QGridLayout(this);
    layout->addWidget(RgProductionLevels, 0, 0);
    layout->addWidget(RgTypeOfWaterLimitedCropGrowth, 1, 0);
    // The balance group spans both rows of the right column and is pinned to the top, so it stands
    // beside the other two groups.
    layout->addWidget(RgSoilWaterBalance, 0, 1, 2, 1, Qt::AlignTop);
    // Row 2 holds no widget; stretching it keeps the groups at the top when the tab grows.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
}

void TTabGeneral::Load(const TSmGeneral& general)
{
    // Level 1 (potential growth) becomes item 0, and level 3 (nutrient-limited) becomes item 2.
    RgProductionLevels->SetItemIndex(general.ProductionLevels() - 1);
    RgTypeOfWaterLimitedCropGrowth->SetItemIndex(general.TypeOfWaterLimitedCropGrowth());
    RgSoilWaterBalance->SetItemIndex(general.SummarySeasonalSoilWaterBalance());
}

void TTabGeneral::Store(TSmGeneral& general) const
{
    general.SetProductionLevels(RgProductionLevels->ItemIndex() + 1);
    general.SetTypeOfWaterLimitedCropGrowth(RgTypeOfWaterLimitedCropGrowth->ItemIndex());
    general.SetSummarySeasonalSoilWaterBalance(RgSoilWaterBalance->ItemIndex());
}

void TTabGeneral::UpdateStates()
{
    // Item 0 is potential growth alone, while items 1 and 2 both include water-limited growth, so
    // either of them enables the two groups.
    const bool waterLimited = RgProductionLevels->ItemIndex() > 0;
    RgTypeOfWaterLimitedCropGrowth->setEnabled(waterLimited);
    RgSoilWaterBalance->setEnabled(waterLimited);
}
