/*
 * Builds the Timer tab in three boxes, for the general, weather and crop timers, and copies its
 * fields to and from TSmGeneral, TSmWeather and TSmCrop. The year fields are bounded by first and
 * last years that the caller passes in. CheckYearRange settles the start year before StartYearExit
 * fits the consecutive years to what remains. Each day field registered through DateLabel gets a
 * label beside it, and UpdateDates rewrites every such label from the start year whenever that
 * year or the day changes. UpdateStates enables fields by the chosen radio items and by indexes
 * passed in from other tabs.
 */
#include "ui/TabTimer.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "core/SmCrop.h"
#include "core/SmGeneral.h"
#include "core/SmWeather.h"
#include "ui/DxNumMemo.h"
#include "ui/FormLayouts.h"
#include "ui/RadioGroup.h"
#include "ui/YearEdit.h"

TTabTimer::TTabTimer(QWidget* parent) : QWidget(parent)
{
    auto* general = new QGroupBox(" General timer ");
    QFormLayout* generalForm = NewForm(general);
    mmOutputInterval = NewFloatMemo("mmOutputInterval");
    // Nothing in this file enables the output interval again, so it is shown but not edited here.
    mmOutputInterval->setEnabled(false);
    mmStartDay = NewIntMemo("mmStartDay");
    AddFieldRow(generalForm, "&Output interval in days:", mmOutputInterval);
    // Labels above the fields, so that the day's date fits beside its field at the window's
    // smallest size.
    generalForm->setRowWrapPolicy(QFormLayout::WrapAllRows);
    generalForm->setVerticalSpacing(3);
    auto* startDay = new QWidget;
    auto* startDayRow = new QHBoxLayout(startDay);
    startDayRow->setContentsMargins(0, 0, 0, 0);
    startDayRow->setSpacing(6);
    startDayRow->addWidget(mmStartDay);
    // DateLabel records the pair in m_dates and connects the field, so the date label follows the
    // day's text.
    startDayRow->addWidget(DateLabel(mmStartDay));
    startDayRow->addStretch();
    lblStartday = AddFieldRow(generalForm, "S&tart date water balance:", startDay);
    // The caption is pointed at the field itself rather than at the row widget, so its mnemonic
    // focuses the field.
    lblStartday->setBuddy(mmStartDay);
    lblStartday->setObjectName("lblStartday");

    auto* weather = new QGroupBox(" Weather timer ");
    Lbweather = new QLabel("Selected station: ");
    Lbweather->setObjectName("Lbweather");
    Lbweather->setWordWrap(true);
    EditFirstYear2 = new TYearEdit("EditFirstYear2");
    EditLastYear2 = new TYearEdit("EditLastYear2");
    QHBoxLayout* years = NewYearsRow(EditFirstYear2, EditLastYear2);
    mmYear = NewIntMemo("mmYear");
    mmConsecutiveYears = NewIntMemo("mmConsecutiveYears");
    auto* weatherLayout = new QVBoxLayout(weather);
    weatherLayout->addWidget(Lbweather);
    weatherLayout->addWidget(new QLabel("Available years:"));
    weatherLayout->addLayout(years);
    QFormLayout* weatherForm = NewForm();
    AddFieldRow(weatherForm, "Sta&rt year:", mmYear);
    AddFieldRow(weatherForm, "Consecutive &years:", mmConsecutiveYears);
    weatherLayout->addLayout(weatherForm);
    weatherLayout->addStretch();

    auto* crop = new QGroupBox(" Crop timer ");
    lbcrop = new QLabel("Selected crop: ");
    lbcrop->setObjectName("lbcrop");
    lbcrop->setWordWrap(true);
    RgStartDay = new TRadioGroup("RgStartDay", " Start Day ",
                                 {"Fixed &emergence date", "Fixed s&owing date", "&Variable sowing date"});
    RgEndDay = new TRadioGroup("RgEndDay", " End Day ",
                               {"F&ixed end date", "Mat&urity (<= max duration)", "Earliest of &both dates"});
    mmFixedEmergenceDate = NewIntMemo("mmFixedEmergenceDate");
    mmFixedSowingDate = NewIntMemo("mmFixedSowingDate");
    mmEarliestSowingDate = NewIntMemo("mmEarliestSowingDate");
    mmUltimateSowingDate = NewIntMemo("mmUltimateSowingDate");
    mmFixedEndDate = NewIntMemo("mmFixedEndDate");
    mmMaximumDuration = NewIntMemo("mmMaximumDuration");
    QFormLayout* startForm = NewForm();
    AddDayRow(startForm, "Fi&xed Emergence:", mmFixedEmergenceDate);
    AddDayRow(startForm, "Fixe&d Sowing:", mmFixedSowingDate);
    AddDayRow(startForm, "E&arliest Sowing:", mmEarliestSowingDate);
    AddDayRow(startForm, "&Ultimate Sowing:", mmUltimateSowingDate);
    QFormLayout* endForm = NewForm();
    AddDayRow(endForm, "Fixed end da&te:", mmFixedEndDate);
    AddFieldRow(endForm, "&Maximum duration:", mmMaximumDuration);
    // The fields beside the rule that enables them, their labels above them to keep the tab
    // narrow enough for the window's smallest size.
    for (QFormLayout* form : {startForm, endForm}) {
        form->setRowWrapPolicy(QFormLayout::WrapAllRows);
        form->setVerticalSpacing(3);
    }
    auto* cropLayout = new QGridLayout(crop);
    cropLayout->setHorizontalSpacing(4);
    cropLayout->addWidget(lbcrop, 0, 0, 1, 2);
    // Radio groups go in column 0 and the fields they enable in column 1, one grid row for the
    // start rule and one for the end rule.
    cropLayout->addWidget(RgStartDay, 1, 0, Qt::AlignTop);
    cropLayout->addLayout(startForm, 1, 1, Qt::AlignTop);
    cropLayout->addWidget(RgEndDay, 2, 0, Qt::AlignTop);
    cropLayout->addLayout(endForm, 2, 1, Qt::AlignTop);
    cropLayout->setRowStretch(3, 1);
    // Column 2 is empty, so it takes the spare width and the groups and forms keep their natural
    // width on the left.
    cropLayout->setColumnStretch(2, 1);

    // The year changes every date label, so it is connected once here, in addition to each day
    // field's own connection.
    connect(mmYear, &QLineEdit::textChanged, this, [this] { UpdateDates(); });

    auto* left = new QVBoxLayout;
    left->addWidget(general);
    left->addWidget(weather, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addWidget(crop, 3);
}

void TTabTimer::LoadGeneral(const TSmGeneral& g)
{
    mmStartDay->Reset(g.WaterbalanceStartDay(), g.WaterbalanceStartDayMin(), g.WaterbalanceStartDayMax());
    mmOutputInterval->Reset(g.OutputInterval(), g.OutputIntervalMin(), g.OutputIntervalMax());
}

void TTabTimer::StoreGeneral(TSmGeneral& g)
{
    g.SetOutputInterval(mmOutputInterval->fValue());
    g.SetWaterbalanceStartDay(mmStartDay->iValue());
}

void TTabTimer::LoadCrop(const TSmCrop& c)
{
    // The start day is stored counting from 0 but the end day counting from 1, so model end day 1
    // is item 0, "Fixed end date".
    RgStartDay->SetItemIndex(c.StartDay());
    mmFixedEmergenceDate->Reset(c.FixedEmergenceDate(), c.MinFixedEmergenceDate(), c.MaxFixedEmergenceDate());
    mmFixedSowingDate->Reset(c.FixedSowingDate(), c.MinFixedSowingDate(), c.MaxFixedSowingDate());
    mmEarliestSowingDate->Reset(c.EarliestSowingDate(), c.MinEarliestSowingDate(), c.MaxEarliestSowingDate());
    mmUltimateSowingDate->Reset(c.UltimateSowingDate(), c.MinUltimateSowingDate(), c.MaxUltimateSowingDate());
    RgEndDay->SetItemIndex(c.EndDay() - 1);
    mmFixedEndDate->Reset(c.FixedEndDate(), c.MinFixedEndDate(), c.MaxFixedEndDate());
    mmMaximumDuration->Reset(c.MaximumDuration(), c.MinMaximumDuration(), c.MaxMaximumDuration());
}

void TTabTimer::StoreCrop(TSmCrop& c)
{
    c.SetStartDay(RgStartDay->ItemIndex());
    c.SetFixedEmergenceDate(mmFixedEmergenceDate->iValue());
    c.SetFixedSowingDate(mmFixedSowingDate->iValue());
    c.SetEarliestSowingDate(mmEarliestSowingDate->iValue());
    c.SetUltimateSowingDate(mmUltimateSowingDate->iValue());
    c.SetEndDay(RgEndDay->ItemIndex() + 1);
    c.SetFixedEndDate(mmFixedEndDate->iValue());
    c.SetMaximumDuration(mmMaximumDuration->iValue());
}

void TTabTimer::LoadYears(const TSmWeather& weather, int first, int last)
{
    // The start year is bounded by the available years, and the consecutive years by how many
    // there are: 1990 to 1999 gives 1 to 10.
    mmYear->Reset(weather.Year(), first, last);
    mmConsecutiveYears->Reset(weather.ConsecutiveYears(), 1, last - first + 1);
}

void TTabTimer::StoreYears(TSmWeather& weather)
{
    weather.SetYear(mmYear->iValue());
    weather.SetConsecutiveYears(mmConsecutiveYears->iValue());
}

void TTabTimer::CheckYearRange(int first, int last)
{
    int start = mmYear->iValue();
    // A start year outside the new range falls back to the first year; with 1990 to 1999, a start
    // of 2005 becomes 1990.
    if (start < first || start > last) start = first;
    mmYear->Reset(start, first, last);
    // This runs after the start year is settled, because the years that remain depend on it.
    StartYearExit(last);
}

void TTabTimer::StartYearExit(int last)
{
    // Counts the years from the start to last inclusive: a start of 1995 with a last year of 1999
    // gives 5.
    const int left = last - mmYear->iValue() + 1;
    int years = mmConsecutiveYears->iValue();
    // A larger count is cut down to what remains (8 becomes 5), and a smaller one stays as it is.
    if (left < years) years = left;
    mmConsecutiveYears->Reset(years, 1, left);
}

void TTabTimer::UpdateStates(int productionLevelIndex, int weatherFormatIndex)
{
    // 1: the water balance starts only where water counts.
    mmStartDay->setEnabled(productionLevelIndex > 0);
    lblStartday->setEnabled(productionLevelIndex > 0);
    // 3: the start fields of the chosen start rule.
    const int start = RgStartDay->ItemIndex();
    // Item 0 is fixed emergence and item 1 fixed sowing; item 2, variable sowing, uses both the
    // earliest and the ultimate date.
    mmFixedEmergenceDate->setEnabled(start == 0);
    mmFixedSowingDate->setEnabled(start == 1);
    mmEarliestSowingDate->setEnabled(start == 2);
    mmUltimateSowingDate->setEnabled(start == 2);
    // 4: the end fields of the chosen end rule.
    const int end = RgEndDay->ItemIndex();
    // Item 2, "Earliest of both dates", needs both the fixed end date and the maximum duration.
    mmFixedEndDate->setEnabled(end == 0 || end == 2);
    mmMaximumDuration->setEnabled(end == 1 || end == 2);
    // 8: monthly climate averages have no years to choose.
    mmYear->setEnabled(weatherFormatIndex != 1);
    mmConsecutiveYears->setEnabled(weatherFormatIndex != 1);
}

QLabel* TTabTimer::DateLabel(TDxIntMemo* field)
{
    auto* date = new QLabel;
    // The label's name drops the field's first two characters, so "mmFixedSowingDate" gives
    // "lblDateFixedSowingDate".
    date->setObjectName("lblDate" + field->objectName().mid(2));
    // UpdateDates walks these pairs, so a day field made without DateLabel shows no date.
    m_dates.emplace_back(field, date);
    connect(field, &QLineEdit::textChanged, this, [this] { UpdateDates(); });
    return date;
}

void TTabTimer::AddDayRow(QFormLayout* form, const QString& caption, TDxIntMemo* field)
{
    // The caption with the date after it, above the field, as the other rows of these forms.
    auto* heading = new QWidget;
    auto* layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    QLabel* date = DateLabel(field);
    layout->addWidget(label);
    layout->addWidget(date);
    layout->addStretch();
    // The heading widget takes the label role, so under the form's WrapAllRows policy it sits
    // above the field.
    form->addRow(heading, field);
}

QString TTabTimer::DayDate(int year, int day)
{
    // Days and years below 1 give an empty string.
    if (day < 1 || year < 1) return {};
    // Day 1 is 1 January, and addDays carries past the year's end, so day 366 of 2001 falls on 1
    // January 2002.
    const QDate date = QDate(year, 1, 1).addDays(day - 1);
    if (!date.isValid()) return {};
    const QLocale c = QLocale::c();
    // The C locale keeps month names the same on every system. A date within the year omits the
    // year (day 60 of 2000 gives "29 Feb"), and a later one includes it (day 367 of 2000 gives "1
    // Jan 2001").
    return date.year() == year ? c.toString(date, "d MMM") : c.toString(date, "d MMM yyyy");
}

void TTabTimer::UpdateDates()
{
    // The start day field is connected before mmYear is created, and mmYear starts as null in the
    // header, so a change during construction returns here without effect.
    if (!mmYear) return;
    bool yearOk = false;
    // Only the memo's first line is parsed; if the text is empty or not a number, toInt fails and
    // every date label is cleared.
    const int year = QString::fromStdString(mmYear->FirstLine()).toInt(&yearOk);
    for (const auto& [field, label] : m_dates) {
        bool dayOk = false;
        const int day = QString::fromStdString(field->FirstLine()).toInt(&dayOk);
        const QString date = yearOk && dayOk ? DayDate(year, day) : QString();
        label->setText(date);
        // The tooltip repeats the date with the full month and the year, for example "Day 60 of
        // 2000 is 29 February 2000", and it is empty whenever the short date is.
        label->setToolTip(date.isEmpty() ? QString()
                                         : QString("Day %1 of %2 is %3").arg(day).arg(year).arg(
                                               QLocale::c().toString(QDate(year, 1, 1).addDays(day - 1), "d MMMM yyyy")));
    }
}
