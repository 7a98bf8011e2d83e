#pragma once
// The Soil tab: the soils of the catalogue and the soil water settings.
#include <QWidget>

class QCheckBox;
class QListWidget;
class TDxFloatMemo;
class TRadioGroup;
class TSmHydrology;
class TSmSoil;

class TTabSoil : public QWidget {
    Q_OBJECT
public:
    explicit TTabSoil(QWidget* parent = nullptr);

    void LoadSoil(const TSmSoil& soil);
    void StoreSoil(TSmSoil& soil) const;
    void LoadHydrology(const TSmHydrology& hydrology);
    void StoreHydrology(TSmHydrology& hydrology);
    // The moisture field with the bounds the selected soil gave.
    void ResetMoisture(const TSmHydrology& hydrology);
    // Rules 5 and 6: groundwater and drainage.
    void UpdateStates();

    QListWidget* LbSoilNo;
    TDxFloatMemo* mmInitialSurfaceStorage;
    TDxFloatMemo* mmMaximumSurfaceStorage;
    QCheckBox* CbGroundwater;
    TDxFloatMemo* mmInitialAvailableSoilWater;
    TDxFloatMemo* mmMaximumMoisture;
    TDxFloatMemo* mmInitialGroundWaterTable;
    QCheckBox* CbDrainage;
    TDxFloatMemo* mmDrainageDepth;
    TDxFloatMemo* mmMaximumRootDepthOfSoil;
    TRadioGroup* RgTypeOfNonInfiltratingFractionOfRain;
    TDxFloatMemo* mmMaxNonInfiltratingFractionOfRain;
};
