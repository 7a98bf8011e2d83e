// The graph view's chart keeper on crafted output files: which tables it finds, the units it
// learns, the series it builds from plain and composite columns, and the axis rules.
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>
#include <fstream>

#include "results/ChartView.h"
#include "results/GraphColumns.h"
#include "results/SmTable.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"

namespace {

// The names line and the units line of a potential table, with the model's CRLF line ends. The
// units line has ten words for fourteen names, because YEAR, DAY, IDSEM and DVS carry no unit. A
// unit offset of 4 therefore pairs the first unit, degrd, with the fifth name, TSUM, and the last
// unit, kg/ha/d, with DMI.
const char* potentialHeader =
    " YEAR  DAY IDSEM   DVS    TSUM     WLV     WST     WSO    TAGP    LAI    TRA    GASS    MRES     DMI\r\n"
    "                         degrd   kg/ha   kg/ha   kg/ha   kg/ha  m2/m2   mm/d    CH2O    CH2O kg/ha/d\r\n";

// Builds the lines that open a run: the RUNNAM line, the weather lines with the start year, the
// crop line, a blank line and the production heading. The plotted titles the tests expect, such as
// "R1,1985(1)", are made from the run name, this start year and the file number.
std::string Run(const std::string& name, const std::string& year)
{
    return "RUNNAM -> " + name + "\r\nWEATHER-> station: Crafted\r\n   file: x.cli start year: " + year +
           "\r\nCROP -> name: test\r\n\r\nPOTENTIAL CROP PRODUCTION\r\n";
}

// Day d of a potential table: WLV = 10 d + k, WST = 2 d, WSO = d, TAGP their sum.
std::string Row(int day, int k = 0)
{
    // Worked example: Row(20, 5) gives WLV 205, WST 40, WSO 20 and TAGP 265. Every row says year
    // 1985, whatever year the run header gives.
    const int wlv = 10 * day + k, wst = 2 * day, wso = day;
    return " 1985 " + std::to_string(day) + " 0 0.50 100.0 " + std::to_string(wlv) + " " + std::to_string(wst) + " " +
           std::to_string(wso) + " " + std::to_string(wlv + wst + wso) + " 1.00 2.00 3.0 4.0 5.0\r\n";
}

}  // namespace

// Each slot builds a crafted output file, sets up a file slot with Setup and calls Draw. It then
// checks the plotted data, the chart series and the axes that the TSmTable left behind.
class SmTableTest : public QObject {
    Q_OBJECT
private slots:
    // Every test gets a new directory, chart, view and table. The QChartView takes ownership of
    // the chart, so m_chart is not deleted here.
    void init()
    {
        m_dir = std::make_unique<TTempDir>();
        m_chart = new TTitledChart;
        m_view = std::make_unique<QChartView>(m_chart);
        m_table = std::make_unique<TSmTable>(m_view.get(), m_chart);
    }
    // The table goes first because it holds the view and the chart. Resetting the view then
    // deletes the chart with it.
    void cleanup()
    {
        m_table.reset();
        m_view.reset();
        m_dir.reset();
    }

    // Only the R1 and R2 tables are expected. The table before any RUNNAM line is never plotted,
    // and neither is the R3 table, whose header has no IDSEM.
    void tablesAreFoundOnlyAfterARunName()
    {
        // A table before any run name, then two runs; the third table's header lacks IDSEM.
        const std::string file = Write(
            "a.out", std::string(potentialHeader) + Row(1) + "\r\n" + Run("R1", "1985") + potentialHeader + Row(10) +
                         Row(20) + Row(30) + "\r\n" + Run("R2", "1986") + potentialHeader + Row(10, 5) + Row(20, 5) +
                         "\r\n" + Run("R3", "1987") + " YEAR  DAY   DVS    TSUM\r\n   degrd\r\n 1985 1 0.1 1.0\r\n");
        // File slot 1 uses the potential column set (kind 1) with unit offset 4 and plots WLV,
        // which is chosen by its description.
        Setup(1, file, 1, 4, "Living Leaves (WLV)");
        m_table->Draw();
        const auto& p = m_table->Plotted();
        QCOMPARE(int(p.size()), 2);
        QCOMPARE(QString::fromStdString(p[0].Title), QString("R1,1985(1)"));
        QCOMPARE(QString::fromStdString(p[1].Title), QString("R2,1986(1)"));
        // Row(10), Row(20) and Row(30) give WLV 100, 200 and 300. The R2 rows, built with k = 5,
        // give 105 and 205.
        QCOMPARE(p[0].Y, (std::vector<double>{100, 200, 300}));
        QCOMPARE(p[0].Labels, (std::vector<std::string>{"10", "20", "30"}));
        QCOMPARE(p[0].X, (std::vector<double>{10, 20, 30}));
        QCOMPARE(p[0].FirstYear, 1985);
        QCOMPARE(p[1].Y, (std::vector<double>{105, 205}));
        // The chart holds the same: line series of width 2 named like the plotted ones.
        auto* s = qobject_cast<QLineSeries*>(m_chart->series().at(1));
        QVERIFY(s);
        QCOMPARE(s->name(), QString("R2,1986(1)"));
        QCOMPARE(s->pen().width(), 2);
        // Each point stands at its own day, not at its row number.
        QCOMPARE(s->at(1), QPointF(20, 205));
        // The chart's own left title stays "Title"; the column name and its unit go to the axis
        // title instead.
        QCOMPARE(m_chart->LeftTitle(), QString("Title"));
    }

    void unitsAreLearntFromTheUnitsLine_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("axisTitle");
        // TSUM is the fifth name, so with offset 4 it takes the first unit word, degrd.
        QTest::newRow("potential, offset 4")
            << 1 << 4 << QString(potentialHeader) + QString::fromStdString(Row(5)) << "Temperature Sum (TSUM)"
            << "TSUM (degrd)";
        QTest::newRow("potential, last column")
            << 1 << 4 << QString(potentialHeader) + QString::fromStdString(Row(5)) << "Dry Matter Increase Rate (DMI)"
            << "DMI (kg/ha/d)";
        // Sixteen names over fourteen units, so the offset is 2: YEAR and DAY have no unit.
        const QString water =
            " YEAR  DAY     WLV     WST     WSO    TAGP    LAI    RD     SM  RESRV  AVAIL   RAIN    TRA    EVA  wet  "
            "dry\r\n             kg/ha   kg/ha   kg/ha   kg/ha  m2/m2    cm vol.fr     cm     cm     mm   mm/d   mm/d "
            "days days\r\n 1991   60  1 2 3 6 0.1 10 0.132 21.54 1.08 234.6 0.00 1.42 0 4\r\n";
        // SM is the ninth name. Subtracting the offset of 2 gives the seventh unit word, vol.fr.
        QTest::newRow("water-limited, offset 2") << 3 << 2 << water << "Soil Moisture Content (SM)"
                                                 << "SM (vol.fr)";
        QTest::newRow("water-limited, first unit") << 3 << 2 << water << "Living Leaves (WLV)"
                                                   << "WLV (kg/ha)";
        // A composite column title joins its words without blanks. Its unit comes out as cm, which
        // RESRV and AVAIL both have.
        QTest::newRow("water-limited, composite") << 3 << 2 << water << "RESRV + AVAIL"
                                                  << "RESRV+AVAIL (cm)";
    }
    void unitsAreLearntFromTheUnitsLine()
    {
        QFETCH(int, kind);
        QFETCH(int, offset);
        QFETCH(QString, text);
        QFETCH(QString, column);
        const std::string file = Write("u.out", Run("R1", "1985") + text.toStdString() + "\r\n");
        Setup(1, file, kind, offset, column.toStdString());
        m_table->Draw();
        QVERIFY(!m_table->Plotted().empty());
        QTEST(m_table->AxisY(TYAxis::Left)->titleText(), "axisTitle");
        // The bottom axis reads "DAY (n)" for every row of this data set.
        QCOMPARE(m_table->AxisX()->titleText(), QString("DAY (n)"));
    }

    void unitsOnceLearntStay()
    {
        // The first "degrd" of the header is replaced by "Cdays", so R2's units line differs from
        // R1's in TSUM's unit only.
        const std::string other =
            std::string(potentialHeader).replace(std::string(potentialHeader).find("degrd"), 5, "Cdays");
        const std::string file =
            Write("s.out", Run("R1", "1985") + potentialHeader + Row(1) + "\r\n" + Run("R2", "1986") + other + Row(1));
        Setup(1, file, 1, 4, "Temperature Sum (TSUM)");
        m_table->Draw();
        QCOMPARE(int(m_table->Plotted().size()), 2);
        // The second table's "Cdays" does not replace the unit already learnt from the first, so
        // degrd remains.
        QCOMPARE(QString::fromStdString(m_table->GetYColumnUnit(1)), QString("degrd"));
    }

    // Each word of "WLV + WST + WSO = TAGP" becomes its own series, with the word added to the run
    // title.
    void compositeColumnsGiveOneSeriesPerWord()
    {
        const std::string file = Write("c.out", Run("R1", "1985") + potentialHeader + Row(10) + Row(20) + "\r\n");
        Setup(1, file, 1, 4, "WLV + WST + WSO = TAGP");
        m_table->Draw();
        const auto& p = m_table->Plotted();
        QCOMPARE(int(p.size()), 4);
        const char* titles[] = {"R1,1985,WLV(1)", "R1,1985,WST(1)", "R1,1985,WSO(1)", "R1,1985,TAGP(1)"};
        // The values of Row(20): WLV 200, WST 40, WSO 20 and TAGP 260. They are compared with the
        // second point of each series.
        const double day20[] = {200, 40, 20, 260};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(QString::fromStdString(p[i].Title), QString(titles[i]));
            QCOMPARE(p[i].Y.at(1), day20[i]);
            QVERIFY(!p[i].Bars);
        }
        QCOMPARE(m_table->AxisY(TYAxis::Left)->titleText(), QString("WLV+WST+WSO=TAGP (kg/ha)"));
    }

    void compositeColumnsOfTheWaterLimitedKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("suffixes");
        QTest::addColumn<QList<double>>("values");
        // Kind 2 is the set with groundwater columns and kind 3 the set without them. Both use
        // offset 2.
        QTest::newRow("with groundwater") << 2 << "YEAR DAY WLV WST WSO LAI RD RAIN TRA EVAP SM SS ZT wet dry"
                                          << "1990 120 1 2 3 0.5 40 12.0 3.25 0.75 0.3 0.0 150 0 2"
                                          << "TRA + EVAP" << QStringList{",TRA", ",EVAP"} << QList<double>{3.25, 0.75};
        QTest::newRow("without groundwater")
            << 3 << "YEAR DAY WLV WST WSO TAGP LAI RD SM RESRV AVAIL RAIN TRA EVA wet dry"
            << "1990 120 1 2 3 6 0.5 40 0.2 21.54 1.08 12.0 3.2 0.7 0 2"
            << "RESRV + AVAIL" << QStringList{",RESRV", ",AVAIL"} << QList<double>{21.54, 1.08};
    }
    void compositeColumnsOfTheWaterLimitedKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, header);
        QFETCH(QString, row);
        QFETCH(QString, column);
        QFETCH(QStringList, suffixes);
        QFETCH(QList<double>, values);
        const std::string file =
            Write("w.out", Run("W", "1990") + header.toStdString() + "\r\n units\r\n" + row.toStdString() + "\r\n");
        Setup(1, file, kind, 2, column.toStdString());
        m_table->Draw();
        const auto& p = m_table->Plotted();
        QCOMPARE(int(p.size()), suffixes.size());
        for (int i = 0; i < suffixes.size(); ++i) {
            QCOMPARE(QString::fromStdString(p[i].Title), "W,1990" + suffixes[i] + "(1)");
            QCOMPARE(p[i].Y, std::vector<double>{values[i]});
            QCOMPARE(p[i].Labels, std::vector<std::string>{"120"});
        }
    }

    void wetAndDryAreBarsWithoutMarks()
    {
        // Two days per table, with dry values 4 on day 60 and 7 on day 70. Dry is the last column.
        const std::string rows =
            " YEAR  DAY     WLV     WST     WSO    TAGP    LAI    RD     SM  RESRV  AVAIL   RAIN    "
            "TRA    EVA  wet  dry\r\n u\r\n 1991 60 0 0 0 0 0 10 0.1 21 1 234 0 1 0 4\r\n"
            " 1991 70 0 0 0 0 0 10 0.1 21 1 234 0 1 2 7\r\n";
        const std::string file = Write("b.out", Run("R1", "1991") + rows + "\r\n" + Run("R2", "1992") + rows);
        // Choosing the dry column turns the series into bars, as Plotted()[0].Bars confirms.
        Setup(1, file, 3, 2, "Days with stress conditions (too dry) (dry)");
        m_table->Draw();
        QCOMPARE(int(m_table->Plotted().size()), 2);
        QVERIFY(m_table->Plotted()[0].Bars);
        // One filled bar outline per table, side by side within each day, without value marks.
        QCOMPARE(m_chart->series().size(), 2);
        auto* bars = qobject_cast<QAreaSeries*>(m_chart->series().at(1));
        QVERIFY(bars);
        QVERIFY(!bars->pointLabelsVisible());
        QCOMPARE(bars->name(), QString("R2,1992(1)"));
        // The bar of day 70 (value 7) stands within day 70.
        const QList<QPointF> outline = bars->upperSeries()->points();
        // Each bar has four outline points, so two days give eight; points 4 to 7 belong to day
        // 70. Points 5 and 6 are the bar's top corners, at height 7 and inside day 70.
        QCOMPARE(outline.size(), 8);
        QCOMPARE(outline[5].y(), 7.0);
        QVERIFY(outline[5].x() > 69.5 && outline[6].x() < 70.5 && outline[6].x() > outline[5].x());
        auto* first = qobject_cast<QAreaSeries*>(m_chart->series().at(0));
        // The first table's bar for day 70 ends no later than the second table's bar begins, so
        // the two stand side by side.
        QVERIFY(first->upperSeries()->at(6).x() <= outline[5].x());
        // The vertical range runs from the smallest value to a tenth above the largest.
        QCOMPARE(m_table->AxisY(TYAxis::Left)->max(), 7.7);
        QCOMPARE(m_table->AxisY(TYAxis::Left)->min(), 4.0);
    }

    void runsStandAtTheirOwnDays()
    {
        // R1 starts on day 75, R2 on day 105 and runs past the end of the year.
        const std::string file = Write("d.out", Run("R1", "1985") + potentialHeader + Row(75) + Row(76) + "\r\n" +
                                                    Run("R2", "1985") + potentialHeader + Row(105) + Row(365) +
                                                    " 1986 2 0 0.50 100.0 7 0 0 7 1.00 2.00 3.0 4.0 5.0\r\n");
        Setup(1, file, 1, 4, "Living Leaves (WLV)");
        m_table->Draw();
        const auto& p = m_table->Plotted();
        QCOMPARE(p.at(0).X, (std::vector<double>{75, 76}));
        // Day 2 of 1986 is placed at 365 + 2 = 367 because 1985 has 365 days. Its label still
        // reads "2", as the file wrote it.
        QCOMPARE(p.at(1).X, (std::vector<double>{105, 365, 367}));
        QCOMPARE(p.at(1).Labels.back(), std::string("2"));
        QCOMPARE(m_chart->series().at(1)->type(), QAbstractSeries::SeriesTypeLine);
        QCOMPARE(static_cast<QLineSeries*>(m_chart->series().at(1))->at(0), QPointF(105, 1050));
        // The bottom axis spans both runs' days and its labels name days.
        QCOMPARE(m_table->AxisX()->min(), 75.0);
        QCOMPARE(m_table->AxisX()->max(), 367.0);
        QVERIFY(m_table->AxisX()->categoriesLabels().contains("100"));
        // The point text pairs the day as written with its calendar date.
        QCOMPARE(m_table->PointText(p[1], 2), QString("DAY 2 (2 Jan 1986)"));
        // Past the end of 1985 the axis names the days as the table writes them.
        QCOMPARE(m_table->XText(367), QString("2"));
        QCOMPARE(m_table->XText(365), QString("365"));

        // On a date axis the points stand at their calendar dates (days since 1 January 1970).
        m_table->SetDateAxis(true);
        m_table->Draw();
        // Day 105 of 1985 is 31 + 28 + 31 = 90 days plus 15, which is 15 April. It sits 104 days
        // after 1 January.
        const double day105of1985 = 5479 + 104;  // 1 January 1985 is day 5479
        QCOMPARE(static_cast<QLineSeries*>(m_chart->series().at(1))->at(0).x(), day105of1985);
        // The third point, 2 January 1986, lies 365 + 1 days after 1 January 1985.
        QCOMPARE(static_cast<QLineSeries*>(m_chart->series().at(1))->at(2).x(), 5479.0 + 365 + 1);
        QCOMPARE(m_table->XText(day105of1985), QString("15 Apr 1985"));
        QCOMPARE(m_table->AxisX()->titleText(), QString("Date"));
    }

    void calendarDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<qlonglong>("days");
        QTest::newRow("1970") << 1970 << 0LL;
        // 15 years of 365 days plus the leap days of 1972, 1976, 1980 and 1984 gives 5475 + 4 =
        // 5479.
        QTest::newRow("1985") << 1985 << 5479LL;
        QTest::newRow("leap 2000") << 2000 << 10957LL;
        QTest::newRow("after leap 2001") << 2001 << 11323LL;
        // Years before 1970 give negative counts: 69 × 365 + 17 leap days (1904 to 1968) gives
        // 25202 days back.
        QTest::newRow("1900, no leap") << 1901 << -25202LL;
    }
    void calendarDays()
    {
        QFETCH(int, year);
        QFETCH(qlonglong, days);
        QCOMPARE(DaysToNewYear(year), days);
        int y = 0, m = 0, d = 0;
        // Adding 59 to a new-year count gives the 60th day of the year. That is 1 March in a
        // common year and 29 February in 2000, and QDate checks the same date independently.
        CivilFromDays(days + 59, y, m, d);  // the 60th day
        QCOMPARE(QDate(y, m, d), QDate(year, 1, 1).addDays(59));
    }

    // File 1 is drawn on the left axis. File 2, once active, is drawn on the right axis under its
    // own column and unit.
    void twoFilesOnTwoAxes()
    {
        const std::string one = Write("1.out", Run("A", "1985") + potentialHeader + Row(1) + Row(5) + "\r\n");
        const std::string two = Write("2.out", Run("B", "1986") + potentialHeader + Row(1, 40) + "\r\n");
        Setup(1, one, 1, 4, "Living Leaves (WLV)");
        Setup(2, two, 1, 4, "Living Stems (WST)");
        m_table->SetActive(2, true);
        m_table->Draw();
        const auto& p = m_table->Plotted();
        QCOMPARE(int(p.size()), 2);
        QCOMPARE(QString::fromStdString(p[0].Title), QString("A,1985(1)"));
        QCOMPARE(QString::fromStdString(p[1].Title), QString("B,1986(2)"));
        QVERIFY(m_chart->series().at(1)->attachedAxes().contains(m_table->AxisY(TYAxis::Right)));
        QCOMPARE(m_table->AxisY(TYAxis::Left)->titleText(), QString("WLV (kg/ha)"));
        QCOMPARE(m_table->AxisY(TYAxis::Right)->titleText(), QString("WST (kg/ha)"));
        // Largest WLV is 50: the left axis runs to 55.
        QCOMPARE(m_table->AxisY(TYAxis::Left)->max(), 55.0);

        // Moving file 2 onto the left axis puts both titles on that axis, four blanks apart, and
        // leaves the right axis title empty.
        m_table->ChangeVertAxis(2);
        m_table->Draw();
        QCOMPARE(m_table->AxisY(TYAxis::Left)->titleText(), QString("WLV (kg/ha)    WST (kg/ha)"));
        QVERIFY(m_table->AxisY(TYAxis::Right)->titleText().isEmpty());
        QVERIFY(m_chart->series().at(1)->attachedAxes().contains(m_table->AxisY(TYAxis::Left)));

        // With file 1 off, only file 2's series and title remain. With both off, the chart is
        // empty but keeps its own "Title".
        m_table->SetActive(1, false);
        m_table->Draw();
        QCOMPARE(int(m_table->Plotted().size()), 1);
        QCOMPARE(m_chart->series().front()->name(), QString("B,1986(2)"));
        QCOMPARE(m_table->AxisY(TYAxis::Left)->titleText(), QString("WST (kg/ha)"));

        m_table->SetActive(2, false);
        m_table->Draw();
        QVERIFY(m_chart->series().isEmpty());
        QVERIFY(m_table->AxisY(TYAxis::Left)->titleText().isEmpty());
        QCOMPARE(m_chart->LeftTitle(), QString("Title"));
    }

    void badLinesAreSkippedAndTheLastLineCounts()
    {
        // 12.5 is no day; "x" no value; the table ends with the file, without a blank line.
        const std::string file =
            Write("e.out", Run("R", "1985") + potentialHeader + Row(1) + " 1985 12.5 0 0.5 1 99 0 0 0 0 0 0 0 0\r\n" +
                               " 1985 13 0 0.5 1 x 0 0 0 0 0 0 0 0\r\n" + Row(3));
        Setup(1, file, 1, 4, "Living Leaves (WLV)");
        m_table->Draw();
        QCOMPARE(m_table->Plotted().at(0).Y, (std::vector<double>{10, 30}));
        QCOMPARE(m_table->Plotted().at(0).Labels, (std::vector<std::string>{"1", "3"}));
    }

    void aCompositeWordThatIsNoNumberEndsTheDraw()
    {
        // The second row has "x" in WST, one of the words of the composite column chosen below.
        const std::string file =
            Write("n.out", Run("R", "1985") + potentialHeader + Row(1) + " 1985 2 0 0.5 1 20 x 2 22 0 0 0 0 0\r\n");
        Setup(1, file, 1, 4, "WLV + WST + WSO = TAGP");
        TFakeDialogs dialogs;
        QVERIFY_THROWS_EXCEPTION(std::exception, m_table->Draw());
        // The busy depth must be back at 0 after the throw, so the busy state is not left open by
        // the error.
        QCOMPARE(dialogs.busyDepth, 0);
        // What was read before the error is shown.
        QCOMPARE(m_table->Plotted().at(0).Y, std::vector<double>{10});
    }

    void aMissingFileRaises()
    {
        // The file name points into the test directory but no file was written there, so Draw has
        // nothing to open.
        Setup(1, m_dir->str() + "none.out", 1, 4, "Living Leaves (WLV)");
        QVERIFY_THROWS_EXCEPTION(std::exception, m_table->Draw());
    }

    void columnLookups()
    {
        // The description is given in lower case yet matches "Living Leaves (WLV)". No file is
        // read here, so no unit has been learnt yet.
        Setup(1, "x.out", 1, 4, "living leaves (wlv)");
        QCOMPARE(QString::fromStdString(m_table->GetYColumnDesc(1)), QString("Living Leaves (WLV)"));
        QCOMPARE(QString::fromStdString(m_table->GetXColumnDesc(1)), QString("Day number (DAY)"));
        QCOMPARE(QString::fromStdString(m_table->GetYColumnUnit(1)), QString());
        // An unknown description leaves the chosen Y column at WLV. Slot 2 was never set up, so
        // its description is empty.
        m_table->SetYColumnOnDesc("no such column", 1);
        QCOMPARE(QString::fromStdString(m_table->ChartInfo(1).FYColumn), QString("WLV"));
        QVERIFY(m_table->GetYColumnDesc(2).empty());
    }

private:
    // Binary mode keeps the crafted CRLF line ends byte for byte.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir->str() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Reset opens slot nr on the file. The column set of the given kind is added to it, then the
    // unit offset is set. Last, the Y column is chosen by description among the columns just
    // added.
    void Setup(int nr, const std::string& file, int kind, int offset, const std::string& column)
    {
        m_table->Reset(file, nr);
        for (const TGraphColumn& c : GraphColumns(kind))
            m_table->AddColumn(c.Name, c.Unit, c.Description, nr);
        m_table->SetUnitOffset(offset);
        m_table->SetYColumnOnDesc(column, nr);
    }

    std::unique_ptr<TTempDir> m_dir;
    // Not owned here; the view deletes it.
    TTitledChart* m_chart = nullptr;
    std::unique_ptr<QChartView> m_view;
    std::unique_ptr<TSmTable> m_table;
};

QTEST_MAIN(SmTableTest)
#include "SmTableTest.moc"
