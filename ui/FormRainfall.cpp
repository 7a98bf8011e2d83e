/*
 * Edits the rainfall settings of a TSmWeather in place. The constructor builds four option
 * buttons, a station list with its year fields and a runs field, then fills the list from the
 * station catalogue's entries of RainfallFormat. OptionRules keeps the groups' enabled state and
 * colours in step with the checked option. LoadRainfall copies the weather into the fields and
 * StoreRainfall copies them back; a station click stores at once, so the weather is a live copy
 * that reject restores from the snapshot taken at construction. UpdateStations and
 * SetMinMaxValueEditChooseYear keep the start year and consecutive years inside the selected
 * station's years.
 */
#include "ui/FormRainfall.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/SmWeather.h"
#include "reruns/DataCatalogue.h"
#include "textio/Dialogs.h"
#include "textio/StrUtils.h"
#include "ui/DxNumMemo.h"
#include "ui/Hints.h"
#include "ui/QtDialogs.h"
#include "ui/QtSelectionControls.h"
#include "ui/YearEdit.h"

namespace {
// Indexed by the option's button id, 0 to 3; each caption is both the label's text and the
// button's accessible name.
const char* const OptionCaptions[] = {
    "GENERATES statistically a daily rainfall pattern, total monthly rain, and nr of rainy days vary.",
    "DISTRIBUTES monthly rainfall over given nr of days, total monthly rain and nr of rainy days are fixed.",
    "READS daily rainfall from separate rainfall file.",
    "Rainfall as it occurs in weather data file.",
};
// The label that carries a radio button's caption, word-wrapped.
constexpr const char* ButtonProperty = "radioButton";

// The window colour for fields that take input, the button face for those that do not.
void SetGround(QWidget* w, bool window)
{
    const QPalette app = QApplication::palette();
    const QColor c =
        window ? app.color(QPalette::Active, QPalette::Base) : app.color(QPalette::Active, QPalette::Button);
    QPalette p = w->palette();
    // Setting Base in every colour group keeps the chosen colour when the field is disabled or the
    // window is inactive.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, c);
    w->setPalette(p);
}

// A whole-number field with value 0 and range 0 to max, until LoadRainfall or a station's years
// reset it to its real range.
TDxIntMemo* NewField(const char* name, int max)
{
    auto* memo = new TDxIntMemo;
    memo->setObjectName(name);
    memo->Reset(0, 0, max);
    return memo;
}
}  // namespace

// m_before is a copy of the weather as it stands when the dialog is built; reject assigns it back.
TFormRainfall::TFormRainfall(TSmWeather& weather, QWidget* parent) : QDialog(parent), m_weather(weather), m_before(weather)
{
    setObjectName("FormRainfall");
    setWindowTitle("Rainfall");

    auto* options = new QGroupBox(" Select the RAINFALL DATA OPTION ");
    options->setObjectName("GbOptions");
    auto* explain = new QLabel(
        "In combination with monthly WEATHER data for increasingly detailed RAINFALL data, long term average rain "
        "and nr of rainy days are given.");
    explain->setWordWrap(true);
    m_options = new QButtonGroup(this);
    auto* optionGrid = new QGridLayout;
    optionGrid->setColumnStretch(1, 1);
    optionGrid->setVerticalSpacing(2);
    int row = 0;
    // Button id i is the index into OptionCaptions and is what CheckedOption returns.
    for (int i = 0; i < 4; ++i) {
        // The captions are too long for one line: a wrapped label beside each button, whose
        // click is the button's.
        auto* button = new QRadioButton;
        button->setObjectName(QString("RbOption%1").arg(i));
        button->setAccessibleName(OptionCaptions[i]);
        auto* caption = new QLabel(OptionCaptions[i]);
        caption->setObjectName(QString("RbOption%1Caption").arg(i));
        caption->setWordWrap(true);
        // The caption keeps its button as a property, which eventFilter reads to forward a click.
        caption->setProperty(ButtonProperty, QVariant::fromValue(static_cast<QObject*>(button)));
        caption->installEventFilter(this);
        m_options->addButton(button, i);
        optionGrid->addWidget(button, row, 0, Qt::AlignTop);
        optionGrid->addWidget(caption, row++, 1);
        if (i == 0) {
            lblOption0 = new QLabel("Requires repetition for a number of years");
            lblOption0->setObjectName("lblOption0");
            optionGrid->addWidget(lblOption0, row++, 1);
        }
        // toggled also fires for the button losing the check; acting only on true runs OptionRules
        // once per change of option.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) OptionRules();
        });
    }
    RbOption0 = Option(0);
    RbOption1 = Option(1);
    RbOption2 = Option(2);
    RbOption3 = Option(3);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(explain);
    optionsLayout->addLayout(optionGrid);

    GbStation = new QGroupBox;
    GbStation->setObjectName("GbStation");
    LbRainfallStation = new QListWidget;
    LbRainfallStation->setObjectName("LbRainfallStation");
    EditFirstYear = new TYearEdit("EditFirstYear");
    EditLastYear = new TYearEdit("EditLastYear");
    // The start year allows 0 to 3000 and the consecutive years 0 to 100 until a station's years
    // narrow them.
    mmChooseYear = NewField("mmChooseYear", 3000);
    mmRainfallYears = NewField("mmRainfallYears", 100);
    auto* stationLabel = new QLabel("Rainfall station:");
    stationLabel->setBuddy(LbRainfallStation);
    auto* startLabel = new QLabel("&Start year:");
    startLabel->setBuddy(mmChooseYear);
    auto* yearsLabel = new QLabel("Consecutive &years:");
    yearsLabel->setBuddy(mmRainfallYears);
    // The list beside the years, wide enough for a station's name.
    LbRainfallStation->setMinimumWidth(
        LbRainfallStation->fontMetrics().horizontalAdvance("Sevilla Aeropuerto (ES), daily") + 24);
    auto* years = new QGridLayout;
    years->addWidget(new QLabel("Available years:"), 0, 0, 1, 2);
    years->addLayout(NewYearsRow(EditFirstYear, EditLastYear), 1, 0, 1, 2);
    years->addWidget(startLabel, 2, 0);
    years->addWidget(mmChooseYear, 2, 1);
    years->addWidget(yearsLabel, 3, 0);
    years->addWidget(mmRainfallYears, 3, 1);
    years->setRowStretch(4, 1);
    auto* station = new QGridLayout(GbStation);
    station->addWidget(stationLabel, 0, 0);
    station->addWidget(LbRainfallStation, 1, 0);
    station->addLayout(years, 1, 1);
    station->setColumnStretch(0, 1);

    GbRuns = new QGroupBox;
    GbRuns->setObjectName("GbRuns");
    mmNoOfRunsWithRandomizedRain = NewField("mmNoOfRunsWithRandomizedRain", 100);
    auto* runsLabel = new QLabel("Runs w&ith randomized rain:");
    runsLabel->setBuddy(mmNoOfRunsWithRandomizedRain);
    auto* runs = new QHBoxLayout(GbRuns);
    runs->addWidget(runsLabel);
    runs->addWidget(mmNoOfRunsWithRandomizedRain);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    OKBtn = buttons->button(QDialogButtonBox::Ok);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = buttons->button(QDialogButtonBox::Cancel);
    CancelBtn->setObjectName("CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormRainfall::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormRainfall::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(GbRuns);
    bottom->addStretch();
    bottom->addWidget(buttons, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(GbStation, 1);
    layout->addLayout(bottom);
    // The wrapped captions decide the height at this width.
    resize(539, std::max(368, layout->hasHeightForWidth() ? layout->totalHeightForWidth(539) : 0));

    // An exception from the catalogue or the weather during a station change is shown as a message
    // rather than leaving the slot.
    connect(LbRainfallStation, &QListWidget::currentRowChanged, this, [this] {
        try {
            StationClick();
        } catch (const std::exception& e) {
            ShowError(e.what());
        }
    });
    // Leaving the start year field shrinks the consecutive years so they end no later than the
    // station's last year.
    connect(mmChooseYear, &TDxNumMemo::exited, this, [this] { StartYearExit(); });

    // The list fills the year fields first; OptionRules then sets the state for no option checked,
    // which enables the runs group and disables the station group.
    FetchRainfallFiles(LbRainfallStation);
    OptionRules();
}

QRadioButton* TFormRainfall::Option(int i) const { return static_cast<QRadioButton*>(m_options->button(i)); }

// Qt's checkedId gives -1 when no button is checked.
int TFormRainfall::CheckedOption() const { return m_options->checkedId(); }

void TFormRainfall::SetOption(int option)
{
    if (option >= 0 && option <= 3) {
        // setChecked emits toggled only when the state changes, so OptionRules runs through the
        // connected lambda.
        Option(option)->setChecked(true);
        return;
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared; no toggled(true) follows, hence the explicit OptionRules.
    m_options->setExclusive(false);
    for (QAbstractButton* b : m_options->buttons())
        b->setChecked(false);
    m_options->setExclusive(true);
    OptionRules();
}

void TFormRainfall::InitRbOptions(int aWeatherFormat)
{
    bool on[4];
    // Format 0 allows options 1 and 2, format 1 options 0 to 2, formats 2 and 3 options 2 and 3.
    switch (aWeatherFormat) {
        case 0:
            on[0] = false, on[1] = true, on[2] = true, on[3] = false;
            break;
        case 1:
            on[0] = true, on[1] = true, on[2] = true, on[3] = false;
            break;
        case 2:
        case 3:
            on[0] = false, on[1] = false, on[2] = true, on[3] = true;
            break;
        default:
            return;
    }
    for (int i = 0; i < 4; ++i) {
        Option(i)->setEnabled(on[i]);
        // Each caption is enabled with its button, so its text greys with it; eventFilter forwards
        // clicks only to enabled buttons.
        findChild<QLabel*>(QString("RbOption%1Caption").arg(i))->setEnabled(on[i]);
    }
    // The repetition note under option 0 follows that option.
    lblOption0->setEnabled(on[0]);
}

void TFormRainfall::OptionRules()
{
    // Option 2 reads daily rain from a station file, so only it enables the station group; options
    // 2 and 3 both disable the runs group.
    const bool two = RbOption2->isChecked(), three = RbOption3->isChecked();
    GbRuns->setEnabled(!two && !three);
    GbStation->setEnabled(two);
    // The runs field gets the input colour first and the button face when option 2 or 3 is
    // checked; option 3 also sets the runs to 1. With option 2 checked, the station fields get the
    // input colour and the runs field the button face.
    SetGround(mmNoOfRunsWithRandomizedRain, true);
    for (QWidget* w : std::initializer_list<QWidget*>{mmChooseYear, mmRainfallYears, LbRainfallStation})
        SetGround(w, two);
    if (two) SetGround(mmNoOfRunsWithRandomizedRain, false);
    if (three) {
        SetGround(mmNoOfRunsWithRandomizedRain, false);
        mmNoOfRunsWithRandomizedRain->SetiValue(1);
    }
}

void TFormRainfall::FetchRainfallFiles(QListWidget* ListBox)
{
    TQtListControl list(ListBox);
    list.Clear();
    int selected = -1;
    // Only RainfallFormat entries are listed, in catalogue order; the one whose file is the
    // weather's rainfall station file is selected (the last such one if several share it), else
    // the first, else none.
    for (const TSmCatalogueEntry& e : StationCatalogue) {
        if (e.Item.Format != RainfallFormat) continue;
        list.Add(e.Item.Description);
        if (e.Item.FileName == m_weather.RainfallStationFile()) selected = list.Count() - 1;
    }
    if (list.Count() > 0 && selected < 0) selected = 0;
    list.SetItemIndex(selected);
    UpdateStations(ListBox, EditFirstYear, EditLastYear);
}

void TFormRainfall::UpdateStations(QListWidget* ListBox, TYearEdit* First, TYearEdit* Last)
{
    const TQtListControl list(ListBox);
    // The selected description is looked up again in the catalogue; with no selection or no match
    // both years show 0 and the start year is narrowed to 0 to 0.
    const int i =
        list.ItemIndex() < 0 ? -1 : FindStation(list.Item(list.ItemIndex()), RainfallFormat, StationCatalogue);
    if (i < 0) {
        First->setText("0");
        Last->setText("0");
        SetMinMaxValueEditChooseYear(0, 0);
        return;
    }
    const TSmrMenuItem& item = StationCatalogue[static_cast<std::size_t>(i)].Item;
    First->setText(QString::number(item.YearBegin));
    Last->setText(QString::number(item.YearEnd));
    SetMinMaxValueEditChooseYear(item.YearBegin, item.YearEnd);
}

void TFormRainfall::SetMinMaxValueEditChooseYear(int Min, int Max)
{
    // The start year falls back to Min when outside Min..Max, and the count to 1 when it exceeds
    // the span. With years 1990 to 1999, a start of 2005 and a count of 15: start becomes 1990,
    // count 1, range 1 to 10.
    int start = mmChooseYear->iValue();
    if (start < Min || start > Max) start = Min;
    mmChooseYear->Reset(start, Min, Max);
    int years = mmRainfallYears->iValue();
    if (Max - Min + 1 < years) years = 1;
    mmRainfallYears->Reset(years, 1, Max - Min + 1);
}

int TFormRainfall::ShownYear(const TYearEdit* edit) const { return StrToIntOrZero(edit->text().toStdString()); }

void TFormRainfall::LoadRainfall()
{
    // SetOption applies the option rules before the fields are filled.
    SetOption(m_weather.RainfallDataOptions());
    mmNoOfRunsWithRandomizedRain->Reset(m_weather.NoOfRunsWithRandomizedRain(),
                                        m_weather.MinNoOfRunsWithRandomizedRain(),
                                        m_weather.MaxNoOfRunsWithRandomizedRain());
    // The station's years are shown first, so the stored start year and count are reset within
    // first..last and 1..(last - first + 1).
    UpdateStations(LbRainfallStation, EditFirstYear, EditLastYear);
    const int first = ShownYear(EditFirstYear), last = ShownYear(EditLastYear);
    mmChooseYear->Reset(m_weather.RainfallYear(), first, last);
    mmRainfallYears->Reset(m_weather.RainfallConsecutiveYears(), 1, last - first + 1);
}

void TFormRainfall::StartOnWeatherYears(int year, int count)
{
    const int first = ShownYear(EditFirstYear), last = ShownYear(EditLastYear);
    // With no station years both shown years are 0, and the fields are left as they are.
    if (first <= 0 || last < first) return;
    // With years 1990 to 1999, a weather start of 1995 and a count of 8: start 1995, span 5, so
    // the count becomes 5 with range 1 to 5.
    const int start = year >= first && year <= last ? year : first;
    const int span = last - start + 1;
    mmChooseYear->Reset(start, first, last);
    mmRainfallYears->Reset(std::clamp(count, 1, span), 1, span);
}

void TFormRainfall::StoreRainfall()
{
    // With no option checked the weather keeps its stored option.
    if (CheckedOption() >= 0) m_weather.SetRainfallDataOptions(CheckedOption());
    const TQtListControl list(LbRainfallStation);
    SetRainStation(list.Item(list.ItemIndex()));
    m_weather.SetRainfallYear(mmChooseYear->iValue());
    m_weather.SetRainfallConsecutiveYears(mmRainfallYears->iValue());
    m_weather.SetNoOfRunsWithRandomizedRain(mmNoOfRunsWithRandomizedRain->iValue());
}

void TFormRainfall::SetRainStation(const std::string& aDescription)
{
    const int i = aDescription.empty() ? -1 : FindStation(aDescription, RainfallFormat, StationCatalogue);
    if (i < 0) {
        m_weather.SetRainfallStationFile("<none>");
        m_weather.SetRainfallStationDescription("<none>");
        return;
    }
    m_weather.SetRainfallStationFile(StationCatalogue[static_cast<std::size_t>(i)].Item.FileName);
    m_weather.SetRainfallStationDescription(aDescription);
}

void TFormRainfall::StationClick()
{
    UpdateStations(LbRainfallStation, EditFirstYear, EditLastYear);
    // Stored at once: a later Cancel keeps the clicked station.
    StoreRainfall();
    // The leading bar leaves the short part empty, so the file name goes to the status bar and the
    // tooltip is cleared.
    SetHint(LbRainfallStation, "|File: " + FromFileText(m_weather.RainfallStationFile()));
}

void TFormRainfall::StartYearExit()
{
    // With last year 1999 and start 1996 the span is 4, so a count of 6 becomes 4 with range 1 to
    // 4.
    const int span = ShownYear(EditLastYear) - mmChooseYear->iValue() + 1;
    int years = mmRainfallYears->iValue();
    if (span < years) years = span;
    mmRainfallYears->Reset(years, 1, span);
}

void TFormRainfall::accept()
{
    // Only a focused TDxNumMemo is checked; for any other focus widget qobject_cast gives null and
    // OK proceeds.
    if (auto* field = qobject_cast<TDxNumMemo*>(focusWidget())) {
        try {
            field->ExitCheck(nullptr);
        } catch (const std::exception& e) {
            ShowError(e.what());
            return;
        }
    }
    QDialog::accept();
}

void TFormRainfall::reject()
{
    m_weather = m_before;
    QDialog::reject();
}

void TFormRainfall::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    OKBtn->setFocus();
}

bool TFormRainfall::eventFilter(QObject* watched, QEvent* event)
{
    // A left-button release on a caption clicks its button; objects without the property give a
    // null button. The event is not consumed.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* button = qobject_cast<QRadioButton*>(watched->property(ButtonProperty).value<QObject*>());
        if (button && button->isEnabled()) button->click();
    }
    return QDialog::eventFilter(watched, event);
}
