// The workbook export on its own: placements, sheet numbering, the file it writes and where.
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <system_error>

#include "results/OLEExcel.h"
#include "tests/results/ResultsWorkspace.h"
#include "tests/support/FakeDialogs.h"
#include "textio/DxErrors.h"

namespace {

// A grid of given size whose cell (c, r) reads "c,r".
class TGrid : public IStringGrid {
public:
    // Cell (c, r) reads "c,r", so each written sheet cell shows which grid cell it came from.
    TGrid(int cols, int rows, int fixedCols, int fixedRows) : m_c(cols), m_r(rows), m_fc(fixedCols), m_fr(fixedRows) {}
    int ColCount() const override { return m_c; }
    int RowCount() const override { return m_r; }
    int FixedCols() const override { return m_fc; }
    int FixedRows() const override { return m_fr; }
    std::string Cell(int c, int r) const override { return std::to_string(c) + "," + std::to_string(r); }

private:
    int m_c, m_r, m_fc, m_fr;
};

// A heading row over three columns of numbers as the model writes them.
class TNumberGrid : public IStringGrid {
public:
    int ColCount() const override { return 3; }
    int RowCount() const override { return 5; }
    int FixedCols() const override { return 0; }
    int FixedRows() const override { return 1; }
    std::string Cell(int c, int r) const override
    {
        const char* headings[] = {"DAY", "TWSO", "LAI"};
        if (r == 0) return headings[c];
        // Padded with two leading blanks. For example, r = 1 and c = 2 gives "  101.20".
        return "  " + std::to_string(100 + r) + "." + std::to_string(c) + "0";
    }
};

}  // namespace

class OLEExcelTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<TTempDir>();
        m_opened.clear();
        // SetOpener returns the opener it replaces, which cleanup puts back. The test opener
        // records each path it is asked to open and reports m_openerWorks, read at call time.
        m_before = TOLEExcel::SetOpener([this](const std::string& f) {
            m_opened.push_back(f);
            return m_openerWorks;
        });
        m_openerWorks = true;
    }
    void cleanup()
    {
        TOLEExcel::SetOpener(m_before);
        m_dir.reset();
    }

    void gridWithOneFixedRowAtStartRow13()
    {
        TOLEExcel excel(m_dir->str() + "SMX detailed.xlsx");
        excel.CreateNewSheet("Potential");
        // Start row 13 puts the grid's row r on sheet row 14 + r. So rows 0 to 3 land on rows 14
        // to 17, and 3 columns by 4 rows gives 12 cells.
        excel.StringGridToExcelAt(TGrid(3, 4, 0, 1), 13);
        excel.SetVisible(true);
        const auto cells = ReadWorkbook(excel.WrittenFile());
        const auto& s = cells.at("Potential1");
        QCOMPARE(s.size(), std::size_t(12));
        QCOMPARE(s.at("A14"), QString("0,0"));  // the heading row
        QCOMPARE(s.at("C14"), QString("2,0"));
        QCOMPARE(s.at("A15"), QString("0,1"));
        QCOMPARE(s.at("C17"), QString("2,3"));
        // Nothing is written on the start row itself, below the grid or to its right.
        QVERIFY(!s.count("A13") && !s.count("A18") && !s.count("D14"));
    }

    void fixedColumnsRowsAndBodyEachOnce()
    {
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("G");
        excel.StringGridToExcel(TGrid(3, 3, 1, 1));
        // The sheet is 1-based. Sheet cell (c, r) holds grid cell (c - 1, r - 1), including the
        // fixed column and the fixed row.
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(excel.GetCell(c, r), std::to_string(c - 1) + "," + std::to_string(r - 1));
    }

    void fiveListItemsFillTwoColumns()
    {
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("L");
        // The list is laid out two items per row from the given cell: a and b on row 1, c and d on
        // row 2, e alone on row 3.
        excel.StringListToExcelAt({"a", "b", "c", "d", "e"}, 1, 1);
        excel.SetVisible(true);
        const auto s = ReadWorkbook(excel.WrittenFile()).at("L1");
        const std::map<QString, QString> want{{"A1", "a"}, {"B1", "b"}, {"A2", "c"}, {"B2", "d"}, {"A3", "e"}};
        QCOMPARE(s, want);
    }

    // A repeated sheet name gets the next number for that name, and each name counts on its own.
    // All sheets stay in the one workbook, and each SetVisible call opens it once, so the opener
    // is called twice.
    void sheetsAreNumberedAndKeptInOneWorkbook()
    {
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateExcelInstance();
        excel.CreateNewSheet("Potential");
        excel.SetCell(1, 1, "first");
        excel.SetVisible(true);
        excel.CreateNewSheet("Potential");
        excel.SetCell(1, 1, "second");
        excel.CreateNewSheet("Water-limited");
        excel.SetVisible(true);
        QStringList order;
        const auto cells = ReadWorkbook(excel.WrittenFile(), &order);
        QCOMPARE(order, (QStringList{"Potential1", "Potential2", "Water-limited1"}));
        QCOMPARE(cells.at("Potential1").at("A1"), QString("first"));
        QCOMPARE(cells.at("Potential2").at("A1"), QString("second"));
        QCOMPARE(m_opened.size(), std::size_t(2));
    }

    // Numbers go into numeric cells (so that sums and charts work), everything else stays
    // text: a decimal comma, a run name, an empty cell, infinity as the model writes it.
    void numbersAreNumericCellsAndTextStaysText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        // A read value prefixed "!n:" is a numeric cell, and one without the prefix is a text
        // cell. Blanks, a sign, an exponent and a leading point still give a number.
        QTest::newRow("year") << "1990" << "!n:1990";
        QTest::newRow("fraction") << "0.25" << "!n:0.25";
        QTest::newRow("padded negative") << "   -99.50 " << "!n:-99.5";
        QTest::newRow("exponent") << "1.5E+03" << "!n:1500";
        QTest::newRow("leading point") << ".5" << "!n:0.5";
        QTest::newRow("plus sign") << "+3" << "!n:3";
        QTest::newRow("run name") << "SMX1" << "SMX1";
        QTest::newRow("decimal comma") << "2,5" << "2,5";
        QTest::newRow("infinity") << "1.#INF" << "1.#INF";
        QTest::newRow("inf word") << "inf" << "inf";
        QTest::newRow("nan word") << "nan" << "nan";
        QTest::newRow("two points") << "1.2.3" << "1.2.3";
        QTest::newRow("sign alone") << "-" << "-";
        QTest::newRow("label") << "YEAR:" << "YEAR:";
        QTest::newRow("date") << "'17.05.2011 14:30" << "'17.05.2011 14:30";
    }
    void numbersAreNumericCellsAndTextStaysText()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("N");
        excel.SetCell(2, 3, text.toStdString());
        excel.SetVisible(true);
        const auto s = ReadWorkbook(excel.WrittenFile()).at("N1");
        QCOMPARE(s.at("B3"), read);
    }

    // The spreadsheet application the desktop has reads the numbers as numbers too.
    void libreOfficeReadsNumbersAsNumbers()
    {
        const QString office = QStandardPaths::findExecutable("soffice");
        // The test is skipped when the converter is not on the PATH.
        if (office.isEmpty()) QSKIP("LibreOffice (soffice) is not installed: the workbook is read back by openpyxl only");
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("N");
        excel.StringGridToExcelAt(TNumberGrid(), 2);
        excel.StringListToExcelAt({"RUNNAM:", "SMX1", "YEAR:", "1990"}, 1, 1);
        excel.SetVisible(true);
        QProcess p;
        // A user profile inside the temporary folder keeps the headless conversion away from any
        // profile of the user running the tests.
        p.start(office, {"-env:UserInstallation=file://" + QString::fromStdString(m_dir->str()) + "lo-profile", "--headless",
                         "--convert-to", "fods", "--outdir", QString::fromStdString(m_dir->str()),
                         QString::fromStdString(excel.WrittenFile())});
        QVERIFY(p.waitForFinished(180000));
        const QString fods = QString::fromStdString(m_dir->Read("w.fods"));
        QVERIFY(!fods.isEmpty());
        // 4 x 3 body numbers and the year; headings and labels as text.
        QCOMPARE(int(fods.count("office:value-type=\"float\"")), 13);
        QCOMPARE(int(fods.count("office:value-type=\"string\"")), 3 + 3);
    }

    // Without CreateNewSheet or CreateExcelInstance there is no workbook. SetCell changes nothing,
    // GetCell returns empty and SetVisible writes no file.
    void nothingIsWrittenBeforeAnInstance()
    {
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.SetCell(1, 1, "x");
        QCOMPARE(excel.GetCell(1, 1), std::string());
        excel.SetVisible(true);
        QVERIFY(!fs::exists(m_dir->path() / "w.xlsx"));
    }

    void dateCellsComeBack()
    {
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("D");
        const QDateTime when(QDate(2011, 5, 17), QTime(14, 30));
        excel.SetDateCell(2, 2, when);
        // The date is stored as text with a leading apostrophe, and GetDateCell parses it back to
        // the same moment. An empty cell gives an invalid date.
        QVERIFY(excel.GetCell(2, 2).starts_with("'"));
        QCOMPARE(excel.GetDateCell(2, 2), when);
        QVERIFY(!excel.GetDateCell(5, 5).isValid());
    }

    void anOpenWorkbookIsNotOverwritten()
    {
        TOLEExcel excel(m_dir->str() + "SMX detailed.xlsx");
        excel.CreateNewSheet("P");
        excel.SetVisible(true);
        QCOMPARE(excel.WrittenFile(), m_dir->str() + "SMX detailed.xlsx");
        const std::string before = m_dir->Read("SMX detailed.xlsx");
        // A ".~lock.NAME#" file marks a workbook as open. With both the plain name and "(2)"
        // locked, the next write goes to "(3)" and leaves the first file untouched.
        m_dir->Write(".~lock.SMX detailed.xlsx#", "user");
        m_dir->Write(".~lock.SMX detailed (2).xlsx#", "user");
        excel.CreateNewSheet("P");
        excel.SetVisible(true);
        QCOMPARE(excel.WrittenFile(), m_dir->str() + "SMX detailed (3).xlsx");
        QCOMPARE(m_dir->Read("SMX detailed.xlsx"), before);
        // The new file holds both sheets written so far, not only the one added last.
        QCOMPARE(ReadWorkbook(excel.WrittenFile()).size(), std::size_t(2));
    }

    // Excel keeps its owner file "~$NAME" beside a workbook it has open, and holds the
    // workbook itself so that it cannot be replaced.
    void aWorkbookOpenInExcelIsNotOverwritten()
    {
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("P");
        excel.SetVisible(true);
        const std::string before = m_dir->Read("w.xlsx");
        // The owner file alone is enough for the export to move on to "w (2).xlsx".
        m_dir->Write("~$w.xlsx", "user");
        excel.CreateNewSheet("P");
        excel.SetVisible(true);
        QCOMPARE(excel.WrittenFile(), m_dir->str() + "w (2).xlsx");
        QCOMPARE(m_dir->Read("w.xlsx"), before);
    }

    // Numbers are written with a point whatever the numeric locale (here one with a decimal
    // comma), and the locale is the same after the export.
    void aDecimalCommaLocaleDoesNotSpoilTheNumbers()
    {
        // The current numeric locale is saved so that it can be restored however the test goes.
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        const char* comma = nullptr;
        // The first name the system accepts is used. Locale names differ between systems, so
        // several are tried.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "nl_NL.UTF-8", "fr_FR.UTF-8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, name)) {
                comma = name;
                break;
            }
        if (!comma) QSKIP("no locale with a decimal comma is installed");
        const std::string during = std::setlocale(LC_NUMERIC, nullptr);
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("N");
        excel.SetCell(2, 3, "2.5");
        excel.SetCell(3, 3, "-0.125");
        excel.SetVisible(true);
        // The locale is read after the export and before restoring it, so the comparison shows
        // whether the export left it as it was. Restoring comes before the checks, so a failing
        // check does not leave the process in the comma locale.
        const std::string after = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, before.c_str());
        QCOMPARE(after, during);
        const auto book = ReadWorkbook(excel.WrittenFile());
        QVERIFY2(book.count("N1") == 1, "the workbook cannot be read back");
        const auto& sheet = book.at("N1");
        QVERIFY(sheet.count("B3") == 1 && sheet.count("C3") == 1);
        QCOMPARE(sheet.at("B3"), QString("!n:2.5"));
        QCOMPARE(sheet.at("C3"), QString("!n:-0.125"));
    }

    void withoutASpreadsheetApplicationAnInfoSaysWhere()
    {
        TFakeDialogs dialogs;
        // The opener now reports failure. The workbook is still written, and one Info message
        // gives its full path.
        m_openerWorks = false;
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("P");
        excel.SetVisible(true);
        QVERIFY(fs::exists(m_dir->path() / "w.xlsx"));
        const auto infos = dialogs.Texts("Info");
        QCOMPARE(infos.size(), std::size_t(1));
        QVERIFY(infos[0].find(m_dir->str() + "w.xlsx") != std::string::npos);
    }

    void aFailedWriteRaisesAndLeavesNoFile()
    {
        // The parent folder does not exist. The write throws ESmError, creates no folder and never
        // calls the opener.
        TOLEExcel excel(m_dir->str() + "missing/w.xlsx");
        excel.CreateNewSheet("P");
        QVERIFY_THROWS_EXCEPTION(ESmError, excel.SetVisible(true));
        QVERIFY(!fs::exists(m_dir->path() / "missing"));
        QVERIFY(m_opened.empty());
    }

    // A folder in the workbook's place: the message gives the rename's cause, not the
    // clean-up's "Success".
    void aFolderInTheWayIsTheCauseTold()
    {
        // The folder is given a child so that it is not empty. Renaming a file onto it then fails
        // with EISDIR or ENOTEMPTY, depending on the system.
        fs::create_directories(m_dir->path() / "w.xlsx" / "inner");
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("P");
        try {
            excel.SetVisible(true);
            QFAIL("no error");
        } catch (const ESmError& e) {
            const std::string msg = e.what();
            QVERIFY2(msg.find("Success") == std::string::npos, msg.c_str());
            QVERIFY2(msg.find(std::error_code(EISDIR, std::generic_category()).message()) != std::string::npos ||
                         msg.find(std::error_code(ENOTEMPTY, std::generic_category()).message()) != std::string::npos,
                     msg.c_str());
        }
        // The temporary file written before the rename is removed after the failure.
        QVERIFY(!fs::exists(m_dir->path() / "w.xlsx.tmp"));
    }

private:
    std::unique_ptr<TTempDir> m_dir;
    std::vector<std::string> m_opened;
    bool m_openerWorks = true;
    TOLEExcel::TOpener m_before;
};

QTEST_MAIN(OLEExcelTest)
#include "OLEExcelTest.moc"
