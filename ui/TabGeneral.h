#pragma once
// The General tab: production levels, the kind of water-limited growth and the seasonal
// water balance summary.
#include <QWidget>

class TRadioGroup;
class TSmGeneral;

class TTabGeneral : public QWidget {
    Q_OBJECT
public:
    explicit TTabGeneral(QWidget* parent = nullptr);

    void Load(const TSmGeneral& general);
    void Store(TSmGeneral& general) const;
    // Rule 1: the two groups serve water-limited and nutrient-limited growth only.
    void UpdateStates();

    TRadioGroup* RgProductionLevels;
    TRadioGroup* RgTypeOfWaterLimitedCropGrowth;
    TRadioGroup* RgSoilWaterBalance;
};
