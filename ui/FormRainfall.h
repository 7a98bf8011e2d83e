#pragma once
// The rainfall options of a session's weather: the rainfall data option, the runs with
// randomized rain and, for daily rainfall from a separate file, its station and years.
#include <QDialog>
#include <string>

#include "core/SmWeather.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TDxIntMemo;
class TYearEdit;

class TFormRainfall : public QDialog {
    Q_OBJECT
public:
    // The rainfall stations are the station catalogue's entries of this format.
    static constexpr int RainfallFormat = 99;

    explicit TFormRainfall(TSmWeather& weather, QWidget* parent = nullptr);

    // Enables the options that the weather format allows; an unknown format changes nothing.
    void InitRbOptions(int aWeatherFormat);
    void FetchRainfallFiles(QListWidget* ListBox);
    void LoadRainfall();
    void StoreRainfall();
    void SetRainStation(const std::string& aDescription);
    void UpdateStations(QListWidget* ListBox, TYearEdit* First, TYearEdit* Last);
    void SetMinMaxValueEditChooseYear(int Min, int Max);
    // Puts the start year and the consecutive years on the weather's first year and count, as
    // far as the selected station's years allow, so that rain and weather years pair one to one.
    void StartOnWeatherYears(int year, int count);

    // The checked option, -1 for none.
    int CheckedOption() const;
    // Checks option 0 to 3; another value checks none. The option rules follow.
    void SetOption(int option);

    QRadioButton* RbOption0;
    QRadioButton* RbOption1;
    QRadioButton* RbOption2;
    QRadioButton* RbOption3;
    QLabel* lblOption0;
    QGroupBox* GbStation;
    QListWidget* LbRainfallStation;
    TYearEdit* EditFirstYear;
    TYearEdit* EditLastYear;
    TDxIntMemo* mmChooseYear;
    TDxIntMemo* mmRainfallYears;
    QGroupBox* GbRuns;
    TDxIntMemo* mmNoOfRunsWithRandomizedRain;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

public slots:
    // OK: the field being edited is checked first; a refused value keeps the dialog open.
    void accept() override;
    // Cancel: the weather as it was when the dialog opened, station clicks included.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OptionRules();
    void StationClick();
    void StartYearExit();
    int ShownYear(const TYearEdit* edit) const;
    QRadioButton* Option(int i) const;

    TSmWeather& m_weather;
    const TSmWeather m_before;
    QButtonGroup* m_options;
};
