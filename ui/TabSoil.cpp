/*
 * Builds the Soil tab, a list of soil types beside a form of hydrology settings, and copies both
 * to and from TSmSoil and TSmHydrology. The soil list is filled and read through a TQtListControl
 * built on the list widget for the length of each call. Hydrology fields are loaded with bounds
 * from the model, and ResetMoisture lets a caller refresh the moisture field alone. UpdateStates
 * applies the groundwater and drainage rules and can untick drainage, so it is meant to run after
 * a load and whenever the groundwater box changes.
 */
#include "ui/TabSoil.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/SmHydrology.h"
#include "core/SmSoil.h"
#include "ui/DxNumMemo.h"
#include "ui/FormLayouts.h"
#include "ui/QtSelectionControls.h"
#include "ui/RadioGroup.h"

TTabSoil::TTabSoil(QWidget* parent) : QWidget(parent)
{
    auto* soils = new QGroupBox(" Available soil types ");
    LbSoilNo = new QListWidget;
    LbSoilNo->setObjectName("LbSoilNo");
    (new QVBoxLayout(soils))->addWidget(LbSoilNo);

    auto* hydrology = new QGroupBox(" Hydrology ");
    QFormLayout* form = NewForm(hydrology);
    mmInitialSurfaceStorage = NewFloatMemo("mmInitialSurfaceStorage");
    mmMaximumSurfaceStorage = NewFloatMemo("mmMaximumSurfaceStorage");
    CbGroundwater = new QCheckBox("Gr&oundwater");
    CbGroundwater->setObjectName("CbGroundwater");
    mmInitialAvailableSoilWater = NewFloatMemo("mmInitialAvailableSoilWater");
    mmMaximumMoisture = NewFloatMemo("mmMaximumMoisture");
    mmInitialGroundWaterTable = NewFloatMemo("mmInitialGroundWaterTable");
    // The check box's own caption is the "Drainage" beside it; Alt+D ticks it.
    CbDrainage = new QCheckBox("&Drainage");
    CbDrainage->setObjectName("CbDrainage");
    mmDrainageDepth = NewFloatMemo("mmDrainageDepth");
    mmMaximumRootDepthOfSoil = NewFloatMemo("mmMaximumRootDepthOfSoil");
    RgTypeOfNonInfiltratingFractionOfRain =
        new TRadioGroup("RgTypeOfNonInfiltratingFractionOfRain", " Non-infiltration fraction ",
                        {"Fix&ed", "Function of storm si&ze"}, 2);
    mmMaxNonInfiltratingFractionOfRain = NewFloatMemo("mmMaxNonInfiltratingFractionOfRain");

    AddFieldRow(form, "Initial surface s&torage (cm):", mmInitialSurfaceStorage);
    AddFieldRow(form, "&Maximum surface storage (cm):", mmMaximumSurfaceStorage);
    form->addRow(CbGroundwater);
    AddFieldRow(form, "&Initial available soil water (cm):", mmInitialAvailableSoilWater);
    // The longest label goes on two lines, so the soil list keeps its room at the smallest size.
    QLabel* moisture =
        AddFieldRow(form, "M&aximum initial moisture content in initial rooting depth (-):", mmMaximumMoisture);
    moisture->setWordWrap(true);
    moisture->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QFontMetrics metrics = moisture->fontMetrics();
    // The width fits the caption's tail "content in initial rooting depth (-):" plus 8 pixels, so
    // wrapping puts that tail on the second line and the shorter head on the first.
    moisture->setFixedWidth(metrics.horizontalAdvance("content in initial rooting depth (-):") + 8);
    // Two line heights keep the form from squeezing the wrapped label back to one line.
    moisture->setMinimumHeight(2 * metrics.lineSpacing());
    AddFieldRow(form, "Initial groundwater ta&ble (cm):", mmInitialGroundWaterTable);
    // The drainage box and the "depth" label share the form's label column, so the depth field
    // lines up with the other fields while the box stays on the same row.
    auto* drainage = new QWidget;
    auto* drainageRow = new QHBoxLayout(drainage);
    drainageRow->setContentsMargins(0, 0, 0, 0);
    auto* depth = new QLabel("de&pth (cm):");
    depth->setBuddy(mmDrainageDepth);
    drainageRow->addWidget(CbDrainage);
    drainageRow->addStretch();
    drainageRow->addWidget(depth);
    form->addRow(drainage, mmDrainageDepth);
    AddFieldRow(form, "Ma&ximum rooting depth of soil (cm):", mmMaximumRootDepthOfSoil);
    form->addRow(RgTypeOfNonInfiltratingFractionOfRain);
    AddFieldRow(form, "Maxim&um non-infiltrating factor of rain storm:", mmMaxNonInfiltratingFractionOfRain);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(soils, 2);
    layout->addWidget(hydrology, 3);
}

void TTabSoil::LoadSoil(const TSmSoil& soil)
{
    TQtListControl list(LbSoilNo);
    soil.FetchSoilData(list);
}

void TTabSoil::StoreSoil(TSmSoil& soil) const
{
    const TQtListControl list(LbSoilNo);
    soil.SetSoilFile(list);
}

void TTabSoil::LoadHydrology(const TSmHydrology& h)
{
    // The model keeps these flags as integers, and only 1 shows as ticked; StoreHydrology writes
    // back 1 or 0.
    CbGroundwater->setChecked(h.Groundwater() == 1);
    // The model's type value is used directly as the item index, with no offset.
    RgTypeOfNonInfiltratingFractionOfRain->SetItemIndex(h.TypeOfNonInfiltratingFractionOfRain());
    CbDrainage->setChecked(h.Drainage() == 1);
    mmInitialSurfaceStorage->Reset(h.InitialSurfaceStorage(), h.MinInitialSurfaceStorage(),
                                   h.MaxInitialSurfaceStorage());
    mmMaximumSurfaceStorage->Reset(h.MaximumSurfaceStorage(), h.MinMaximumSurfaceStorage(),
                                   h.MaxMaximumSurfaceStorage());
    mmInitialAvailableSoilWater->Reset(h.InitialAvailableSoilWater(), h.MinInitialAvailableSoilWater(),
                                       h.MaxInitialAvailableSoilWater());
    // Going through ResetMoisture means a full load and a later refresh of that field set it the
    // same way.
    ResetMoisture(h);
    mmInitialGroundWaterTable->Reset(h.InitialGroundWaterTable(), h.MinInitialGroundWaterTable(),
                                     h.MaxInitialGroundWaterTable());
    mmDrainageDepth->Reset(h.DrainageDepth(), h.MinDrainageDepth(), h.MaxDrainageDepth());
    mmMaximumRootDepthOfSoil->Reset(h.MaximumRootDepthOfSoil(), h.MinMaximumRootDepthOfSoil(),
                                    h.MaxMaximumRootDepthOfSoil());
    mmMaxNonInfiltratingFractionOfRain->Reset(h.MaxNonInfiltratingFractionOfRain(),
                                              h.MinMaxNonInfiltratingFractionOfRain(),
                                              h.MaxMaxNonInfiltratingFractionOfRain());
}

void TTabSoil::ResetMoisture(const TSmHydrology& h)
{
    mmMaximumMoisture->Reset(h.MaximumMoisture(), h.MinMaximumMoisture(), h.MaxMaximumMoisture());
}

void TTabSoil::StoreHydrology(TSmHydrology& h)
{
    // Every field is written back whether or not UpdateStates has disabled it.
    h.SetGroundwater(CbGroundwater->isChecked() ? 1 : 0);
    h.SetInitialSurfaceStorage(mmInitialSurfaceStorage->fValue());
    h.SetMaximumSurfaceStorage(mmMaximumSurfaceStorage->fValue());
    h.SetInitialAvailableSoilWater(mmInitialAvailableSoilWater->fValue());
    h.SetMaximumMoisture(mmMaximumMoisture->fValue());
    h.SetInitialGroundWaterTable(mmInitialGroundWaterTable->fValue());
    h.SetMaximumRootDepthOfSoil(mmMaximumRootDepthOfSoil->fValue());
    h.SetMaxNonInfiltratingFractionOfRain(mmMaxNonInfiltratingFractionOfRain->fValue());
    h.SetTypeOfNonInfiltratingFractionOfRain(RgTypeOfNonInfiltratingFractionOfRain->ItemIndex());
    h.SetDrainage(CbDrainage->isChecked() ? 1 : 0);
    h.SetDrainageDepth(mmDrainageDepth->fValue());
}

void TTabSoil::UpdateStates()
{
    // 5: with groundwater the soil water comes from the water table, and only then can it drain.
    const bool groundwater = CbGroundwater->isChecked();
    mmInitialAvailableSoilWater->setEnabled(!groundwater);
    mmMaximumMoisture->setEnabled(!groundwater);
    mmInitialGroundWaterTable->setEnabled(groundwater);
    CbDrainage->setEnabled(groundwater);
    // Unticking here, before the depth line below reads the box, means turning groundwater off
    // also disables the drainage depth.
    if (!groundwater) CbDrainage->setChecked(false);
    // 6
    mmDrainageDepth->setEnabled(CbDrainage->isChecked());
}
