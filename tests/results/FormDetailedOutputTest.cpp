// The detailed output window on the model's output of the sample sessions and variants of them.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "results/FormDetailedOutput.h"
#include "results/OutputGrid.h"
#include "tests/results/ResultsWorkspace.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeFileDialogs.h"
#include "textio/StrUtils.h"

namespace {

// One water-limited table as the model wrote it: the names over it and its rows.
struct TFileTable {
    // The text after "->" on the last RUNNAM line seen before this table.
    std::string RunName;
    QStringList Names;
    std::vector<QStringList> Rows;
};

// Walks the output file line by line and remembers the latest run name. At each line starting with
// the words WATER LIMITED, it skips ahead to the next line whose first word is YEAR and takes that
// line as the column names. It then skips two lines and collects rows until it reaches a line with
// no words. The outer loop goes on from that empty line, so every such table in the file is
// returned in file order.
std::vector<TFileTable> WaterLimitedTables(const std::string& outFile)
{
    std::vector<TFileTable> tables;
    std::string run;
    const auto lines = FileLines(outFile);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QStringList w = Words(lines[i]);
        // section("->", 1) keeps the text after the first "->", so "RUNNAM -> GW" gives "GW".
        if (w.value(0) == "RUNNAM") run = QString::fromStdString(lines[i]).section("->", 1).trimmed().toStdString();
        if (w.value(0) != "WATER" || w.value(1) != "LIMITED") continue;
        TFileTable t{run, {}, {}};
        while (++i < lines.size() && Words(lines[i]).value(0) != "YEAR") {
        }
        t.Names = Words(lines[i]);
        // Skips the YEAR line and the one after it, so the first collected row is the first data
        // row.
        i += 2;
        for (; i < lines.size() && !Words(lines[i]).isEmpty(); ++i)
            t.Rows.push_back(Words(lines[i]));
        tables.push_back(t);
    }
    return tables;
}

// Row 0 through Cell is the grid's heading line, not its first data row.
QStringList Headings(const TOutputTableModel* m, int row)
{
    QStringList h;
    for (int c = 0; c < m->columnCount(); ++c)
        h << QString::fromStdString(m->Cell(c, row));
    return h;
}

// Text indexes data rows, so GridRow(m, 0) is the first day, unlike Cell(c, 0) in Headings.
QStringList GridRow(const TOutputTableModel* m, int row)
{
    QStringList r;
    for (int c = 0; c < m->columnCount(); ++c)
        r << m->Text(c, row);
    return r;
}

}  // namespace

// QtTest calls init before and cleanup after every test slot, so each test starts with a fresh
// workspace, fresh fake dialogs and a recording opener.
class FormDetailedOutputTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_ws = std::make_unique<TResultsWorkspace>();
        m_dialogs = std::make_unique<TFakeDialogs>();
        m_opened.clear();
        // The workbook opener is replaced by one that records each path and reports success, so no
        // spreadsheet program starts. The previous opener is kept for cleanup.
        m_opener = TOLEExcel::SetOpener([this](const std::string& f) {
            m_opened.push_back(f);
            return true;
        });
    }
    void cleanup()
    {
        // The saved opener is put back first, then the dialogs and the workspace are destroyed in
        // reverse order of creation.
        TOLEExcel::SetOpener(m_opener);
        m_dialogs.reset();
        m_ws.reset();
    }

    void rainYearsAppearOnTheWaterLimitedTabUnchosen()
    {
        QVERIFY(m_ws->RunSession(""));
        m_ws->OpenSession();
        TFormDetailedOutput w;
        QCOMPARE(w.windowTitle(), QString("Detailed output - SMX"));
        auto* tabs = w.findChild<QTabWidget*>("pcOutputDet");
        auto* name = w.findChild<QComboBox*>("cbRunName");
        auto* year = w.findChild<QComboBox*>("cbYear");
        auto* rain = w.findChild<QComboBox*>("cbRain");
        QCOMPARE(tabs->currentIndex(), 0);
        // Before the water-limited tab is shown, the rain-year list is empty and disabled.
        QCOMPARE(rain->count(), 0);
        QVERIFY(!rain->isEnabled());
        QCOMPARE(name->currentIndex(), 0);
        QCOMPARE(year->currentIndex(), 0);
        const auto& pot = w.OutputData().Data.PotentialList.front().Object;
        QCOMPARE(w.findChild<TOutputGrid*>("SgPotential")->model()->rowCount(), int(pot.Days.size()));
        QVERIFY(!w.findChild<QLabel*>("lblWeatherNamep")->text().isEmpty());

        // A year is chosen before the tab is switched. The rain list must then be filled but left
        // unchosen, with an empty grid and empty labels.
        year->setCurrentIndex(1);
        tabs->setCurrentIndex(1);
        QVERIFY(rain->isEnabled());
        QVERIFY(rain->count() > 0);
        QCOMPARE(rain->currentIndex(), -1);
        QCOMPARE(year->currentIndex(), 1);
        QCOMPARE(name->currentIndex(), 0);
        auto* grid = w.findChild<TOutputGrid*>("SgWaterLimited");
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(w.findChild<QLabel*>("lblWeatherNamew")->text().isEmpty());
        QVERIFY(w.findChild<QLabel*>("lblInfo0")->text().isEmpty());

        // Picks the rain year equal to the run year.
        rain->setCurrentIndex(rain->findText(year->currentText()));
        const auto tables = WaterLimitedTables(m_ws->OutFile());
        const TWaterLimitedOutput* shown = nullptr;
        // Finds the water-limited output whose run and rain years match both combo boxes. Its day
        // count must be the grid's row count.
        for (const auto& e : w.OutputData().Data.WaterList)
            if (e.Object.Header.RunYear == year->currentText().toStdString() &&
                e.Object.Header.RainYear == rain->currentText().toStdString()) {
                shown = &e.Object;
                break;
            }
        QVERIFY(shown);
        QCOMPARE(grid->model()->rowCount(), int(shown->Days.size()));
        QVERIFY(grid->model()->rowCount() > 0);
        // The file's second water-limited table is the one expected for the second year with its
        // own rain year.
        QCOMPARE(Headings(grid->Model(), 0), tables[1].Names);
        QCOMPARE(GridRow(grid->Model(), 0), tables[1].Rows.front());
        QVERIFY(w.findChild<QLabel*>("lblInfo0")->text().startsWith("WATER LIMITED CROP PRODUCTION"));
        // On the water-limited tab, both the graph button and the window carry help context 221.
        QCOMPARE(w.findChild<QPushButton*>("BtnGraph")->property("helpContext").toInt(), 221);
        QCOMPARE(w.property("helpContext").toInt(), 221);
    }

    void aLongRunNameIsFoundByItsFirst16Characters()
    {
        QVERIFY(m_ws->WriteSession("DBGW"));
        // Sets IOPT2 to 4 in runopt.dat, as the other rerun tests here do, so the rerun file
        // SMXRR.RER is used.
        m_ws->SetInput("runopt.dat", "IOPT2", "4");
        m_ws->WriteInput("SMXRR.RER", "RUNNAM='ABCDEFGHIJKLMNOPQR';\r\nINYEAR=2\r\n");
        QVERIFY(m_ws->RunModel());
        m_ws->OpenSession();
        TFormDetailedOutput w;
        auto* name = w.findChild<QComboBox*>("cbRunName");
        QCOMPARE(name->count(), 1);
        // The 18-character run name appears cut to its first 16 characters, and the run's data is
        // still found under it.
        QCOMPARE(name->itemText(0), QString("ABCDEFGHIJKLMNOP"));
        QVERIFY(w.findChild<TOutputGrid*>("SgPotential")->model()->rowCount() > 0);
        QVERIFY(!w.findChild<QLabel*>("lblHALTp")->text().isEmpty());
    }

    void groundwaterLayouts_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("init");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<bool>("capillary");
        // The DBGW session gives the groundwater layout with 15 columns and a shown capillary
        // rise. The default session gives free drainage with 16 columns and a hidden capillary
        // rise.
        QTest::newRow("groundwater") << "DBGW" << 15 << "init within 10 m"
                                     << "lost through drains" << true;
        QTest::newRow("free drainage") << "" << 16 << "init max root zone"
                                       << "lost to deep soil" << false;
    }
    void groundwaterLayouts()
    {
        QFETCH(QString, session);
        QVERIFY(m_ws->RunSession(session.toStdString()));
        m_ws->OpenSession();
        TFormDetailedOutput w;
        auto* tabs = w.findChild<QTabWidget*>("pcOutputDet");
        tabs->setCurrentIndex(1);
        w.findChild<QComboBox*>("cbRain")->setCurrentIndex(0);
        auto* grid = w.findChild<TOutputGrid*>("SgWaterLimited");
        // QTEST compares against the named column of the current data row.
        QTEST(grid->model()->columnCount(), "columns");
        QCOMPARE(Headings(grid->Model(), 0), WaterLimitedTables(m_ws->OutFile()).front().Names);
        QVERIFY(grid->columnWidth(3) >= 42);
        // Tab 2 holds the water balance, whose labels depend on the layout.
        tabs->setCurrentIndex(2);
        QTEST(w.findChild<QLabel*>("lblInit")->text(), "init");
        QTEST(w.findChild<QLabel*>("lblLost")->text(), "lost");
        QTEST(!w.findChild<QLineEdit*>("mmCapillaryRise")->isHidden(), "capillary");
        QTEST(!w.findChild<QLabel*>("lblCapillaryRise")->isHidden(), "capillary");
        QVERIFY(!w.findChild<QLineEdit*>("mmTotalInitIn")->text().isEmpty());
        QVERIFY(w.findChild<QGroupBox*>("GbWaterBalance")->title().startsWith("WATER BALANCE WHOLE SYSTEM"));
    }

    void groundwaterWithoutBalanceKeepsTheFilesColumns()
    {
        QVERIFY(m_ws->WriteSession("DBGW"));
        // With IBAL set to 0, the output holds no other sign of groundwater than the tables.
        m_ws->SetInput("SMXTI.TIM", "IBAL", "0");
        QVERIFY(m_ws->RunModel());
        m_ws->OpenSession();
        TFormDetailedOutput w;
        QVERIFY(!w.OutputData().Data.HasGroundwater);  // nothing in the file shows it but the tables
        w.findChild<QTabWidget*>("pcOutputDet")->setCurrentIndex(1);
        w.findChild<QComboBox*>("cbRain")->setCurrentIndex(0);
        auto* grid = w.findChild<TOutputGrid*>("SgWaterLimited");
        const TFileTable table = WaterLimitedTables(m_ws->OutFile()).front();
        QCOMPARE(Headings(grid->Model(), 0), table.Names);
        // SS is a column the grid takes from the file's own names, so its first-row text must
        // match the file.
        const int ss = table.Names.indexOf("SS");
        QVERIFY(ss > 0);
        QCOMPARE(grid->Model()->Text(ss, 0), table.Rows.front().value(ss));
        QCOMPARE(GridRow(grid->Model(), 5), table.Rows[5]);
        // Kind 2 is the groundwater layout, as the rerun test below also shows for the GW run.
        QCOMPARE(w.WaterLimitedOutputKind(), 2);
        QCOMPARE(w.WaterLimitedGraphTitle(), QString("Water Limited Crop Growth With Groundwater"));
    }

    void rerunsWithAndWithoutGroundwaterShowTheirOwnColumns()
    {
        QVERIFY(m_ws->WriteSession("DBGW"));
        m_ws->SetInput("runopt.dat", "IOPT2", "4");
        // Two reruns of two years each: GW with IZT=1 and FREE with IZT=0. Each run writes its own
        // water-limited tables with its own columns.
        m_ws->WriteInput("SMXRR.RER", "RUNNAM='GW';\r\nIZT=1;\r\nINYEAR=2\r\nRUNNAM='FREE';\r\nIZT=0;\r\nINYEAR=2\r\n");
        QVERIFY(m_ws->RunModel());
        m_ws->OpenSession();
        TFormDetailedOutput w;
        auto* tabs = w.findChild<QTabWidget*>("pcOutputDet");
        tabs->setCurrentIndex(1);
        auto* name = w.findChild<QComboBox*>("cbRunName");
        auto* rain = w.findChild<QComboBox*>("cbRain");
        rain->setCurrentIndex(0);
        auto* grid = w.findChild<TOutputGrid*>("SgWaterLimited");
        const auto tables = WaterLimitedTables(m_ws->OutFile());
        for (const auto& [run, columns, kind, lost] :
             {std::tuple{"GW", 15, 2, "lost through drains"}, std::tuple{"FREE", 16, 3, "lost to deep soil"}}) {
            // The tab is set back to 1 on each pass, because the previous pass ended on tab 2.
            tabs->setCurrentIndex(1);
            name->setCurrentIndex(name->findText(run));
            QCOMPARE(grid->model()->columnCount(), columns);
            const TFileTable* table = nullptr;
            for (const auto& t : tables)
                if (t.RunName == run && !t.Rows.empty() && t.Rows.front() == GridRow(grid->Model(), 0)) table = &t;
            QVERIFY2(table, run);
            QCOMPARE(Headings(grid->Model(), 0), table->Names);
            QCOMPARE(GridRow(grid->Model(), 10), table->Rows[10]);
            QCOMPARE(w.WaterLimitedOutputKind(), kind);
            tabs->setCurrentIndex(2);
            QCOMPARE(w.findChild<QLabel*>("lblLost")->text(), QString(lost));
            // The capillary-rise field shows only for kind 2, the groundwater layout.
            QCOMPARE(!w.findChild<QLineEdit*>("mmCapillaryRise")->isHidden(), kind == 2);
        }
    }

    void nutrientsTabFollowsTheOpenedFile()
    {
        QVERIFY(m_ws->RunSession(""));
        // Each run overwrites the workspace's output file, so copies keep the default session's
        // output and the SEVMZ output apart.
        const std::string plain = (m_ws->Output().parent_path() / "plain.out").string();
        fs::copy_file(m_ws->OutFile(), plain);
        QVERIFY(m_ws->RunSession("SEVMZ"));
        const std::string sevmz = (m_ws->Output().parent_path() / "sevmz.out").string();
        fs::copy_file(m_ws->OutFile(), sevmz);
        m_ws->OpenSession();
        TFormDetailedOutput w;
        TFakeFileDialogs files;
        w.SetFileDialogs(&files);
        auto* tabs = w.findChild<QTabWidget*>("pcOutputDet");
        // The nutrients tab (index 3) is visible for the SEVMZ output opened with the session. It
        // hides when a file without it is opened and shows again for sevmz.out.
        QVERIFY(tabs->isTabVisible(3));
        files.QueueFile(plain);
        w.BtnOpenClick();
        QVERIFY(!tabs->isTabVisible(3));
        QCOMPARE(w.windowTitle(), QString("Detailed output - plain.out"));

        files.QueueFile(sevmz);
        w.BtnOpenClick();
        QCOMPARE(files.shown.back().options.Title, std::string("Open File..."));
        QCOMPARE(files.shown.back().options.Filter, std::string("Output Files (*.out)|*.out"));
        QVERIFY(tabs->isTabVisible(3));
        QCOMPARE(w.windowTitle(), QString("Detailed output - sevmz.out"));
        tabs->setCurrentIndex(3);
        // On the nutrients tab the help context is 241, and the graph button and year list are
        // disabled.
        QCOMPARE(w.findChild<QPushButton*>("BtnGraph")->property("helpContext").toInt(), 241);
        QVERIFY(!w.findChild<QPushButton*>("BtnGraph")->isEnabled());
        QVERIFY(!w.findChild<QComboBox*>("cbYear")->isEnabled());
        QVERIFY(!w.findChild<QLineEdit*>("mmLeaves0")->text().isEmpty());
        QVERIFY(w.findChild<QLabel*>("lblBas0")->text().contains("Nbas"));

        // Opening a missing file shows one error naming the path, and the window keeps the file it
        // had before.
        files.QueueFile(m_ws->dir.str() + "none.out");
        w.BtnOpenClick();
        QCOMPARE(m_dialogs->Texts("Error"),
                 std::vector<std::string>{"Error reading outputfile: " + m_ws->dir.str() + "none.out"});
        QCOMPARE(w.windowTitle(), QString("Detailed output - sevmz.out"));
        QVERIFY(w.findChild<QComboBox*>("cbRunName")->count() > 0);
    }

    void aPotentialRunWithoutDayRows()
    {
        QVERIFY(m_ws->RunSession(""));
        // The first run's header and column lines, then the end of the file.
        const auto lines = FileLines(m_ws->OutFile());
        std::string cut;
        // Copies lines up to the first one whose first word is an integer, so the cut file holds
        // the first run's header and column lines but no day rows.
        for (std::size_t i = 0;
             i < lines.size() && !(Words(lines[i]).size() > 0 && IsInteger(Words(lines[i])[0].toStdString())); ++i)
            cut += lines[i] + "\r\n";
        const std::string file = m_ws->dir.Write("output/cut.out", cut);
        m_ws->OpenSession();
        TFormDetailedOutput w;
        TFakeFileDialogs files;
        w.SetFileDialogs(&files);
        files.QueueFile(file);
        w.BtnOpenClick();
        auto* grid = w.findChild<TOutputGrid*>("SgPotential");
        QCOMPARE(grid->model()->rowCount(), 0);
        // With no day rows, the grid keeps its 14 columns, and the labels filled from day rows
        // stay empty.
        QCOMPARE(grid->model()->columnCount(), 14);
        QVERIFY(!w.findChild<QLabel*>("lblWeatherNamep")->text().isEmpty());
        QVERIFY(w.findChild<QLabel*>("lblHALTp")->text().isEmpty());
        QVERIFY(w.findChild<QLabel*>("lblMRESTp")->text().isEmpty());
    }

    void exportsPlaceHeaderAndGrid()
    {
        QVERIFY(m_ws->RunSession(""));
        m_ws->OpenSession();
        TFormDetailedOutput w;
        // Two potential exports and one water-limited export open the same workbook three times.
        // Each export adds a new numbered sheet of its kind, in click order.
        w.findChild<QPushButton*>("btnExcelPotential")->click();
        w.findChild<QPushButton*>("btnExcelPotential")->click();
        auto* tabs = w.findChild<QTabWidget*>("pcOutputDet");
        tabs->setCurrentIndex(1);
        w.findChild<QComboBox*>("cbRain")->setCurrentIndex(0);
        w.findChild<QPushButton*>("btnExcelWaterlimited")->click();
        QVERIFY(m_dialogs->Texts("Error").empty());
        const std::string book = (m_ws->Output() / "SMX detailed.xlsx").string();
        QCOMPARE(m_opened, (std::vector<std::string>(3, book)));
        QStringList order;
        const auto cells = ReadWorkbook(book, &order);
        QCOMPARE(order, (QStringList{"Potential1", "Potential2", "Water-limited1"}));

        const auto& p = cells.at("Potential1");
        QCOMPARE(p.at("A1"), QString("RUNNAM:"));
        QCOMPARE(p.at("B1"), w.findChild<QComboBox*>("cbRunName")->currentText());
        QCOMPARE(p.at("A2"), QString("YEAR:"));
        QCOMPARE(p.at("A3"), QString("RAIN:"));
        QCOMPARE(p.at("A5"), QString("WEATHER:"));
        QCOMPARE(p.at("B5"), w.findChild<QLabel*>("lblWeatherNamep")->text());
        QCOMPARE(p.at("A11"), QString("emergence date:"));
        // Rows 12 and 13 stay empty. The headings start at row 14 and the units line is row 15.
        QVERIFY(!p.count("A12") && !p.count("A13"));
        QCOMPARE(p.at("A14"), QString("YEAR"));
        QCOMPARE(p.at("E15"), QString("degrd"));
        const auto& days = w.OutputData().Data.PotentialList.front().Object.Days;
        // Day rows start at row 16, so with 200 days the last row is 215.
        const int last = 15 + int(days.size());
        // Numbers are numeric cells; text that spells no number stays text.
        const QString day = QString::fromStdString(std::string(days.front().Object.Value[2].view())).trimmed();
        // A "!n:" prefix marks a numeric cell, and its value must equal the day's third value.
        QVERIFY2(p.at("B16").startsWith("!n:"), qPrintable(p.at("B16")));
        QCOMPARE(p.at("B16").mid(3).toDouble(), day.toDouble());
        QVERIFY(p.count(QString("A%1").arg(last)) && !p.count(QString("A%1").arg(last + 1)));
        // Every cell is either marked numeric or is text that does not parse as a number and does
        // not start with '!'.
        for (const auto& [at, text] : p) {
            bool number = false;
            text.toDouble(&number);
            QVERIFY2(text.startsWith("!n:") || (!text.startsWith('!') && !number), qPrintable(at + " holds " + text));
        }

        const auto& wl = cells.at("Water-limited1");
        QCOMPARE(wl.at("A12"), QString("start date waterbalance:"));
        QCOMPARE(wl.at("A14"), QString("YEAR"));
        QCOMPARE(wl.at("F14"), QString("TAGP"));
    }

private:
    std::unique_ptr<TResultsWorkspace> m_ws;
    std::unique_ptr<TFakeDialogs> m_dialogs;
    // Every path the test opener received, in call order.
    std::vector<std::string> m_opened;
    // The opener that was in place before init replaced it.
    TOLEExcel::TOpener m_opener;
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(FormDetailedOutputTest)
#include "FormDetailedOutputTest.moc"
