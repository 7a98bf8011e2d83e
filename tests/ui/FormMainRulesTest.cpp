// The main window's enabling rules and the behaviour of its lists and year fields, driven as
// a user would on a copy of the sample workspace.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <fstream>

#include "core/SmSession.h"
#include "tests/ui/MainWindowFixture.h"
#include "textio/StrUtils.h"
#include "ui/DxNumMemo.h"
#include "ui/Hints.h"
#include "ui/RadioGroup.h"

namespace {
void ClickItem(TFormMain& w, const char* group, int index)
{
    // Radio buttons are named group_index, for example RgStartDay_2. Clicking them, rather than
    // calling setChecked, runs the window's handlers as a user's click would.
    Child<QRadioButton>(w, (QString(group) + "_" + QString::number(index)).toUtf8().constData())->click();
}

void SetTicked(TFormMain& w, const char* box, bool ticked)
{
    // The box is clicked only when its state differs, so a box already in the wanted state is not
    // toggled twice, and its handler runs at most once.
    auto* check = Child<QCheckBox>(w, box);
    if (check->isChecked() != ticked) check->click();
}

bool NutrientsShown(TFormMain& w)
{
    auto* pages = Child<QTabWidget>(w, "PageControl");
    // Visibility is looked up by the tab's widget, not by position, so the check still holds while
    // other tabs are hidden.
    return pages->isTabVisible(pages->indexOf(Child<QWidget>(w, "TabNutrients")));
}

int RowOf(QListWidget* list, const QString& text)
{
    // Returns the first row whose text matches exactly, or -1 if none does.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) return i;
    return -1;
}

// The number after "NAME =" in a data file.
double FileValue(const std::string& file, const std::string& name)
{
    // Takes the first line that starts with name and contains '='. The text after the first '=' is
    // cut at '!', trimmed and converted: "SMW = 0.10 ! wilting" gives 0.10. If no such line
    // exists, the result is -1.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name, 0) == 0 && line.find('=') != std::string::npos) {
            std::string value = line.substr(line.find('=') + 1);
            return StrToFloatOrZero(TrimBlanks(value.substr(0, value.find('!'))));
        }
    return -1;
}
}  // namespace

class FormMainRulesTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_fixture = std::make_unique<TMainWindowFixture>();
        // A monthly weather station with the years 1990 to 1995.
        m_fixture->dir.Write("meteo/climd/TESTVILL.MON",
                             "** SMXDESCRIPTION=Testville (XX), monthly weather\r\n** SMXFORMAT=0\r\n"
                             "** SMXYEARS=1990-1995\r\n");
        // The station file is written before Open, so the window's station list can include it
        // when it loads.
        m_window = m_fixture->Open();
    }
    void cleanup()
    {
        m_window.reset();
        m_fixture.reset();
    }

    void enablingRules_data()
    {
        // level, start and end are the button indices of RgProductionLevels, RgStartDay and
        // RgEndDay. format is the row of LbWeatherFormat. Each row names the widgets that must be
        // enabled or disabled. The number in a row name groups the cases of one rule.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("groundwater");
        QTest::addColumn<bool>("drainage");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("disabled");
        const QStringList waterLimited = {"RgTypeOfWaterLimitedCropGrowth", "RgSoilWaterBalance", "mmStartDay",
                                          "lblStartday"};
        QTest::newRow("1 potential only") << 0 << 0 << 0 << false << false << 2 << QStringList{} << waterLimited;
        QTest::newRow("1 water-limited") << 1 << 0 << 0 << false << false << 2 << waterLimited << QStringList{};
        QTest::newRow("3 fixed emergence")
            << 1 << 0 << 0 << false << false << 2 << QStringList{"mmFixedEmergenceDate"}
            << QStringList{"mmFixedSowingDate", "mmEarliestSowingDate", "mmUltimateSowingDate"};
        QTest::newRow("3 fixed sowing") << 1 << 1 << 0 << false << false << 2 << QStringList{"mmFixedSowingDate"}
                                        << QStringList{"mmFixedEmergenceDate", "mmEarliestSowingDate",
                                                       "mmUltimateSowingDate"};
        QTest::newRow("3 variable sowing")
            << 1 << 2 << 0 << false << false << 2 << QStringList{"mmEarliestSowingDate", "mmUltimateSowingDate"}
            << QStringList{"mmFixedEmergenceDate", "mmFixedSowingDate"};
        QTest::newRow("4 fixed end") << 1 << 0 << 0 << false << false << 2 << QStringList{"mmFixedEndDate"}
                                     << QStringList{"mmMaximumDuration"};
        QTest::newRow("4 maturity") << 1 << 0 << 1 << false << false << 2 << QStringList{"mmMaximumDuration"}
                                    << QStringList{"mmFixedEndDate"};
        QTest::newRow("4 both") << 1 << 0 << 2 << false << false << 2
                                << QStringList{"mmFixedEndDate", "mmMaximumDuration"} << QStringList{};
        QTest::newRow("5 no groundwater")
            << 1 << 0 << 0 << false << false << 2 << QStringList{"mmInitialAvailableSoilWater", "mmMaximumMoisture"}
            << QStringList{"mmInitialGroundWaterTable", "CbDrainage", "mmDrainageDepth"};
        QTest::newRow("5 groundwater") << 1 << 0 << 0 << true << false << 2
                                       << QStringList{"mmInitialGroundWaterTable", "CbDrainage"}
                                       << QStringList{"mmInitialAvailableSoilWater", "mmMaximumMoisture",
                                                      "mmDrainageDepth"};
        QTest::newRow("6 drainage") << 1 << 0 << 0 << true << true << 2 << QStringList{"mmDrainageDepth"}
                                    << QStringList{};
        // BtnRainfallOptions is disabled only for potential production with start index 0. Start
        // index 2, or the water-limited level, turns it on.
        QTest::newRow("7 potential, fixed emergence")
            << 0 << 0 << 0 << false << false << 2 << QStringList{} << QStringList{"BtnRainfallOptions"};
        QTest::newRow("7 potential, variable sowing")
            << 0 << 2 << 0 << false << false << 2 << QStringList{"BtnRainfallOptions"} << QStringList{};
        QTest::newRow("7 water-limited") << 1 << 1 << 0 << false << false << 2 << QStringList{"BtnRainfallOptions"}
                                         << QStringList{};
        // Format row 1 disables both year fields, while row 0 enables them, as the station test
        // below also uses.
        QTest::newRow("8 monthly climate averages")
            << 1 << 0 << 0 << false << false << 1 << QStringList{} << QStringList{"mmYear", "mmConsecutiveYears"};
        QTest::newRow("8 monthly weather")
            << 1 << 0 << 0 << false << false << 0 << QStringList{"mmYear", "mmConsecutiveYears"} << QStringList{};
    }
    void enablingRules()
    {
        QFETCH(int, level);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, groundwater);
        QFETCH(bool, drainage);
        QFETCH(int, format);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, disabled);
        TFormMain& w = *m_window;
        // The level changes twice, so that rule 1 has to act whatever the session held.
        ClickItem(w, "RgProductionLevels", level == 0 ? 1 : 0);
        ClickItem(w, "RgProductionLevels", level);
        ClickItem(w, "RgStartDay", start);
        ClickItem(w, "RgEndDay", end);
        SetTicked(w, "CbGroundwater", groundwater);
        SetTicked(w, "CbDrainage", drainage);
        // Changing the current row triggers the same response as a user's selection.
        Child<QListWidget>(w, "LbWeatherFormat")->setCurrentRow(format);
        for (const QString& name : enabled)
            QVERIFY2(Child<QWidget>(w, name.toUtf8().constData())->isEnabled(), qPrintable(name));
        for (const QString& name : disabled)
            QVERIFY2(!Child<QWidget>(w, name.toUtf8().constData())->isEnabled(), qPrintable(name));
    }

    void nutrientsTabOnlyForNutrientLimitedGrowth()
    {
        TFormMain& w = *m_window;
        // The order 2, 0, 1, 2 makes the tab both hide and reappear, and checks that level 1 keeps
        // it hidden after level 0.
        for (int level : {2, 0, 1, 2}) {
            ClickItem(w, "RgProductionLevels", level);
            QCOMPARE(NutrientsShown(w), level == 2);
        }
    }

    void disabledFieldsShowTheButtonFace()
    {
        TFormMain& w = *m_window;
        // The window is given a size and shown so that grab renders the fields at real sizes.
        // End-day index 0 enables the fixed end date and disables the maximum duration, as in the
        // "4 fixed end" case.
        w.resize(900, 700);
        w.show();
        Child<QTabWidget>(w, "PageControl")->setCurrentWidget(Child<QWidget>(w, "TabTimer"));
        ClickItem(w, "RgEndDay", 0);
        auto* on = Child<TDxIntMemo>(w, "mmFixedEndDate");
        auto* off = Child<TDxIntMemo>(w, "mmMaximumDuration");
        // The fields are cleared so that no digits fall on the sampled pixel.
        on->clear();
        off->clear();
        // Sampled inside the frame, left of the right-aligned text.
        auto ground = [](QWidget* field) { return field->grab().toImage().pixelColor(6, field->height() / 2); };
        QCOMPARE(ground(on), on->palette().color(QPalette::Active, QPalette::Base));
        QCOMPARE(ground(off), off->palette().color(QPalette::Active, QPalette::Button));
        // Without this check, the two comparisons above could both pass if Base and Button were
        // the same colour.
        QVERIFY(ground(on) != ground(off));
    }

    void uncheckingGroundwaterUnticksAndDisablesDrainage()
    {
        TFormMain& w = *m_window;
        SetTicked(w, "CbGroundwater", true);
        SetTicked(w, "CbDrainage", true);
        QVERIFY(Child<QWidget>(w, "mmDrainageDepth")->isEnabled());
        SetTicked(w, "CbGroundwater", false);
        // Turning groundwater off unticks drainage as well as disabling it, so the stored session
        // has drainage 0 and not a hidden ticked value.
        QVERIFY(!Child<QCheckBox>(w, "CbDrainage")->isChecked());
        QVERIFY(!Child<QCheckBox>(w, "CbDrainage")->isEnabled());
        QVERIFY(!Child<QWidget>(w, "mmDrainageDepth")->isEnabled());
        w.StoreControls();
        QCOMPARE(CurrentSession->Hydrology.Drainage(), 0);
    }

    void stationYearsLimitStartAndConsecutiveYears()
    {
        TFormMain& w = *m_window;
        auto* year = Child<TDxIntMemo>(w, "mmYear");
        auto* years = Child<TDxIntMemo>(w, "mmConsecutiveYears");
        // Format row 0 is chosen first, so the station list offers the monthly file written in
        // init.
        Child<QListWidget>(w, "LbWeatherFormat")->setCurrentRow(0);
        auto* stations = Child<QListWidget>(w, "LbStation");
        const int row = RowOf(stations, "Testville (XX), monthly weather");
        QVERIFY(row >= 0);
        stations->setCurrentRow(row);
        // The first and last years come from the SMXYEARS line of the station file.
        QCOMPARE(Child<QLineEdit>(w, "EditFirstYear")->text(), QString("1990"));
        QCOMPARE(Child<QLineEdit>(w, "EditLastYear2")->text(), QString("1995"));
        QCOMPARE(Child<QLabel>(w, "Lbweather")->text(), QString("Selected station: \nTestville (XX), monthly weather"));
        QCOMPARE(HintOf(stations), QString("|File: TESTVILL.MON"));
        // The sample session starts in 2000, after the station's years.
        QCOMPARE(year->iValue(), 1990);
        // The years are checked before the consecutive-year limit is shown.
        QCOMPARE(year->iMaximum(), 1995);
        // The first argument sets the value, so consecutive years start at 6, the full 1990–1995
        // span.
        years->Reset(6, 1, 6);
        year->setFocus();
        year->setText("1993");
        // CommitActiveEdit applies the focused year field. From 1993, only 1995 − 1993 + 1 = 3
        // years remain, so both the value and the maximum of consecutive years drop to 3.
        w.CommitActiveEdit();
        QCOMPARE(years->iValue(), 3);
        QCOMPARE(years->iMaximum(), 3);
        w.StoreControls();
        QCOMPARE(CurrentSession->Weather.Year(), 1993);
        QCOMPARE(CurrentSession->Weather.ConsecutiveYears(), 3);
        QCOMPARE(CurrentSession->Weather.StationFile(), std::string("TESTVILL.MON"));
    }

    void anEarlierStartYearBecomesTheStationsFirstOnLoading()
    {
        TSmWeather& weather = CurrentSession->Weather;
        weather.SetWeatherFormatNo(0);
        weather.SetStationFile("TESTVILL.MON");
        weather.SetStationDescription("Testville (XX), monthly weather");
        weather.SetYear(1980);
        weather.SetConsecutiveYears(10);
        // On loading, 1980 is raised to the station's first year, 1990, and 10 consecutive years
        // are cut to 1995 − 1990 + 1 = 6.
        m_window->LoadControls();
        QCOMPARE(Child<TDxIntMemo>(*m_window, "mmYear")->iValue(), 1990);
        QCOMPARE(Child<TDxIntMemo>(*m_window, "mmConsecutiveYears")->iValue(), 6);
    }

    void soilClickBoundsTheMoistureBySoilFile()
    {
        TFormMain& w = *m_window;
        auto* soils = Child<QListWidget>(w, "LbSoilNo");
        auto* moisture = Child<TDxFloatMemo>(w, "mmMaximumMoisture");
        QVERIFY(soils->count() >= 2);
        for (int row = 0; row < soils->count(); ++row) {
            // Far above every soil's saturation: the click must bring it down.
            moisture->Reset(5.0, 0.0, 10.0);
            // A soil click sets the moisture bounds from that soil file's SMW and SM0. The value
            // of 5.0 is above SM0, so it is pulled down to SM0.
            soils->setCurrentRow(row);
            const std::string file = TSmSoil::SoilFileFromListbox(row);
            const std::string path = m_fixture->dir.str() + "soild/" + file;
            const double smw = FileValue(path, "SMW"), sm0 = FileValue(path, "SM0");
            QVERIFY2(smw > 0 && sm0 > smw, file.c_str());
            QCOMPARE(moisture->fMinimum(), smw);
            QCOMPARE(moisture->fMaximum(), sm0);
            QCOMPARE(moisture->fValue(), sm0);
            QCOMPARE(HintOf(soils), "|File: " + QString::fromStdString(file));
            // Unlike a crop click, a soil click writes the soil file into the session at once.
            QCOMPARE(CurrentSession->Soil.SoilFile(), file);
        }
    }

    void cropClickShowsTheFileWithoutStoringIt()
    {
        TFormMain& w = *m_window;
        auto* crops = Child<QListWidget>(w, "LbCropNo");
        const std::string before = CurrentSession->Crop.CropFile();
        // A row other than the current one is chosen, so the click is a real change. The file name
        // is taken from the hint by dropping its "|File: " prefix.
        const int row = crops->currentRow() == 0 ? 1 : 0;
        crops->setCurrentRow(row);
        const QString file = HintOf(crops).mid(QString("|File: ").size());
        QVERIFY(!file.isEmpty());
        QCOMPARE(Child<QLabel>(w, "lbcrop")->text(), "Selected crop: \n" + crops->item(row)->text());
        QVERIFY(Child<QPlainTextEdit>(w, "mmCropInfo")->toPlainText().contains("CRPNAM"));
        // The click only shows the crop; the session keeps its old file until StoreControls.
        QCOMPARE(CurrentSession->Crop.CropFile(), before);
        w.StoreControls();
        QCOMPARE(QString::fromStdString(CurrentSession->Crop.CropFile()), file);
    }

private:
    std::unique_ptr<TMainWindowFixture> m_fixture;
    std::unique_ptr<TFormMain> m_window;
};

QTEST_MAIN(FormMainRulesTest)
#include "FormMainRulesTest.moc"
