#pragma once
// The Timer tab: output interval and water balance start, the weather years and the crop
// calendar.
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QFormLayout;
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
    // The calendar date beside each day number, in the start year.
    void UpdateDates();
    // "29 Feb" for day 60 of 2000; a day past the year's end names the next year's date with its
    // year; empty for a day before the first.
    static QString DayDate(int year, int day);

    // General timer
    TDxFloatMemo* mmOutputInterval;
    TDxIntMemo* mmStartDay;
    QLabel* lblStartday;
    // Weather timer
    QLabel* Lbweather;
    TYearEdit* EditFirstYear2;
    TYearEdit* EditLastYear2;
    TDxIntMemo* mmYear = nullptr;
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

private:
    // The label that shows a day field's date.
    QLabel* DateLabel(TDxIntMemo* field);
    // A form row of a day field whose caption is followed by the field's date.
    void AddDayRow(QFormLayout* form, const QString& caption, TDxIntMemo* field);
    std::vector<std::pair<TDxIntMemo*, QLabel*>> m_dates;
};
