#pragma once
// The Timer tab: output interval and water balance start, the weather years and the crop
// calendar.
#include <QWidget>

class QLabel;
class TDxFloatMemo;
class TDxIntMemo;
class TRadioGroup;
class TSmCrop;
class TSmGeneral;
class TSmWeather;
class TYearEdit;

class TTabTimer : public QWidget {
    Q_OBJECT
public:
    explicit TTabTimer(QWidget* parent = nullptr);

    void LoadGeneral(const TSmGeneral& general);
    void StoreGeneral(TSmGeneral& general);
    void LoadCrop(const TSmCrop& crop);
    void StoreCrop(TSmCrop& crop);
    // The start year within first to last, the consecutive years within what is left of them.
    void LoadYears(const TSmWeather& weather, int first, int last);
    void StoreYears(TSmWeather& weather);
    // Brings the start year within first to last and the consecutive years within what
    // remains from the start year on.
    void CheckYearRange(int first, int last);
    // The consecutive years within what remains from the start year to last.
    void StartYearExit(int last);
    // Rules 1, 3, 4 and 8.
    void UpdateStates(int productionLevelIndex, int weatherFormatIndex);

    // General timer
    TDxFloatMemo* mmOutputInterval;
    TDxIntMemo* mmStartDay;
    QLabel* lblStartday;
    // Weather timer
    QLabel* Lbweather;
    TYearEdit* EditFirstYear2;
    TYearEdit* EditLastYear2;
    TDxIntMemo* mmYear;
    TDxIntMemo* mmConsecutiveYears;
    // Crop timer
    QLabel* lbcrop;
    TRadioGroup* RgStartDay;
    TRadioGroup* RgEndDay;
    TDxIntMemo* mmFixedEmergenceDate;
    TDxIntMemo* mmFixedSowingDate;
    TDxIntMemo* mmEarliestSowingDate;
    TDxIntMemo* mmUltimateSowingDate;
    TDxIntMemo* mmFixedEndDate;
    TDxIntMemo* mmMaximumDuration;
};
