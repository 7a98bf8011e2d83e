// The table and graph view on the model's output of the sample sessions: opened from the
// detailed output window, its column lists, a second output file, printing through a scripted
// printer, pictures of the chart and its data read back.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTimer>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>
#include <fstream>
#include <regex>

#include "observed/ObservedData.h"
#include "results/ChartOutput.h"
#include "results/ChartPrinter.h"
#include "results/ChartView.h"
#include "results/FormDetailedOutput.h"
#include "results/FormTableView.h"
#include "results/GraphColumns.h"
#include "results/GraphSelection.h"
#include "results/SmTable.h"
#include "tests/results/ResultsWorkspace.h"
#include "tests/results/FakePrinter.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeFileDialogs.h"
#include "textio/DxErrors.h"
#include <QListWidget>

namespace {

// The WLV column of every potential table of the file, as numbers.
std::vector<std::vector<double>> PotentialColumn(const TDetailedOutput& out, int valueIndex)
{
    std::vector<std::vector<double>> runs;
    for (const auto& e : out.Data.PotentialList) {
        std::vector<double> v;
        for (const auto& d : e.Object.Days)
            v.push_back(QString::fromStdString(std::string(d.Object.Value[valueIndex].view())).toDouble());
        runs.push_back(v);
    }
    return runs;
}

// The potential tables of an output file, read line by line: run name, then (DAY, WLV) of
// every row. Days do not run past a year here.
std::vector<std::pair<QString, QList<QPointF>>> PotentialTables(const std::string& file)
{
    std::vector<std::pair<QString, QList<QPointF>>> tables;
    QString run;
    bool inTable = false;
    // A table starts at a line of more than five words whose first word is YEAR and third is
    // IDSEM. It is filed under the last RUNNAM seen. Rows are read until the next line with no
    // words.
    for (const std::string& line : FileLines(file)) {
        const QStringList w = Words(line);
        // The third word of a RUNNAM line names the run for the tables that follow. For "RUNNAM ->
        // R" that word is R.
        if (w.size() >= 3 && w[0] == "RUNNAM") run = w[2];
        if (w.size() > 5 && w[0] == "YEAR" && w[2] == "IDSEM") {
            tables.push_back({run, {}});
            inTable = true;
            // Skips the header itself so its words are never read as a row.
            continue;
        }
        // A blank line closes the table, so a later text block with numeric second words is not
        // taken as rows.
        if (w.isEmpty()) inTable = false;
        bool isDay = false;
        // Lines of five or fewer words, and lines whose second word is not an integer, add no
        // point. For a row " 1 1 0 0 0 1 x ..." the point is (1, 1): DAY is the second word and
        // WLV the sixth.
        if (inTable && w.size() > 5) {
            const int day = w[1].toInt(&isDay);
            if (isDay) tables.back().second << QPointF(day, w[5].toDouble());
        }
    }
    return tables;
}

// The fields of a line of comma-separated values; quoted fields may hold commas and "".
QStringList CsvCells(const std::string& line)
{
    // Starts with one empty cell, so an empty line yields one empty field and a trailing comma
    // yields an empty last field. Example: the line "a,""b""",c read with its outer quotes gives
    // the two cells a,"b" and c.
    QStringList cells{QString()};
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A doubled quote counts as a literal quote only inside a quoted field. Outside quotes
        // every quote just toggles the quoted state.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells << QString();
        } else {
            // Each byte becomes one Latin-1 character, so a multi-byte UTF-8 character comes out
            // as several characters.
            cells.back() += QChar::fromLatin1(c);
        }
    }
    return cells;
}

// Returns the width and height of the first /MediaBox whose origin is 0 0 in a file that starts
// with %PDF. Any other file gives a default QSizeF, which is not valid; the printing test relies
// on that through isValid.
QSizeF PdfPageSize(const std::string& file)
{
    const std::string text = ReadWholeFile(file);
    std::smatch m;
    if (!text.starts_with("%PDF") ||
        !std::regex_search(text, m, std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+))")))
        return {};
    // The numbers are PDF points taken as written. The picture test compares them directly with
    // the requested 900 x 500 size.
    return QSizeF(std::stod(m[1]), std::stod(m[2]));
}

}  // namespace

// Qt Test runs every private slot as a test. init and cleanup run around each one, so every test
// gets a fresh workspace, fresh fake dialogs and an emptied fake printer.
class FormTableViewTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_ws = std::make_unique<TResultsWorkspace>();
        m_dialogs = std::make_unique<TFakeDialogs>();
        // InstallPrinter returns the printer that was installed before, which is kept so cleanup
        // can put it back.
        m_before = InstallPrinter(&m_printer);
        // Assigns a new value to the already installed object, keeping its address, so pages and
        // orientations recorded by an earlier test are cleared without installing the printer
        // again.
        m_printer = TFakePrinter();
    }
    void cleanup()
    {
        // Restores the earlier printer before the fake objects are destroyed, in the reverse order
        // of init.
        InstallPrinter(m_before);
        m_dialogs.reset();
        m_ws.reset();
    }

    // Each row gives the kind passed to FillComboBox, the expected number of entries in CbColumns1
    // and the text of its last entry. Kind 4 lists nothing, so its last text is never read.
    void columnListsPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("last");
        QTest::newRow("potential") << 1 << 12 << "WLV + WST + WSO = TAGP";
        QTest::newRow("with groundwater") << 2 << 14 << "TRA + EVAP";
        QTest::newRow("without groundwater") << 3 << 15 << "RESRV + AVAIL";
        QTest::newRow("other") << 4 << 0 << "";
    }
    void columnListsPerKind()
    {
        QFETCH(int, kind);
        TFormTableView v;
        v.Reset("file.out");
        // Fills the column list of file 1 only; file 2 is filled separately below.
        v.FillComboBox(1, kind);
        auto* box = v.findChild<QComboBox*>("CbColumns1");
        QTEST(box->count(), "entries");
        if (box->count() > 0) {
            // After filling, the first entry is selected.
            QCOMPARE(box->currentIndex(), 0);
            QTEST(box->itemText(box->count() - 1), "last");
        }
        // Every selectable entry is listed, in order; the others only stand in the table's list.
        QStringList selectable;
        for (const TGraphColumn& c : GraphColumns(kind))
            if (c.Selectable) selectable << c.Description;
        QStringList listed;
        for (int i = 0; i < box->count(); ++i)
            listed << box->itemText(i);
        QCOMPARE(listed, selectable);
        QCOMPARE(int(v.Table().ChartInfo(1).FColumnNames.size()), int(GraphColumns(kind).size()));
        // No file 2: its list stays empty.
        v.FillComboBox(2, kind);
        QCOMPARE(v.findChild<QComboBox*>("CbColumns2")->count(), 0);
    }

    void graphOfThePotentialTable()
    {
        // Runs the default sample session and opens it, so the detailed output window finds an
        // output file and enables its graph button.
        QVERIFY(m_ws->RunSession(""));
        m_ws->OpenSession();
        TFormDetailedOutput d;
        auto* graph = d.findChild<QPushButton*>("BtnGraph");
        QVERIFY(graph->isEnabled());
        QStringList seen;
        std::vector<std::vector<double>> plotted;
        // The comparisons after the click read values filled in by this callback, so they rely on
        // Inspect running it before click returns.
        Inspect(d, [&](TFormTableView* v) {
            // seen holds, in this order: window title, help context, file 1 label, file 2 label,
            // and at index 4 the first series' name.
            seen << v->windowTitle() << v->property("helpContext").toString()
                 << v->findChild<QLabel*>("lblOutputFile1")->text() << v->findChild<QLabel*>("lblOutputFile2")->text();
            QVERIFY(v->findChild<QCheckBox*>("CheckBox1")->isChecked());
            auto* box = v->findChild<QComboBox*>("CbColumns1");
            // Choosing the column by its text redraws the chart. The plotted Y vectors that follow
            // are compared with the WLV column of every potential table.
            box->setCurrentText("Living Leaves (WLV)");
            for (const auto& p : v->Table().Plotted())
                plotted.push_back(p.Y);
            seen << v->Chart()->series().front()->name();
        });
        graph->click();
        QCOMPARE(seen.value(0), QString("Potential Crop Production"));
        QCOMPARE(seen.value(1), QString("211"));
        QCOMPARE(seen.value(2), QString("SMX"));
        QCOMPARE(seen.value(3), QString("<none>"));
        const auto& first = d.OutputData().Data.PotentialList.front().Object;
        // The first series is named after the first run, followed by a comma, and its name ends
        // with "(1)".
        QCOMPARE(seen.value(4).section(',', 0, 0), QString::fromStdString(first.Header.RunName.str()));
        QVERIFY(seen.value(4).endsWith("(1)"));
        QCOMPARE(plotted, PotentialColumn(d.OutputData(), 6));
    }

    void runsSownOnDifferentDaysStandAtTheirOwnDays()
    {
        // Two reruns of one season, sown 30 days apart.
        QVERIFY(m_ws->WriteSession("DBMON"));
        m_ws->SetInput("SMXTI.TIM", "INYEAR", "1");
        m_ws->SetInput("SMXTI.TIM", "INYRG", "1");
        m_ws->SetInput("runopt.dat", "IOPT2", "4");
        m_ws->WriteInput("SMXRR.RER", "RUNNAM='EARLY';\r\nIDSOW=75\r\nRUNNAM='LATE';\r\nIDSOW=105\r\n");
        QVERIFY(m_ws->RunModel());
        m_ws->OpenSession();
        const auto tables = PotentialTables(m_ws->OutFile());
        QCOMPARE(int(tables.size()), 2);
        QVERIFY(tables[0].second.front().x() != tables[1].second.front().x());
        TFormDetailedOutput d;
        std::vector<QList<QPointF>> drawn;
        QStringList names;
        std::vector<std::string> csv;
        Inspect(d, [&](TFormTableView* v) {
            v->findChild<QComboBox*>("CbColumns1")->setCurrentText("Living Leaves (WLV)");
            // The static_cast assumes every series in the chart is a line series.
            for (QAbstractSeries* s : v->Chart()->series()) {
                names << s->name();
                drawn.push_back(static_cast<QLineSeries*>(s)->points());
            }
            // The export happens inside the callback because the view is closed once the callback
            // returns.
            const std::string file = (m_ws->Output() / "runs.csv").string();
            v->ExportCsv(file);
            csv = FileLines(file);
        });
        d.findChild<QPushButton*>("BtnGraph")->click();
        QCOMPARE(int(drawn.size()), 2);
        for (int r = 0; r < 2; ++r) {
            // A series name begins with its run name followed by a comma, as in "EARLY,...".
            QVERIFY(names[r].startsWith(tables[r].first + ","));
            // Every point at the file's DAY with the file's WLV.
            QCOMPARE(drawn[r], tables[r].second);
        }
        // The export names each point's own day.
        std::size_t line = 1;
        for (int r = 0; r < 2; ++r)
            for (const QPointF& p : tables[r].second) {
                // The series name contains a comma, so its cell is quoted, and CsvCells keeps it
                // as one field.
                const QStringList cells = CsvCells(csv.at(line++));
                QVERIFY(cells[0].startsWith(tables[r].first + ","));
                QCOMPARE(cells[1].toDouble(), p.x());
                QCOMPARE(cells[3].toDouble(), p.y());
            }
    }

    void graphOfTheWaterLimitedTableWithASecondFile()
    {
        QVERIFY(m_ws->RunSession("DBGW"));
        m_ws->OpenSession();
        const std::string second = (m_ws->Output() / "second.out").string();
        // Uses a copy of the same output as file 2, so the second file brings exactly as many
        // series as the first.
        fs::copy_file(m_ws->OutFile(), second);
        TFormDetailedOutput d;
        TFakeFileDialogs files;
        // The fake file dialog answers the next open request with this path and records the
        // options it was shown with.
        files.QueueFile(second);
        d.SetFileDialogs(&files);
        // Selecting the second tab and the first cbRain entry before opening makes the graph show
        // the water-limited table with groundwater, as the title and help context checks confirm.
        d.findChild<QTabWidget*>("pcOutputDet")->setCurrentIndex(1);
        d.findChild<QComboBox*>("cbRain")->setCurrentIndex(0);
        const std::size_t runs = d.OutputData().Data.WaterList.size();
        QString title, file2;
        int context = 0;
        std::size_t before = 0, after = 0, right = 0;
        QString leftTitle, rightTitle, axis1, movedLeftTitle;
        Inspect(d, [&](TFormTableView* v) {
            title = v->windowTitle();
            context = v->property("helpContext").toInt();
            before = v->Table().Plotted().size();
            // Loading file 2 checks CheckBox2 and adds one series per run, drawn on the right Y
            // axis. With n runs, before is n, after is 2n and right is n.
            v->findChild<QPushButton*>("BtnOutfile2")->click();
            file2 = v->findChild<QLabel*>("lblOutputFile2")->text();
            QVERIFY(v->findChild<QCheckBox*>("CheckBox2")->isChecked());
            after = v->Table().Plotted().size();
            for (const auto& p : v->Table().Plotted())
                right += p.Chart == 2 && p.Axis == TYAxis::Right;
            leftTitle = v->Table().AxisY(TYAxis::Left)->titleText();
            rightTitle = v->Table().AxisY(TYAxis::Right)->titleText();
            // The first click labels the button "Y-Axis 1" and moves the right axis title onto the
            // left one, joined by four spaces. The second click sets the label back to "Y-Axis 2".
            auto* y2 = v->findChild<QPushButton*>("BtnYaxis2");
            y2->click();
            axis1 = y2->text();
            movedLeftTitle = v->Table().AxisY(TYAxis::Left)->titleText();
            y2->click();
            axis1 += "|" + y2->text();
        });
        // Calls the handler directly instead of clicking, so any exception would reach the test.
        d.BtnGraphClick();
        QCOMPARE(title, QString("Water Limited Crop Growth With Groundwater"));
        QCOMPARE(context, 221);
        QCOMPARE(before, runs);
        QCOMPARE(after, 2 * runs);
        QCOMPARE(right, runs);
        QCOMPARE(file2, QString("second.out"));
        QCOMPARE(files.shown.front().options.Title, std::string("Open File..."));
        QCOMPARE(files.shown.front().options.Filter, std::string("Output Files (*.out)|*.out"));
        QCOMPARE(leftTitle, QString("WLV (kg/ha)"));
        QCOMPARE(rightTitle, QString("WLV (kg/ha)"));
        QCOMPARE(movedLeftTitle, QString("WLV (kg/ha)    WLV (kg/ha)"));
        QCOMPARE(axis1, QString("Y-Axis 1|Y-Axis 2"));
    }

    void aMissingFileIsReported()
    {
        QVERIFY(m_ws->RunSession(""));
        m_ws->OpenSession();
        TFormDetailedOutput d;
        // The output file is removed only after the window is built, so the failure shows up when
        // the graph is opened.
        fs::remove(m_ws->OutFile());
        // Called directly, the handler throws ESmError. Through the button, the same failure is
        // caught and shown as an error text of the form File '...' not found.
        QVERIFY_THROWS_EXCEPTION(ESmError, d.BtnGraphClick());
        // Through the button the message is shown.
        d.findChild<QPushButton*>("BtnGraph")->click();
        QVERIFY(m_dialogs->Texts("Error").back().starts_with("File '"));
        QVERIFY(m_dialogs->Texts("Error").back().ends_with("' not found"));
    }

    void aRedrawThatFailsIsReported()
    {
        QVERIFY(m_ws->RunSession(""));
        m_ws->OpenSession();
        // A potential table whose stems word is no number: the composite cannot be drawn.
        std::ofstream(m_ws->OutFile(), std::ios::binary) << "RUNNAM -> R\r\nWEATHER->\r\n start year: 1\r\n"
                                                            " YEAR  DAY IDSEM   DVS    TSUM     WLV     WST     WSO    "
                                                            "TAGP    LAI    TRA    GASS    MRES     DMI\r\n"
                                                            " u\r\n 1 1 0 0 0 1 x 1 1 0 0 0 0 0\r\n";
        TFormTableView v;
        v.Reset(m_ws->OutFile());
        v.FillComboBox(1, 1);
        // Drawing WLV alone still works: the one table gives one plotted series.
        v.Prepare();
        QCOMPARE(int(v.Table().Plotted().size()), 1);
        v.findChild<QComboBox*>("CbColumns1")->setCurrentText("WLV + WST + WSO = TAGP");
        // Choosing the composite column triggers a redraw whose conversion error is shown as a
        // message instead of being thrown.
        QVERIFY(m_dialogs->Texts("Error").back().find("not a valid floating point value") != std::string::npos);
        // A busy depth of 0 means the busy state entered for the redraw was left again even though
        // the redraw failed.
        QCOMPARE(m_dialogs->busyDepth, 0);
    }

    void printingAsksAndPrintsOrWritesAPdf()
    {
        QVERIFY(m_ws->RunSession(""));
        m_ws->OpenSession();
        TFormTableView v;
        v.Reset(m_ws->OutFile());
        v.SetTitle("Potential Crop Production");
        v.FillComboBox(1, 1);
        v.SetUnitOffset(4);
        v.Prepare();
        m_printer.name = "Office";
        m_dialogs->QueueAnswer(false);
        const std::size_t infos = m_dialogs->Texts("Info").size();
        v.findChild<QPushButton*>("BtnPrint")->click();
        QVERIFY(m_printer.orientations.empty());
        QCOMPARE(m_dialogs->Texts("Info").size(), infos);
        m_dialogs->QueueAnswer(true);
        v.findChild<QPushButton*>("BtnPrint")->click();
        // The question names the default printer after the separator "\n\r".
        QCOMPARE(m_dialogs->Texts("OkCancel").back(), std::string("Print current graph to default printer:\n\rOffice"));
        QCOMPARE(int(m_printer.orientations.size()), 1);
        QCOMPARE(m_printer.orientations.front(), QPageLayout::Landscape);
        QCOMPARE(m_dialogs->Texts("Info").back(), std::string("Printed!"));
        // Something was painted inside the margins, nothing outside them.
        const QImage& page = m_printer.pages.front();
        QCOMPARE(page.pixel(5, 5), qRgb(255, 255, 255));
        bool inked = false;
        for (int x = 70; x < 330 && !inked; ++x)
            inked = page.pixel(x, 150) != qRgb(255, 255, 255);
        QVERIFY(inked);

        // No printer: the question says so and names the PDF file in the output folder.
        m_printer.name.clear();
        m_dialogs->QueueAnswer(true);
        v.Table().PrintPortrait();
        QCOMPARE(int(m_printer.orientations.size()), 1);
        const std::string question = m_dialogs->Texts("OkCancel").back();
        QVERIFY(question.starts_with("Print current graph to default printer:\n\r(no printer is installed"));
        // The expected path is absolute and normalized because it must appear verbatim in both the
        // question and the Info text.
        const std::string pdf = (fs::absolute(m_ws->Output()) / "SMX graph.pdf").lexically_normal().string();
        QVERIFY(question.find(pdf) != std::string::npos);
        QVERIFY(m_dialogs->Texts("Info").back().find(pdf) != std::string::npos);
        const QSizeF a4 = PdfPageSize(pdf);
        QVERIFY(a4.isValid());
        QVERIFY(a4.height() > a4.width());  // portrait
        // The next print-out does not overwrite it.
        m_dialogs->QueueAnswer(true);
        v.Table().PrintLandscape();
        // An existing "SMX graph.pdf" is kept, and the next file gets " (2)" added. Its landscape
        // page is wider than the portrait one.
        QVERIFY(fs::exists(m_ws->Output() / "SMX graph (2).pdf"));
        QVERIFY(PdfPageSize((m_ws->Output() / "SMX graph (2).pdf").string()).width() > a4.width());
    }

    void picturesHaveTheChosenSize_data()
    {
        QTest::addColumn<QString>("name");
        // The upper-case ".PDF" extension makes sure the PDF writer is chosen whatever the case.
        QTest::newRow("png") << "chart.png";
        QTest::newRow("svg") << "chart.svg";
        QTest::newRow("pdf") << "chart.PDF";
    }
    void picturesHaveTheChosenSize()
    {
        QFETCH(QString, name);
        QVERIFY(m_ws->RunSession(""));
        m_ws->OpenSession();
        TFormTableView v;
        Open(v);
        const std::string file = (m_ws->Output() / name.toStdString()).string();
        // The window is shown and exposed first, so the chart has a laid-out size that SaveChart
        // must leave unchanged.
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        const QSize size(900, 500);
        const QSizeF before = v.Chart()->size();
        v.SaveChart(file, size);
        const QString q = QString::fromStdString(file);
        if (name.endsWith("png")) {
            const QImage image(q);
            QCOMPARE(image.size(), size);
            // The curves are in it: more than background colours.
            QSet<QRgb> colours;
            // Samples every third pixel in both directions. More than 20 distinct colours means
            // more than the background was drawn.
            for (int x = 0; x < image.width(); x += 3)
                for (int y = 0; y < image.height(); y += 3)
                    colours.insert(image.pixel(x, y));
            QVERIFY(colours.size() > 20);
        } else if (name.endsWith("svg")) {
            QSvgRenderer svg(q);
            QVERIFY(svg.isValid());
            // The SVG view box must match the requested 900 x 500, and the file must contain at
            // least one path element.
            QCOMPARE(svg.viewBox(), QRect(QPoint(0, 0), size));
            QVERIFY(ReadWholeFile(file).find("<path") != std::string::npos);
        } else {
            QCOMPARE(PdfPageSize(file), QSizeF(size));
        }
        // The window's chart keeps its own size.
        QCOMPARE(v.Chart()->size(), before);
        // An unsupported extension such as .bmp raises an exception instead of writing a file.
        QVERIFY_THROWS_EXCEPTION(std::exception, v.SaveChart(file + ".bmp", size));
    }

    void dataExportsReadBack()
    {
        QVERIFY(m_ws->RunSession(""));
        m_ws->OpenSession();
        TFormTableView v;
        Open(v);
        const auto& plotted = v.Table().Plotted();
        QVERIFY(plotted.size() > 1);
        const std::string csv = (m_ws->Output() / "data.csv").string();
        v.ExportCsv(csv);
        const auto lines = FileLines(csv);
        // The export uses CRLF line endings.
        QCOMPARE(ReadWholeFile(csv).find("\r\n") != std::string::npos, true);
        // Long form: every point with its own series, day, date and value.
        QCOMPARE(lines.at(0), std::string("Series,DAY,Date,Value"));
        std::size_t points = 0;
        for (const auto& p : plotted)
            points += p.Y.size();
        // One row per plotted point, plus the header.
        QCOMPARE(lines.size(), points + 1);
        std::size_t line = 1;
        for (const auto& p : plotted)
            for (std::size_t k = 0; k < p.Y.size(); ++k, ++line) {
                const QStringList cells = CsvCells(lines[line]);
                QCOMPARE(cells.size(), 4);
                QCOMPARE(cells[0].toStdString(), p.Title);
                QCOMPARE(cells[1].toStdString(), p.Labels[k]);
                const QDate date = QDate::fromString(cells[2], Qt::ISODate);
                QVERIFY(date.isValid());
                // The Date column is the calendar date of the DAY label in that run's year. For
                // example, label 120 must give a date whose dayOfYear is 120.
                QCOMPARE(date.dayOfYear(), std::stoi(p.Labels[k]));
                QCOMPARE(cells[3].toDouble(), p.Y[k]);
            }

        // The workbook gets a worksheet with the same table.
        TOLEExcel book((m_ws->Output() / "graph.xlsx").string());
        std::vector<std::string> opened;
        auto opener = TOLEExcel::SetOpener([&](const std::string& f) {
            opened.push_back(f);
            return true;
        });
        v.SetWorkbook(&book);
        v.ExportWorkbook();
        // Each export adds a sheet: two calls give the sheets Graph1 and Graph2 and open the file
        // twice.
        v.ExportWorkbook();
        TOLEExcel::SetOpener(opener);
        QCOMPARE(int(book.Sheets().size()), 2);
        QCOMPARE(book.Sheets()[1].Name, std::string("Graph2"));
        QCOMPARE(book.GetCell(2, 5), std::string("DAY"));
        QCOMPARE(book.GetCell(1, 6), plotted[0].Title);
        QCOMPARE(book.GetCell(2, 6), plotted[0].Labels[0]);
        QCOMPARE(book.GetCell(4, 6), PlotNumber(plotted[0].Y[0]));
        QCOMPARE(opened.size(), std::size_t(2));
        const TWorkbookCells cells = ReadWorkbook(book.WrittenFile());
        QCOMPARE(cells.at("Graph1").at("B5"), QString("DAY"));
    }

    void zoomMoveResetAndReadout()
    {
        QVERIFY(m_ws->RunSession(""));
        m_ws->OpenSession();
        TFormTableView v;
        Open(v);
        v.resize(900, 600);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        TSmChartView* view = v.ChartView();
        QCategoryAxis* x = v.Table().AxisX();
        const double min = x->min(), max = x->max();
        const QRectF plot = v.Chart()->plotArea();
        // a and b lie a quarter of the plot's width and height on either side of its centre. A
        // left drag from a to b zooms into that rectangle and narrows the X range.
        const QPoint a = view->mapFromScene(plot.center() - QPointF(plot.width() / 4, plot.height() / 4));
        const QPoint b = view->mapFromScene(plot.center() + QPointF(plot.width() / 4, plot.height() / 4));
        Mouse(view, QEvent::MouseButtonPress, a, Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, b, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, b, Qt::LeftButton);
        QVERIFY(x->min() > min && x->max() < max);
        QVERIFY(view->IsZoomed());
        // The wheel moves nothing.
        const double zoomedMin = x->min();
        // A delta of 120 is one wheel notch. The X range must not change.
        QWheelEvent wheel(QPointF(a), view->viewport()->mapToGlobal(QPointF(a)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        QCOMPARE(x->min(), zoomedMin);
        // Dragging with the right button moves the plot.
        Mouse(view, QEvent::MouseButtonPress, b, Qt::RightButton);
        // b - QPoint(-60, 0) is 60 pixels to the right of b. Dragging the plot right with the
        // right button lowers the X minimum.
        Mouse(view, QEvent::MouseMove, b - QPoint(-60, 0), Qt::RightButton);
        Mouse(view, QEvent::MouseButtonRelease, b - QPoint(-60, 0), Qt::RightButton);
        QVERIFY(x->min() < zoomedMin);
        v.findChild<QPushButton*>("BtnZoomReset")->click();
        // The reset restores exactly the range the axis had before zooming.
        QCOMPARE(x->min(), min);
        QCOMPARE(x->max(), max);

        // The read-out names the series, the day and the value of the point under the mouse.
        const TPlotSeries& p = v.Table().Plotted().front();
        // Takes the point two thirds of the way along the first series. mapToPosition gives its
        // position in the chart for ChartSeries(0), which ShowReadoutAt expects.
        const std::size_t k = p.Y.size() * 2 / 3;
        const QPointF at = v.Chart()->mapToPosition(QPointF(p.X[k], p.Y[k]), v.Table().ChartSeries(0));
        view->ShowReadoutAt(at);
        const QString text = view->ReadoutText();
        QVERIFY2(text.contains("DAY " + QString::fromStdString(p.Labels[k]) + " ("), qPrintable(text));
        QVERIFY(text.endsWith(QString::fromStdString(PlotNumber(p.Y[k]))));
        // A position outside the plot clears the read-out.
        view->ShowReadoutAt(QPointF(-100, -100));
        QVERIFY(view->ReadoutText().isEmpty());
    }


    void observationsStandBesideTheirRunsAndAreExported()
    {
        // Two reruns of one season; observations for each, one for every run, and some that
        // the WSO chart must leave out (another column, a season value).
        QVERIFY(m_ws->WriteSession("DBMON"));
        m_ws->SetInput("SMXTI.TIM", "INYEAR", "1");
        m_ws->SetInput("SMXTI.TIM", "INYRG", "1");
        m_ws->SetInput("runopt.dat", "IOPT2", "4");
        m_ws->WriteInput("SMXRR.RER", "RUNNAM='EARLY';\r\nIDSOW=75\r\nRUNNAM='LATE';\r\nIDSOW=105\r\n");
        QVERIFY(m_ws->RunModel());
        m_ws->OpenSession();
        // The first view lives in its own block, so it is destroyed before the observed file is
        // written.
        int year = 0;
        {
            // No observed file: nothing is drawn beside the runs.
            TFormTableView v;
            Open(v, "Living Storage Organs (WSO)");
            QVERIFY(v.ObservedFile().empty());
            QVERIFY(v.Table().Observed().empty());
            QCOMPARE(v.Chart()->series().size(), qsizetype(v.Table().Plotted().size()));
            QVERIFY(!v.Table().Plotted().empty());
            // The first run's year is used as YEAR in the observed rows, so they fall inside the
            // simulated season.
            year = v.Table().Plotted().front().FirstYear;
        }
        QVERIFY(year > 0);
        const QString y = QString::number(year);
        // The row with an empty RUNNAM belongs to every run. The EARLY row with no DAY is a season
        // value and is not drawn. LAI is another column and is not drawn on the WSO chart either.
        m_ws->WriteInput("DBMONobs.csv", ("# Made-up values for a test\r\n"
                                          "RUNNAM,YEAR,DAY,WSO,WSO_SD,LAI\r\n"
                                          "EARLY," + y + ",200,1500,150,3.1\r\n"
                                          "LATE," + y + ",210,900,,2.2\r\n"
                                          "," + y + ",220,2000,100,\r\n"
                                          "EARLY," + y + ",,2500,,\r\n").toStdString());
        TFormTableView v;
        Open(v, "Living Storage Organs (WSO)");
        QVERIFY(!v.ObservedFile().empty());
        // Run, day, value, SD (0 for none) of every observation drawn.
        using TDrawn = std::tuple<QString, double, double, double>;
        // Returns an empty vector as soon as any structural check fails, so a single comparison
        // with the expected list catches both wrong structure and wrong points. A missing or
        // non-finite SD is recorded as 0.
        auto drawn = [&] {
            std::vector<TDrawn> out;
            const auto& table = v.Table();
            for (std::size_t i = 0; i < table.Observed().size(); ++i) {
                const TPlotSeries& o = table.Observed()[i];
                auto* s = qobject_cast<QScatterSeries*>(table.ObservedChartSeries(i));
                if (!s) return std::vector<TDrawn>{};
                // The series belongs to its run's line and stands in the chart and both legends.
                if (table.Plotted()[table.ObservedOwner(i)].RunName != o.RunName) return std::vector<TDrawn>{};
                if (!v.Chart()->series().contains(s)) return std::vector<TDrawn>{};
                if (v.Legend()->findItems(s->name(), Qt::MatchExactly).size() != 1) return std::vector<TDrawn>{};
                for (std::size_t k = 0; k < o.Y.size(); ++k) {
                    const QPointF p = s->points().at(qsizetype(k));
                    out.emplace_back(QString::fromStdString(o.RunName), p.x(), p.y(),
                                     k < o.SD.size() && std::isfinite(o.SD[k]) ? o.SD[k] : 0.0);
                }
            }
            return out;
        };
        // EARLY gets its day 200 and the shared day 220. LATE gets its day 210 and the shared day
        // 220. LATE's day 210 has no SD, hence 0.
        const std::vector<TDrawn> both{{"EARLY", 200, 1500, 150}, {"EARLY", 220, 2000, 100},
                                       {"LATE", 210, 900, 0}, {"LATE", 220, 2000, 100}};
        QCOMPARE(drawn(), both);
        // One error bar per observation with an SD, from value - SD to value + SD at its day.
        QList<QList<QPointF>> bars;
        // Three bars, because the LATE day 210 observation has no SD. For 1500 with SD 150 the bar
        // runs from 1350 to 1650 at day 200.
        for (QAbstractSeries* b : v.Table().ErrorBars())
            bars << static_cast<QLineSeries*>(b)->points();
        QCOMPARE(bars, (QList<QList<QPointF>>{{{200, 1350}, {200, 1650}},
                                               {{220, 1900}, {220, 2100}},
                                               {{220, 1900}, {220, 2100}}}));

        // The export holds the observations, marked, after the simulated points.
        const std::string file = (m_ws->Output() / "observed.csv").string();
        v.ExportCsv(file);
        const auto lines = FileLines(file);
        QCOMPARE(lines.at(0), std::string("Series,DAY,Date,Value,Kind,SD"));
        std::vector<TDrawn> exported;
        std::size_t simulated = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const QStringList cells = CsvCells(lines[i]);
            QCOMPARE(cells.size(), 6);
            if (cells[4] == "simulated") {
                ++simulated;
                continue;
            }
            QCOMPARE(cells[4], QString("observed"));
            // The date is 1 January of the season's year plus DAY - 1. Day 200 gives 19 July in a
            // non-leap year.
            QCOMPARE(QDate::fromString(cells[2], Qt::ISODate), QDate(year, 1, 1).addDays(cells[1].toInt() - 1));
            // The part of the series name before the comma is the run name. An empty SD cell
            // converts to 0, matching the 0 in the expected list.
            exported.emplace_back(cells[0].section(',', 0, 0), cells[1].toDouble(), cells[3].toDouble(),
                                  cells[5].toDouble());
        }
        QCOMPARE(exported, both);
        std::size_t points = 0;
        for (const auto& p : v.Table().Plotted())
            points += p.Y.size();
        // Every simulated point appears once, marked "simulated", ahead of the observed rows.
        QCOMPARE(simulated, points);

        // On the date axis the points stand at their dates.
        v.findChild<QCheckBox*>("CbDateAxis")->setChecked(true);
        // With the date axis on, an observation's X is DaysToNewYear(year) + DAY - 1, so day 200
        // lands at newYear + 199.
        const double newYear = static_cast<double>(DaysToNewYear(year));
        QCOMPARE(std::get<1>(drawn().front()), newYear + 199);
        v.findChild<QCheckBox*>("CbDateAxis")->setChecked(false);

        // An unchecked run's observations are not drawn.
        v.Selection()->Choose({"EARLY"}, v.Selection()->Years());
        v.Redraw();
        QCOMPARE(drawn(), (std::vector<TDrawn>{{"EARLY", 200, 1500, 150}, {"EARLY", 220, 2000, 100}}));
        QCOMPARE(v.Legend()->count(), int(v.Table().Plotted().size() + 1));
        for (QAbstractSeries* s : v.Chart()->series())
            QVERIFY2(!s->name().startsWith("LATE"), qPrintable(s->name()));
    }

    void theSampleSessionsObservationsStandAtTheirDates()
    {
        QVERIFY(m_ws->RunSession("DBCROP"));
        m_ws->OpenSession();
        TFormTableView v;
        Open(v, "Living Storage Organs (WSO)");
        QVERIFY(!v.ObservedFile().empty());
        // Reads the observed file independently, to build the expected set without going through
        // the view.
        const TObservedData obs = ReadObservedFile(v.ObservedFile());
        v.findChild<QCheckBox*>("CbDateAxis")->setChecked(true);
        // Every WSO observation of a drawn run and season is drawn, at its date.
        QSet<QString> drawn;
        for (std::size_t i = 0; i < v.Table().Observed().size(); ++i)
            for (const QPointF& p : qobject_cast<QScatterSeries*>(v.Table().ObservedChartSeries(i))->points())
                drawn << QString::number(p.x()) + ":" + QString::number(p.y());
        QSet<QString> expected;
        // Season values (Day 0), other columns, and observations whose run and year match no
        // plotted series are left out of the expected set.
        for (const TObservation& o : obs.Points) {
            if (o.Variable != "WSO" || o.Day == 0) continue;
            const auto& plotted = v.Table().Plotted();
            if (std::none_of(plotted.begin(), plotted.end(), [&](const TPlotSeries& p) {
                    return p.RunName == o.RunName && p.FirstYear == o.Year;
                }))
                continue;
            // Points are compared as formatted "x:y" strings in sets, so order does not matter but
            // duplicates collapse.
            expected << QString::number(double(DaysToNewYear(o.Year) + o.Day - 1)) + ":" + QString::number(o.Value);
        }
        QVERIFY(!expected.isEmpty());
        QCOMPARE(drawn, expected);
        // The read-out over an observation names it, its day and date, its value and its SD.
        v.resize(900, 600);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        const TPlotSeries& o = v.Table().Observed().front();
        // The read-out check below needs the first observation to have a finite SD.
        QVERIFY(!o.SD.empty() && std::isfinite(o.SD.front()));
        const QPointF at = v.Chart()->mapToPosition(
            qobject_cast<QScatterSeries*>(v.Table().ObservedChartSeries(0))->points().front(),
            v.Table().ObservedChartSeries(0));
        const QString readout = v.Table().ReadoutAt(at);
        // The read-out is the series title, a newline, "DAY <label> (" with the date, and it ends
        // with "value ± SD", both numbers formatted by PlotNumber.
        QVERIFY2(readout.startsWith(QString::fromStdString(o.Title) + "\nDAY " + QString::fromStdString(o.Labels[0]) + " ("),
                 qPrintable(readout));
        QVERIFY2(readout.endsWith(QString::fromStdString(PlotNumber(o.Y[0])) + " " + QChar(0x00B1) + " " +
                                  QString::fromStdString(PlotNumber(o.SD[0]))),
                 qPrintable(readout));
        // With SEMORA_SCREENSHOT_DIR set, the window as the documentation shows it.
        const QByteArray dir = qgetenv("SEMORA_SCREENSHOT_DIR");
        // Only when the variable is set is a picture of the window saved, with the date axis off
        // and BARLEY chosen for 2001 and 2002.
        if (!dir.isEmpty()) {
            v.findChild<QCheckBox*>("CbDateAxis")->setChecked(false);
            v.Selection()->Choose({"BARLEY"}, {"2001", "2002"});
            v.resize(1100, 640);
            v.show();
            v.findChild<QComboBox*>("CbColumns1")->setCurrentText("Living Storage Organs (WSO)");
            v.Redraw();
            QTest::qWait(100);
            v.grab().save(QString::fromUtf8(dir) + "/graph-view-observations.png");
        }
    }

    void aFaultyObservedFileIsReportedAndNotDrawn()
    {
        QVERIFY(m_ws->RunSession("DBCROP"));
        m_ws->OpenSession();
        // Overwrites the session's observed file with a WSO value that is not a number.
        const std::string obs = FindSessionObservedFile(m_ws->dir.str() + "runio", "DBCROP");
        QVERIFY(!obs.empty());
        std::ofstream(obs, std::ios::binary) << "RUNNAM,YEAR,DAY,WSO\r\nBARLEY,2001,170,lots\r\n";
        TFormTableView v;
        Open(v, "Living Storage Organs (WSO)");
        const auto errors = m_dialogs->Texts("Error");
        // Opening the view shows exactly one error. The faulty file is then dropped, so the chart
        // holds only the runs' series.
        QCOMPARE(int(errors.size()), 1);
        // The message names the file and the line; the chart has the runs' lines only.
        QVERIFY2(errors.front().find("obs.csv") != std::string::npos, errors.front().c_str());
        QVERIFY2(errors.front().find(", line 2, column 4 (WSO)") != std::string::npos, errors.front().c_str());
        QVERIFY(v.ObservedFile().empty());
        QVERIFY(v.Table().Observed().empty());
        QVERIFY(!v.Table().Plotted().empty());
        QCOMPARE(v.Chart()->series().size(), qsizetype(v.Table().Plotted().size()));
    }

private:
    void Open(TFormTableView& v, const QString& column = "Living Leaves (WLV)")
    {
        // Same order of calls in every test that uses it: file, title, column list of file 1, unit
        // offset, column choice, then Prepare to draw.
        v.Reset(m_ws->OutFile());
        v.SetTitle("Potential Crop Production");
        v.FillComboBox(1, 1);
        v.SetUnitOffset(4);
        v.findChild<QComboBox*>("CbColumns1")->setCurrentText(column);
        v.Prepare();
        v.resize(800, 560);
    }
    // Runs check on the graph view once it is shown, then closes it.
    void Inspect(TFormDetailedOutput& d, std::function<void(TFormTableView*)> check)
    {
        // The connection lasts as long as d, so every graph opened from d is inspected.
        // singleShot(0, w, ...) delays the check until w's event loop runs, and the window is
        // closed afterwards even when it is not a TFormTableView.
        QObject::connect(&d, &TFormDetailedOutput::graphOpened, &d, [check](QDialog* w) {
            QTimer::singleShot(0, w, [check, w] {
                if (auto* v = qobject_cast<TFormTableView*>(w)) check(v);
                w->close();
            });
        });
    }
    static void Mouse(QWidget* view, QEvent::Type type, QPoint pos, Qt::MouseButton button)
    {
        // The events go to the viewport because that is the widget a QAbstractScrollArea receives
        // mouse input on. The static_cast assumes view is such an area.
        QWidget* vp = static_cast<QAbstractScrollArea*>(view)->viewport();
        // Mouse events carry the held buttons: none after a release. A move event itself names no
        // button, as Qt expects for moves.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(pos), vp->mapToGlobal(QPointF(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }

    // New workspace per test: sample sessions, inputs, model runs and output paths.
    std::unique_ptr<TResultsWorkspace> m_ws;
    // Records shown texts by kind, answers queued questions and tracks busyDepth.
    std::unique_ptr<TFakeDialogs> m_dialogs;
    // Installed as the printer in init. Records the orientation of each page it receives and the
    // page images.
    TFakePrinter m_printer;
    // The printer that was installed before init, restored in cleanup.
    ISmPrinter* m_before = nullptr;
};

// Creates the application object that the widgets need and runs every test slot.
QTEST_MAIN(FormTableViewTest)
#include "FormTableViewTest.moc"
