#pragma once
// The Weather tab: weather formats, stations, the station's years and the rainfall options.
#include <QWidget>

class QListWidget;
class QPushButton;
class TSmWeather;
class TYearEdit;

class TTabWeather : public QWidget {
    Q_OBJECT
public:
    explicit TTabWeather(QWidget* parent = nullptr);

    // The formats with the session's one selected, and the stations of that format.
    void Load(TSmWeather& weather);
    // The chosen format and station into the session.
    void Store(TSmWeather& weather) const;
    // Rule 7: rainfall options serve water-limited growth and variable sowing.
    void UpdateStates(int productionLevelIndex, int startDayIndex);

    QListWidget* LbWeatherFormat;
    QListWidget* LbStation;
    QPushButton* BtnRainfallOptions;
    TYearEdit* EditFirstYear;
    TYearEdit* EditLastYear;
};
