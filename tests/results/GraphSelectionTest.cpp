// The graph view in a large study: the runs and years it lists, the first choice it draws, the
// series drawn for the runs and years checked, the legend that names them all, the listing of
// a file's run blocks and the reading of chosen blocks only; and work done beside a window
// with progress and Cancel.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtTest>
#include <fstream>
#include <thread>

#include "output/DetailedOutput.h"
#include "results/FormTableView.h"
#include "results/GraphColumns.h"
#include "results/GraphSelection.h"
#include "results/WorkProgress.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeFileDialogs.h"
#include "tests/support/TempDir.h"

namespace {

const char* potentialHeader =
    " YEAR  DAY IDSEM   DVS    TSUM     WLV     WST     WSO    TAGP    LAI    TRA    GASS    MRES     DMI\r\n"
    "                         degrd   kg/ha   kg/ha   kg/ha   kg/ha  m2/m2   mm/d    CH2O    CH2O kg/ha/d\r\n";

// A potential run block as the model writes it, with two days; WLV = 10 day + k.
std::string Block(const std::string& name, int year, int k = 0)
{
    const std::string y = std::to_string(year);
    std::string text = "RUNNAM -> " + name + "\r\nWEATHER-> station: Crafted\r\n   file: x.cli start year: " + y +
                       "\r\nRAIN -> as in weather data, year " + y +
                       "\r\nCROP -> name: test\r\n   file: t.crp\r\nSOIL -> name: test\r\n   file: t.sol\r\n"
                       "START -> fixed\r\n\r\nDATES: start day: 60 ; sowing date: " +
                       y + "-03-16 ; emergence date: " + y + "-04-03\r\n\r\nPOTENTIAL CROP PRODUCTION\r\n" +
                       potentialHeader;
    for (int day : {100, 110})
        text += " " + y + " " + std::to_string(day) + " 0 0.50 100.0 " + std::to_string(10 * day + k) +
                " 1 1 1 1.00 2.00 3.0 4.0 5.0\r\n";
    return text + "\r\n HALT ANTH\r\n doy doy\r\n 200 180 1 1 1 1 1 0.5 1 1 1 1\r\n\r\n";
}

// runs x years blocks, the runs of each year together (as the model writes reruns).
std::string Study(int runs, int years, int k = 0)
{
    std::string text;
    for (int y = 0; y < years; ++y)
        for (int r = 1; r <= runs; ++r)
            text += Block("R" + std::to_string(r), 1981 + y, k);
    return text;
}

QStringList Titles(const TFormTableView& v)
{
    QStringList t;
    for (const TPlotSeries& p : const_cast<TFormTableView&>(v).Table().Plotted())
        t << QString::fromStdString(p.Title);
    return t;
}

QStringList LegendTexts(const TFormTableView& v)
{
    QStringList t;
    for (int i = 0; i < v.Legend()->count(); ++i)
        t << v.Legend()->item(i)->text();
    return t;
}

QListWidgetItem* Item(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

}  // namespace

class GraphSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<TTempDir>();
        m_dialogs = std::make_unique<TFakeDialogs>();
    }
    void cleanup()
    {
        m_dialogs.reset();
        m_dir.reset();
    }

    void theFirstChoiceIsReadable_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("years");
        QTest::addColumn<QStringList>("drawn");
        QTest::newRow("one run, three years") << 1 << 3 << QStringList{"R1,1981(1)", "R1,1982(1)", "R1,1983(1)"};
        QTest::newRow("three runs, one year") << 3 << 1 << QStringList{"R1,1981(1)", "R2,1981(1)", "R3,1981(1)"};
        QTest::newRow("the first run's years") << 3 << 2 << QStringList{"R1,1981(1)", "R1,1982(1)"};
    }
    void theFirstChoiceIsReadable()
    {
        QFETCH(int, runs);
        QFETCH(int, years);
        TFormTableView v;
        Open(v, Write("s.out", Study(runs, years)));
        QTEST(Titles(v), "drawn");
        QTEST(LegendTexts(v), "drawn");
        // Every run and year is listed, whatever is drawn.
        QCOMPARE(v.findChild<QListWidget*>("lbRuns")->count(), runs);
        QCOMPARE(v.findChild<QListWidget*>("lbYears")->count(), years);
    }

    void theFirstChoiceIsCapped_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("last");
        QTest::newRow("one run, 45 years") << 1 << 45 << "R1,2020(1)";
        QTest::newRow("45 runs, one year") << 45 << 1 << "R40,1981(1)";
    }
    void theFirstChoiceIsCapped()
    {
        QFETCH(int, runs);
        QFETCH(int, years);
        TFormTableView v;
        Open(v, Write("c.out", Study(runs, years)));
        QCOMPARE(std::size_t(Titles(v).size()), TGraphSelection::MaxDefaultSeries);
        QTEST(Titles(v).back(), "last");
    }

    void checkedRunsAndYearsAreDrawnAndUncheckedAreNot()
    {
        TFormTableView v;
        Open(v, Write("u.out", Study(3, 2)));
        auto* runs = v.findChild<QListWidget*>("lbRuns");
        auto* years = v.findChild<QListWidget*>("lbYears");
        // R2 instead of R1, and only 1982.
        Item(runs, "R1")->setCheckState(Qt::Unchecked);
        Item(runs, "R2")->setCheckState(Qt::Checked);
        Item(years, "1981")->setCheckState(Qt::Unchecked);
        // A change draws after a short pause.
        QTRY_COMPARE(Titles(v), QStringList{"R2,1982(1)"});
        QCOMPARE(LegendTexts(v), QStringList{"R2,1982(1)"});
        // The series stands at its days with its own values.
        QCOMPARE(v.Table().Plotted().front().X, (std::vector<double>{100, 110}));

        // "All" of the years list, then the run filter and "None": only what the filter shows.
        v.findChild<QPushButton*>("BtnYearsAll")->click();
        v.findChild<QPushButton*>("BtnRunsAll")->click();
        v.Redraw();
        QCOMPARE(Titles(v).size(), 6);
        v.findChild<QLineEdit*>("edRunFilter")->setText("r3");
        QVERIFY(Item(runs, "R1")->isHidden());
        QVERIFY(!Item(runs, "R3")->isHidden());
        v.findChild<QPushButton*>("BtnRunsNone")->click();
        v.Redraw();
        QCOMPARE(Titles(v), (QStringList{"R1,1981(1)", "R2,1981(1)", "R1,1982(1)", "R2,1982(1)"}));
        v.findChild<QPushButton*>("BtnYearsNone")->click();
        v.Redraw();
        QVERIFY(Titles(v).isEmpty());
        QCOMPARE(v.Legend()->count(), 0);
        QVERIFY(v.Chart()->series().isEmpty());
    }

    void theLegendNamesTheSecondFilesSeries()
    {
        const std::string one = Write("1.out", Study(2, 1));
        const std::string two = Write("2.out", Study(2, 1, 5) + Block("EXTRA", 1981));
        TFormTableView v;
        Open(v, one);
        TFakeFileDialogs files;
        files.QueueFile(two);
        v.SetFileDialogs(&files);
        v.BtnOutfile2Click();
        v.findChild<QComboBox*>("CbColumns2")->setCurrentText("Living Leaves (WLV)");
        // A run only the second file has is listed, unchecked; the others keep their marks.
        auto* runs = v.findChild<QListWidget*>("lbRuns");
        QCOMPARE(runs->count(), 3);
        QCOMPARE(Item(runs, "EXTRA")->checkState(), Qt::Unchecked);
        const QStringList both{"R1,1981(1)", "R2,1981(1)", "R1,1981(2)", "R2,1981(2)"};
        QCOMPARE(Titles(v), both);
        QCOMPARE(LegendTexts(v), both);
        // The second file's values, at their days.
        QCOMPARE(v.Table().Plotted()[2].Y, (std::vector<double>{1005, 1105}));
        Item(runs, "EXTRA")->setCheckState(Qt::Checked);
        v.Redraw();
        QCOMPARE(LegendTexts(v).back(), QString("EXTRA,1981(2)"));
    }

    void theDateAxisShowsCalendarDates()
    {
        TFormTableView v;
        Open(v, Write("d.out", Study(1, 2)));
        v.findChild<QCheckBox*>("CbDateAxis")->setChecked(true);
        const TPlotSeries& p = v.Table().Plotted().at(1);
        // Day 100 of 1982 is 10 April 1982.
        QCOMPARE(v.Table().XText(v.Table().PointX(p, 0)), QString("10 Apr 1982"));
        QCOMPARE(v.Table().AxisX()->min(), v.Table().PointX(v.Table().Plotted().at(0), 0));
    }

    void runBlocksAreListedAndReadByOffset()
    {
        // The second block is water-limited: read by its offset it adds nothing, and the
        // potential table of the block after it is not taken for it.
        const std::string water = "RUNNAM -> W\r\nWEATHER-> station\r\n start year: 1990\r\n\r\nWATER LIMITED\r\n"
                                  " YEAR DAY WLV\r\n u\r\n 1990 5 1\r\n\r\n";
        const std::string file = Write("o.out", Block("A", 1981) + water + Block("B", 1982, 3));
        std::vector<TGraphTable> index;
        QVERIFY(IndexChartFile(file, index));
        QCOMPARE(int(index.size()), 3);
        QCOMPARE(index[1].RunName, std::string("W"));
        QCOMPARE(index[2].Weather, std::string("1982"));
        QVERIFY(index[0].Offset < index[1].Offset && index[1].Offset < index[2].Offset);
        TChartInfo chart;
        chart.FActive = true;
        chart.FFullName = file;
        for (const TGraphColumn& c : GraphColumns(1)) {
            chart.FColumnNames.push_back(c.Name);
            chart.FColumnUnits.push_back(c.Unit);
            chart.FColumnDesc.push_back(c.Description);
        }
        chart.FYColumn = "WLV";
        std::string bottom;
        std::vector<TPlotSeries> out;
        QVERIFY(ReadChartSeriesAt(chart, 1, 4, bottom, out, {index[1].Offset}));
        QVERIFY(out.empty());
        QVERIFY(ReadChartSeriesAt(chart, 1, 4, bottom, out, {index[2].Offset, index[0].Offset}));
        QCOMPARE(int(out.size()), 2);
        QCOMPARE(out[0].Title, std::string("B,1982(1)"));
        QCOMPARE(out[0].Y, (std::vector<double>{1003, 1103}));
        QCOMPARE(out[1].Title, std::string("A,1981(1)"));
        // Stopped by its progress, the listing says so.
        index.clear();
        QVERIFY(!IndexChartFile(Write("big.out", Study(300, 1)), index, [](auto, auto) { return false; }));
    }

    void workBesideTheWindowCanBeCancelled()
    {
        // The dialog appears after a moment; Cancel asks the work to stop.
        QTimer::singleShot(400, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->objectName() == "WorkProgress") d->cancel();
        });
        int calls = 0;
        const bool done = RunWithProgress(nullptr, "Working...", [&](const TWorkProgress& progress) {
            for (std::uint64_t i = 0;; ++i) {
                ++calls;
                if (!progress(i % 100, 100)) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        QVERIFY(!done);
        QVERIFY(calls > 1);
        // What the work throws is thrown again here; the busy cursor is the window's alone.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, RunWithProgress(nullptr, "x", [](const TWorkProgress&) -> bool {
                                     TBusyCursor busy;
                                     throw std::runtime_error("bad");
                                 }));
        QCOMPARE(m_dialogs->busyDepth, 0);
        QVERIFY(RunWithProgress(nullptr, "x", [](const TWorkProgress&) { return true; }));
    }

    void readingCanBeStoppedBetweenRuns()
    {
        const std::string file = Write("r.out", Study(3, 1));
        TDetailedOutput out;
        int calls = 0;
        out.Progress = [&](std::uint64_t done, std::uint64_t total) {
            Q_UNUSED(done);
            Q_UNUSED(total);
            return ++calls < 2;
        };
        QVERIFY_THROWS_EXCEPTION(EReadCancelled, out.ReadOutputFile(file));
        QCOMPARE(int(out.Data.PotentialList.size()), 1);
        out.Progress = nullptr;
        QVERIFY(out.ReadOutputFile(file));
        QCOMPARE(int(out.Data.PotentialList.size()), 3);
    }

private:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir->str() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void Open(TFormTableView& v, const std::string& file)
    {
        v.Reset(file);
        v.SetTitle("Potential Crop Production");
        v.FillComboBox(1, 1);
        v.SetUnitOffset(4);
        v.findChild<QComboBox*>("CbColumns1")->setCurrentText("Living Leaves (WLV)");
        v.Prepare();
    }

    std::unique_ptr<TTempDir> m_dir;
    std::unique_ptr<TFakeDialogs> m_dialogs;
};

QTEST_MAIN(GraphSelectionTest)
#include "GraphSelectionTest.moc"
