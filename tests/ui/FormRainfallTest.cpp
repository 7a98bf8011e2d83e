// The rainfall options dialog on a weather of its own and a station catalogue made for each test.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "core/SmWeather.h"
#include "reruns/DataCatalogue.h"
#include "reruns/VariableTable.h"
#include "tests/support/FakeDialogs.h"
#include "ui/DxNumMemo.h"
#include "ui/FormRainfall.h"
#include "ui/YearEdit.h"

namespace {
// Builds a catalogue entry keyed by its description. In these tests only the entries with format
// 99 are listed as rainfall stations; De Bilt, with format 0, is never listed.
TSmCatalogueEntry Station(const std::string& description, const std::string& file, int format, int first, int last)
{
    return {description, {description, file, format, first, last}};
}

// The Base colour of a widget's active palette. It is compared with the application's Base colour
// (an open field) or Button colour (a greyed field).
QColor Ground(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }
QColor WindowColour() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

// Formats a field as its text plus its allowed range, for example "1978 in 1971..1980".
QString Range(const TDxIntMemo* m)
{
    return QString("%1 in %2..%3").arg(m->text()).arg(m->iMinimum()).arg(m->iMaximum());
}
}  // namespace

class FormRainfallTest : public QObject {
    Q_OBJECT
private slots:
    // The variable table is loaded once for the whole test case and freed after the last test.
    void initTestCase() { LoadVariableTable(std::string(SEMORA_DATA_DIR) + "/program/SMX_VAR.csv"); }
    void cleanupTestCase() { FreeVariableTable(); }
    // Every test starts with new dialogs, a three-entry catalogue and a weather set to Wet Valley
    // from 1978 for 5 years with option 2.
    void init()
    {
        m_dialogs = std::make_unique<TFakeDialogs>();
        // StationCatalogue is global and is read by the dialog, so cleanup empties it again.
        StationCatalogue = {Station("De Bilt", "DEBILT.", 0, 2000, 2020),
                            Station("Wet Valley", "WET.RAI", 99, 1971, 1980),
                            Station("Dry Hill", "DRY.RAI", 99, 1990, 1995)};
        m_weather = std::make_unique<TSmWeather>();
        m_weather->SetRainfallStationFile("WET.RAI");
        m_weather->SetRainfallYear(1978);
        m_weather->SetRainfallConsecutiveYears(5);
        m_weather->SetRainfallDataOptions(2);
    }
    void cleanup()
    {
        StationCatalogue.clear();
        m_weather.reset();
        m_dialogs.reset();
    }

    // Each expected string holds five enabled flags, one character per widget.
    void optionsFollowTheWeatherFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("enabled");  // options 0 to 3, then the note under option 0
        QTest::newRow("daily weather") << 0 << "01100";
        QTest::newRow("monthly climate") << 1 << "11101";
        QTest::newRow("format 2") << 2 << "00110";
        QTest::newRow("format 3") << 3 << "00110";
        // An unknown format leaves what the last known one set.
        QTest::newRow("unknown after 2") << 7 << "00110";
        QTest::newRow("negative after 2") << -1 << "00110";
    }
    void optionsFollowTheWeatherFormat()
    {
        QFETCH(int, format);
        QFETCH(QString, enabled);
        TFormRainfall dialog(*m_weather);
        // Unknown formats are preceded by format 2, so the outcome shows what an unknown format
        // leaves in place.
        if (format > 3 || format < 0) dialog.InitRbOptions(2);
        dialog.InitRbOptions(format);
        QString got;
        for (QWidget* w : std::initializer_list<QWidget*>{dialog.RbOption0, dialog.RbOption1, dialog.RbOption2,
                                                          dialog.RbOption3, dialog.lblOption0})
            got += w->isEnabled() ? '1' : '0';
        QCOMPARE(got, enabled);
    }

    // Format 2 forbids option 1, yet the stored option 1 stays checked, greyed out, while options
    // 2 and 3 stay enabled.
    void aStoredOptionTheFormatForbidsStaysCheckedButDisabled()
    {
        m_weather->SetRainfallDataOptions(1);
        TFormRainfall dialog(*m_weather);
        dialog.InitRbOptions(2);
        dialog.LoadRainfall();
        QVERIFY(dialog.RbOption1->isChecked());
        QVERIFY(!dialog.RbOption1->isEnabled());
        QVERIFY(dialog.RbOption2->isEnabled() && dialog.RbOption3->isEnabled());
    }

    // For each option: whether the station group and the runs group are enabled, and the run count
    // shown afterwards.
    void optionRulesSetGroupsColoursAndRuns_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("stationsOn");
        QTest::addColumn<bool>("runsOn");
        QTest::addColumn<QString>("runs");
        QTest::newRow("generate") << 0 << false << true << "4";
        QTest::newRow("distribute") << 1 << false << true << "4";
        QTest::newRow("rain file") << 2 << true << false << "4";
        // Option 3 forces the run count to 1, whatever was stored.
        QTest::newRow("as in weather") << 3 << false << false << "1";
    }
    void optionRulesSetGroupsColoursAndRuns()
    {
        QFETCH(int, option);
        QFETCH(bool, stationsOn);
        QFETCH(bool, runsOn);
        QFETCH(QString, runs);
        // The stored option always differs from the one then set, so SetOption acts as a change.
        // Stored runs are 4.
        m_weather->SetRainfallDataOptions(option == 0 ? 1 : 0);
        m_weather->SetNoOfRunsWithRandomizedRain(4);
        TFormRainfall dialog(*m_weather);
        dialog.InitRbOptions(1);
        dialog.LoadRainfall();
        dialog.SetOption(option);
        QCOMPARE(dialog.GbStation->isEnabled(), stationsOn);
        QCOMPARE(dialog.GbRuns->isEnabled(), runsOn);
        // Fields in an enabled group get the window colour, those in a disabled group the button
        // face.
        const QColor station = stationsOn ? WindowColour() : ButtonFace();
        QCOMPARE(Ground(dialog.mmChooseYear), station);
        QCOMPARE(Ground(dialog.mmRainfallYears), station);
        QCOMPARE(Ground(dialog.LbRainfallStation), station);
        QCOMPARE(Ground(dialog.mmNoOfRunsWithRandomizedRain), runsOn ? WindowColour() : ButtonFace());
        QCOMPARE(dialog.mmNoOfRunsWithRandomizedRain->text(), runs);
    }

    // Wet Valley covers 1971 to 1980. Before any check, the consecutive years are limited to the
    // station's full span, 1980 - 1971 + 1 = 10.
    void theStationsYearsLimitTheStartAndTheConsecutiveYears()
    {
        TFormRainfall dialog(*m_weather);
        dialog.InitRbOptions(1);
        dialog.LoadRainfall();
        QCOMPARE(dialog.LbRainfallStation->currentItem()->text(), QString("Wet Valley"));
        QCOMPARE(dialog.EditFirstYear->text() + "_" + dialog.EditLastYear->text(), QString("1971_1980"));
        QCOMPARE(Range(dialog.mmChooseYear), QString("1978 in 1971..1980"));
        QCOMPARE(Range(dialog.mmRainfallYears), QString("5 in 1..10"));
        // Leaving the start year: three years are left from 1978 on.
        dialog.mmChooseYear->ExitCheck(nullptr);
        QCOMPARE(Range(dialog.mmRainfallYears), QString("3 in 1..3"));
    }

    // The start year 1975 is outside Dry Hill's 1990 to 1995. It moves to 1990, the 8 years reset
    // to 1 within a maximum of 1995 - 1990 + 1 = 6, and the weather is written at once.
    void aStationWithoutTheStartYearMovesItAndStoresAtOnce()
    {
        m_weather->SetRainfallYear(1975);
        m_weather->SetRainfallConsecutiveYears(8);
        TFormRainfall dialog(*m_weather);
        dialog.InitRbOptions(1);
        dialog.LoadRainfall();
        dialog.LbRainfallStation->setCurrentRow(1);
        QCOMPARE(Range(dialog.mmChooseYear), QString("1990 in 1990..1995"));
        QCOMPARE(Range(dialog.mmRainfallYears), QString("1 in 1..6"));
        QCOMPARE(m_weather->RainfallStationFile(), std::string("DRY.RAI"));
        QCOMPARE(m_weather->RainfallStationDescription(), std::string("Dry Hill"));
        QCOMPARE(m_weather->RainfallYear(), 1990);
        QCOMPARE(m_weather->RainfallConsecutiveYears(), 1);
        QCOMPARE(dialog.LbRainfallStation->statusTip(), QString("File: DRY.RAI"));
    }

    // A station click stores at once, but Cancel must still leave the session as it was:
    // station, option, years and runs.
    void aStationClickThenCancelLeavesTheSessionAsItWas()
    {
        m_weather->SetRainfallDataOptions(1);
        // A copy of the weather before the dialog, used to check that station, runs and option
        // come back.
        const TSmWeather before = *m_weather;
        TFormRainfall dialog(*m_weather);
        dialog.InitRbOptions(1);
        dialog.LoadRainfall();
        // A zero-delay shot runs the clicks inside exec's event loop, after the dialog has
        // started.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.RbOption2->click();
            dialog.LbRainfallStation->setCurrentRow(1);
            QCOMPARE(dialog.mmChooseYear->iValue(), 1990);
            dialog.CancelBtn->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(m_weather->RainfallStationFile(), before.RainfallStationFile());
        QCOMPARE(m_weather->RainfallStationDescription(), before.RainfallStationDescription());
        // Option 2 was clicked, but Cancel brings back option 1 together with 1978 and 5 years.
        QCOMPARE(m_weather->RainfallDataOptions(), 1);
        QCOMPARE(m_weather->RainfallYear(), 1978);
        QCOMPARE(m_weather->RainfallConsecutiveYears(), 5);
        QCOMPARE(m_weather->NoOfRunsWithRandomizedRain(), before.NoOfRunsWithRandomizedRain());
    }

    void escapeIsCancelToo()
    {
        TFormRainfall dialog(*m_weather);
        dialog.InitRbOptions(1);
        dialog.LoadRainfall();
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.LbRainfallStation->setCurrentRow(1);
            // Escape rejects the dialog just as Cancel does, undoing the station's immediate
            // store.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(m_weather->RainfallStationFile(), std::string("WET.RAI"));
        QCOMPARE(m_weather->RainfallYear(), 1978);
    }

    void okStoresEveryValue()
    {
        TFormRainfall dialog(*m_weather);
        dialog.InitRbOptions(2);
        dialog.LoadRainfall();
        dialog.SetOption(3);
        dialog.mmChooseYear->SetiValue(1972);
        dialog.mmRainfallYears->SetiValue(4);
        // OK is clicked from inside exec; StoreRainfall is then called explicitly to write the
        // fields.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.OKBtn->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        dialog.StoreRainfall();
        QCOMPARE(m_weather->RainfallDataOptions(), 3);
        // Option 3 forces the runs to 1.
        QCOMPARE(m_weather->NoOfRunsWithRandomizedRain(), 1);
        QCOMPARE(m_weather->RainfallYear(), 1972);
        QCOMPARE(m_weather->RainfallConsecutiveYears(), 4);
        QCOMPARE(m_weather->RainfallStationFile(), std::string("WET.RAI"));
    }

    void okWithARefusedFieldStaysOpen()
    {
        TFormRainfall dialog(*m_weather);
        dialog.InitRbOptions(1);
        dialog.LoadRainfall();
        // The dialog must be active and the start year focused so that accept validates the field
        // being edited.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.mmChooseYear->setFocus();
        QTRY_VERIFY(dialog.mmChooseYear->hasFocus());
        // 2500 lies beyond Wet Valley's last year, 1980.
        dialog.mmChooseYear->setText("2500");
        // The refused value keeps the dialog open, leaves the result Rejected, restores 1978 and
        // shows one error.
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.mmChooseYear->text(), QString("1978"));
        QCOMPARE(m_dialogs->Texts("Error").size(), std::size_t(1));
    }

    void withoutRainfallStationsTheStationIsNone()
    {
        StationCatalogue = {Station("De Bilt", "DEBILT.", 0, 2000, 2020)};
        m_weather->SetRainfallYear(0);
        m_weather->SetRainfallConsecutiveYears(1);
        TFormRainfall dialog(*m_weather);
        dialog.InitRbOptions(1);
        dialog.LoadRainfall();
        QCOMPARE(dialog.LbRainfallStation->count(), 0);
        QCOMPARE(dialog.EditFirstYear->text() + "_" + dialog.EditLastYear->text(), QString("0_0"));
        QCOMPARE(Range(dialog.mmChooseYear), QString("0 in 0..0"));
        QCOMPARE(Range(dialog.mmRainfallYears), QString("1 in 1..1"));
        dialog.StoreRainfall();
        QCOMPARE(m_weather->RainfallStationFile(), std::string("<none>"));
        QCOMPARE(m_weather->RainfallStationDescription(), std::string("<none>"));
    }

    // A session file missing from the catalogue selects row 0, Wet Valley, and storing writes it
    // over the unknown name.
    void anUnknownSessionStationSelectsTheFirst()
    {
        m_weather->SetRainfallStationFile("GONE.RAI");
        TFormRainfall dialog(*m_weather);
        dialog.InitRbOptions(1);
        dialog.LoadRainfall();
        QCOMPARE(dialog.LbRainfallStation->currentRow(), 0);
        dialog.StoreRainfall();
        QCOMPARE(m_weather->RainfallStationFile(), std::string("WET.RAI"));
    }

    void captionsAndStartState()
    {
        TFormRainfall dialog(*m_weather);
        QCOMPARE(dialog.windowTitle(), QString("Rainfall"));
        QCOMPARE(dialog.findChild<QLabel*>("RbOption2Caption")->text(),
                 QString("READS daily rainfall from separate rainfall file."));
        QCOMPARE(dialog.lblOption0->text(), QString("Requires repetition for a number of years"));
        // Before LoadRainfall no option is checked, which CheckedOption reports as -1.
        QCOMPARE(dialog.CheckedOption(), -1);
        // No option yet: the runs are open, the station closed.
        QVERIFY(dialog.GbRuns->isEnabled());
        QVERIFY(!dialog.GbStation->isEnabled());
        dialog.show();
        // Once shown, the OK button takes the focus; QTRY waits for the show to be processed.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog.OKBtn));
    }

private:
    // Both are recreated for each test in init and released in cleanup.
    std::unique_ptr<TFakeDialogs> m_dialogs;
    std::unique_ptr<TSmWeather> m_weather;
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(FormRainfallTest)
#include "FormRainfallTest.moc"
