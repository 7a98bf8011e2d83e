// The workbook export on its own: placements, sheet numbering, the file it writes and where.
#include <QtTest>

#include <cerrno>
#include <system_error>

#include "results/OLEExcel.h"
#include "tests/results/ResultsWorkspace.h"
#include "tests/support/FakeDialogs.h"
#include "textio/DxErrors.h"

namespace {

// A grid of given size whose cell (c, r) reads "c,r".
class TGrid : public IStringGrid {
public:
    TGrid(int cols, int rows, int fixedCols, int fixedRows) : m_c(cols), m_r(rows), m_fc(fixedCols), m_fr(fixedRows) {}
    int ColCount() const override { return m_c; }
    int RowCount() const override { return m_r; }
    int FixedCols() const override { return m_fc; }
    int FixedRows() const override { return m_fr; }
    std::string Cell(int c, int r) const override { return std::to_string(c) + "," + std::to_string(r); }

private:
    int m_c, m_r, m_fc, m_fr;
};

}  // namespace

class OLEExcelTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<TTempDir>();
        m_opened.clear();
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
        excel.StringGridToExcelAt(TGrid(3, 4, 0, 1), 13);
        excel.SetVisible(true);
        const auto cells = ReadWorkbook(excel.WrittenFile());
        const auto& s = cells.at("Potential1");
        QCOMPARE(s.size(), std::size_t(12));
        QCOMPARE(s.at("A14"), QString("0,0"));  // the heading row
        QCOMPARE(s.at("C14"), QString("2,0"));
        QCOMPARE(s.at("A15"), QString("0,1"));
        QCOMPARE(s.at("C17"), QString("2,3"));
        QVERIFY(!s.count("A13") && !s.count("A18") && !s.count("D14"));
    }

    void fixedColumnsRowsAndBodyEachOnce()
    {
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("G");
        excel.StringGridToExcel(TGrid(3, 3, 1, 1));
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(excel.GetCell(c, r), std::to_string(c - 1) + "," + std::to_string(r - 1));
    }

    void fiveListItemsFillTwoColumns()
    {
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("L");
        excel.StringListToExcelAt({"a", "b", "c", "d", "e"}, 1, 1);
        excel.SetVisible(true);
        const auto s = ReadWorkbook(excel.WrittenFile()).at("L1");
        const std::map<QString, QString> want{{"A1", "a"}, {"B1", "b"}, {"A2", "c"}, {"B2", "d"}, {"A3", "e"}};
        QCOMPARE(s, want);
    }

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

    void numbersStayText()
    {
        TOLEExcel excel(m_dir->str() + "w.xlsx");
        excel.CreateNewSheet("N");
        excel.SetCell(2, 3, "1990");
        excel.SetCell(3, 3, "0.25");
        excel.SetVisible(true);
        const auto s = ReadWorkbook(excel.WrittenFile()).at("N1");
        QCOMPARE(s.at("B3"), QString("1990"));
        QCOMPARE(s.at("C3"), QString("0.25"));
    }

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
        m_dir->Write(".~lock.SMX detailed.xlsx#", "user");
        m_dir->Write(".~lock.SMX detailed (2).xlsx#", "user");
        excel.CreateNewSheet("P");
        excel.SetVisible(true);
        QCOMPARE(excel.WrittenFile(), m_dir->str() + "SMX detailed (3).xlsx");
        QCOMPARE(m_dir->Read("SMX detailed.xlsx"), before);
        QCOMPARE(ReadWorkbook(excel.WrittenFile()).size(), std::size_t(2));
    }

    void withoutASpreadsheetApplicationAnInfoSaysWhere()
    {
        TFakeDialogs dialogs;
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
