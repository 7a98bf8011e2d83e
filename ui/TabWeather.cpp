/*
 * Builds the Weather tab, with format and station lists on the left and the rainfall options
 * button and available-year edits on the right, and passes the lists to TSmWeather through
 * TQtListControl wrappers. Load fills the formats first, then lets the model fill the stations
 * from them. Store saves the format row before the station, because the station setter takes the
 * format just stored.
 */
#include "ui/TabWeather.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/SmWeather.h"
#include "ui/QtSelectionControls.h"
#include "ui/YearEdit.h"

TTabWeather::TTabWeather(QWidget* parent) : QWidget(parent)
{
    auto* formats = new QGroupBox(" Weather format ");
    LbWeatherFormat = new QListWidget;
    LbWeatherFormat->setObjectName("LbWeatherFormat");
    // Three formats: the list needs no more room than they take.
    LbWeatherFormat->setMaximumHeight(LbWeatherFormat->fontMetrics().height() * 4 + 10);
    (new QVBoxLayout(formats))->addWidget(LbWeatherFormat);

    auto* stations = new QGroupBox(" Available stations ");
    LbStation = new QListWidget;
    LbStation->setObjectName("LbStation");
    (new QVBoxLayout(stations))->addWidget(LbStation);

    BtnRainfallOptions = new QPushButton("Rainfall data &options...");
    BtnRainfallOptions->setObjectName("BtnRainfallOptions");
    EditFirstYear = new TYearEdit("EditFirstYear");
    EditLastYear = new TYearEdit("EditLastYear");
    QHBoxLayout* years = NewYearsRow(EditFirstYear, EditLastYear);

    auto* right = new QVBoxLayout;
    right->addWidget(BtnRainfallOptions, 0, Qt::AlignLeft);
    right->addSpacing(16);
    right->addWidget(new QLabel("Available years:"));
    right->addLayout(years);
    right->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(formats);
    left->addWidget(stations, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 1);
}

void TTabWeather::Load(TSmWeather& weather)
{
    TQtListControl formats(LbWeatherFormat);
    TQtListControl stations(LbStation);
    weather.FetchWeatherFormatData(formats);
    // This runs after FetchWeatherFormatData because it reads the format list that call has just
    // filled.
    weather.UpdateWeatherFormat(formats, stations);
}

void TTabWeather::Store(TSmWeather& weather) const
{
    weather.SetWeatherFormat(LbWeatherFormat->currentRow());
    const TQtListControl stations(LbStation);
    // The selected station's text is stored together with the format set on the line above.
    weather.SetStation(stations.Item(stations.ItemIndex()), weather.WeatherFormat());
}

void TTabWeather::UpdateStates(int productionLevelIndex, int startDayIndex)
{
    // The button is enabled when the production level goes beyond potential growth, or when the
    // start day uses variable sowing (item 2).
    BtnRainfallOptions->setEnabled(productionLevelIndex != 0 || startDayIndex == 2);
}
