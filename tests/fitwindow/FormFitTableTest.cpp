// The fit table window on the output of the sample session DBCROP: the table, undefined
// statistics, the ranking, the CSV export, choosing the observed file, and the Result menu item.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "observed/FitExport.h"
#include "observed/ObservedData.h"
#include "results/FormFitTable.h"
#include "tests/results/ResultsWorkspace.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeFileDialogs.h"

// Qt test fixture: initTestCase builds one workspace for every test and cleanupTestCase releases
// it, while init and cleanup make and drop a TFakeDialogs around each test, so checks on
// m_dialogs->shown see only the dialogs raised by the current test.
class FormFitTableTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_ws = std::make_unique<TResultsWorkspace>();
        // The session must run before it is opened. If QVERIFY fails here, initTestCase stops and
        // QtTest skips the test functions.
        QVERIFY(m_ws->RunSession("DBCROP"));
        m_ws->OpenSession();
    }
    void init() { m_dialogs = std::make_unique<TFakeDialogs>(); }
    void cleanup() { m_dialogs.reset(); }
    void cleanupTestCase() { m_ws.reset(); }

    void tableOfTheSampleObservations()
    {
        TFormFitTable w(m_ws->OutFile(), SampleObs());
        auto* grid = w.findChild<QTableWidget*>("FitGrid");
        QVERIFY(grid);
        // WSO, TAGP and LAI of barley by day, TWSO of barley and wheat by season: each with a pooled row.
        QCOMPARE(grid->rowCount(), 9);
        // The fit holds as many rows as the grid shows, so the loop below can index Rows by grid
        // row.
        QCOMPARE(int(w.Fit().Rows.size()), 9);
        // Three leading columns (variable, level, run) come before one column per statistic.
        // Column 3 is N and column 7 is RMSE, the same order as the CSV header checked below.
        QCOMPARE(grid->columnCount(), 3 + int(AllFitStats().size()));
        QCOMPARE(grid->horizontalHeaderItem(7)->text(), QString("RMSE"));
        for (int r = 0; r < grid->rowCount(); ++r) {
            const TFitRow& row = w.Fit().Rows[std::size_t(r)];
            QCOMPARE(grid->item(r, 0)->text(), QString::fromStdString(row.Variable));
            // An empty Run marks a pooled row, which the grid shows as "(all runs)".
            QCOMPARE(grid->item(r, 2)->text(), row.Run.empty() ? QString("(all runs)") : QString::fromStdString(row.Run));
            QCOMPARE(grid->item(r, 3)->text(), QString::number(row.Stats.N));
            // RMSE is dereferenced, so every row here must define it. It is written with 6
            // significant digits, so 123.4567 shows as "123.457".
            QCOMPARE(grid->item(r, 7)->text(), QString::number(*row.Stats.RMSE, 'g', 6));
        }
        // Row 6 is a season-level row and row 8 is the last, pooled TWSO row, built from 8
        // observations.
        QCOMPARE(grid->item(6, 1)->text(), QString("season"));
        QCOMPARE(grid->item(8, 2)->text(), QString("(all runs)"));
        QCOMPARE(grid->item(8, 3)->text(), QString("8"));
        QCOMPARE(w.findChild<QPlainTextEdit*>("WarningsMemo")->toPlainText(), QString("Every observation was compared."));
        QVERIFY(w.findChild<QPushButton*>("ExportButton")->isEnabled());
        // Building and filling the window must not raise any dialog.
        QVERIFY(m_dialogs->shown.empty());
        SaveScreenshot(w, "fit-table.png");
        // The second screenshot shows the layout at the window's minimum size.
        w.resize(w.minimumSize());
        SaveScreenshot(w, "fit-table-minimum.png");
    }

    void undefinedStatisticsAreSaidToBeUndefined()
    {
        // One observation, on a day without output for the other: no R2, no efficiency.
        const std::string obs = m_ws->dir.Write("one.csv", "RUNNAM;DATE;WSO\nBARLEY;2001-06-19;900\nBARLEY;2001-06-20;950\n");
        // Only the 2001-06-19 observation meets simulated output, so N is 1 and the 2001-06-20 one
        // is reported as a warning.
        TFormFitTable w(m_ws->OutFile(), obs);
        auto* grid = w.findChild<QTableWidget*>("FitGrid");
        // The single WSO run gives one row and the pooled row gives the second.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 3)->text(), QString("1"));
        for (int c : {9, 10}) {  // R2, NSE
            QCOMPARE(grid->item(0, c)->text(), QString("undefined"));
            // Each "undefined" cell also carries a non-empty tooltip that explains it.
            QVERIFY(!grid->item(0, c)->toolTip().isEmpty());
        }
        // Every statistic cell, from column 3 on, is scanned for "nan" in any case, and a failure
        // prints the offending text.
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 3; c < grid->columnCount(); ++c)
                QVERIFY2(!grid->item(r, c)->text().contains("nan", Qt::CaseInsensitive), qPrintable(grid->item(r, c)->text()));
        QVERIFY(w.findChild<QPlainTextEdit*>("WarningsMemo")->toPlainText().contains("line 3: WSO on 2001-06-20 (day 171)"));
    }

    void runsAreRankedByTheChosenStatistic()
    {
        TFormFitTable w(m_ws->OutFile(), SampleObs());
        auto* stat = w.findChild<QComboBox*>("RankStatBox");
        auto* var = w.findChild<QComboBox*>("RankVariableBox");
        auto* rank = w.findChild<QTableWidget*>("RankGrid");
        auto* message = w.findChild<QLabel*>("RankMessageLabel");
        // RMSE has units: over all variables it cannot rank, and the window says why.
        stat->setCurrentIndex(stat->findText("RMSE"));
        // Index 0 stands for all variables. RMSE has units, so the ranking stays empty and the
        // label is shown.
        var->setCurrentIndex(0);
        QCOMPARE(rank->rowCount(), 0);
        QVERIFY(message->text().contains("name one variable"));
        QVERIFY(!message->isHidden());
        // Naming TWSO gives RMSE a single unit, so the message is cleared and hidden.
        var->setCurrentIndex(var->findText("TWSO"));
        QVERIFY(message->text().isEmpty());
        QVERIFY(message->isHidden());
        // The expected order comes from RankRuns on the same fit. Column 1 holds the run name and
        // column 2 the score.
        const std::vector<TRunScore> expected = RankRuns(w.Fit(), TFitStat::RMSE, "TWSO");
        QCOMPARE(rank->rowCount(), int(expected.size()));
        QCOMPARE(rank->rowCount(), 2);
        for (int r = 0; r < rank->rowCount(); ++r) QCOMPARE(rank->item(r, 1)->text(), QString::fromStdString(expected[std::size_t(r)].Run));
        // Smaller RMSE ranks first, so scores ascend.
        QVERIFY(rank->item(0, 2)->text().toDouble() <= rank->item(1, 2)->text().toDouble());
        // Larger is better for the efficiency: the order follows it.
        stat->setCurrentIndex(stat->findText("NSE"));
        QCOMPARE(rank->horizontalHeaderItem(2)->text(), QString("NSE"));
        QVERIFY(rank->item(0, 2)->text().toDouble() >= rank->item(1, 2)->text().toDouble());
    }

    void exportsTheTableAndTheRankingToCsv()
    {
        TFormFitTable w(m_ws->OutFile(), SampleObs());
        auto* stat = w.findChild<QComboBox*>("RankStatBox");
        // Choosing "d" makes the ranking section of the export end its header with "d".
        stat->setCurrentIndex(stat->findText("d"));
        TFakeFileDialogs files;
        w.SetFileDialogs(&files);
        const std::string target = m_ws->dir.str() + "fit";
        // The queued name has no extension, and the export adds ".csv", as the file read below
        // shows.
        files.QueueFile(target);
        w.findChild<QPushButton*>("ExportButton")->click();
        QCOMPARE(int(files.shown.size()), 1);
        QCOMPARE(QString::fromStdString(files.shown[0].kind), QString("Save"));
        // Exactly one Save dialog must be shown, and it must prompt before overwriting.
        QVERIFY(files.shown[0].options.OverwritePrompt);
        const std::vector<std::string> lines = FileLines(target + ".csv");
        // The file holds 1 header, 9 table rows, 1 blank separator, 1 ranking header and 2 ranked
        // runs, 14 lines in all.
        QCOMPARE(int(lines.size()), 1 + 9 + 1 + 1 + 2);
        QCOMPARE(QString::fromStdString(lines[0]), QString("variable,level,run,n,obs_mean,sim_mean,bias,rmse,rrmse,r2,nse,d"));
        // Index 9 is the ninth data row, the pooled TWSO row.
        QVERIFY(QString::fromStdString(lines[9]).startsWith("TWSO,season,(all runs),8,"));
        QCOMPARE(QString::fromStdString(lines[10]), QString());
        QCOMPARE(QString::fromStdString(lines[11]), QString("rank,run,d"));
        // A folder that cannot be written to is told, not passed over.
        QVERIFY(!w.ExportCsv(m_ws->dir.str() + "no/such/folder/fit.csv"));
        QCOMPARE(int(m_dialogs->Texts("Error").size()), 1);
    }

    void exportsTheTableAndTheRankingToAWorkbook()
    {
        std::string opened;
        // SetOpener returns the previous opener so it can be restored. Meanwhile the lambda only
        // records the workbook path and reports success.
        const TOLEExcel::TOpener previous = TOLEExcel::SetOpener([&](const std::string& f) {
            opened = f;
            return true;
        });
        {
            TFormFitTable w(m_ws->OutFile(), SampleObs());
            auto* var = w.findChild<QComboBox*>("RankVariableBox");
            var->setCurrentIndex(var->findText("TWSO"));
            w.findChild<QPushButton*>("WorkbookButton")->click();
            const std::vector<TOLEExcel::TSheet>& sheets = w.Workbook().Sheets();
            QCOMPARE(int(sheets.size()), 2);
            QCOMPARE(QString::fromStdString(sheets[0].Name), QString("Fit1"));
            // Cells are keyed by {row, column} from 1. Row 1 holds headers, grid column 7 (RMSE)
            // lands in column 8, and the 9 fit rows fill rows 2 to 10.
            QCOMPARE(QString::fromStdString(sheets[0].Cells.at({1, 1})), QString("Variable"));
            QCOMPARE(QString::fromStdString(sheets[0].Cells.at({1, 8})), QString("RMSE"));
            QCOMPARE(QString::fromStdString(sheets[0].Cells.at({10, 3})), QString("(all runs)"));  // the last row
            QCOMPARE(QString::fromStdString(sheets[1].Name), QString("Ranking1"));
            // Ranks 1 and 2 sit in column 1 of rows 5 and 6 of the ranking sheet.
            QCOMPARE(QString::fromStdString(sheets[1].Cells.at({5, 1})), QString("1"));
            QCOMPARE(QString::fromStdString(sheets[1].Cells.at({6, 1})), QString("2"));
            QVERIFY(!opened.empty());
            QVERIFY(QString::fromStdString(opened).endsWith("fit.xlsx"));
            // The opener received a real file on disk named fit.xlsx.
            QVERIFY(fs::exists(opened));
        }
        TOLEExcel::SetOpener(previous);
        QVERIFY(m_dialogs->shown.empty());
    }

    void withoutObservedDataTheWindowAsksForThem()
    {
        // With an empty observed path the memo asks for data and export stays disabled.
        TFormFitTable w(m_ws->OutFile(), "");
        QVERIFY(w.findChild<QPlainTextEdit*>("WarningsMemo")->toPlainText().startsWith("No observed data"));
        QVERIFY(!w.findChild<QPushButton*>("ExportButton")->isEnabled());
        TFakeFileDialogs files;
        w.SetFileDialogs(&files);
        // A fault in the chosen file is shown with its line and column.
        files.QueueFile(m_ws->dir.Write("bad.csv", "YEAR;DAY;WSO\n2001;150;12x\n"));
        w.findChild<QPushButton*>("ObservedButton")->click();
        QVERIFY(w.findChild<QPlainTextEdit*>("WarningsMemo")->toPlainText().contains("line 2, column 3 (WSO)"));
        QCOMPARE(w.findChild<QTableWidget*>("FitGrid")->rowCount(), 0);
        // Picking the sample file through the same button fills the 9 rows and names the file in
        // FilesLabel.
        files.QueueFile(SampleObs());
        w.findChild<QPushButton*>("ObservedButton")->click();
        QCOMPARE(w.findChild<QTableWidget*>("FitGrid")->rowCount(), 9);
        QVERIFY(w.findChild<QLabel*>("FilesLabel")->text().contains("DBCROPobs.csv"));
    }

    void resultMenuOpensTheWindowOnTheSessionsObservations()
    {
        QWidget parent;
        QMenu menu;
        QAction* action = AddFitTableAction(&menu, &parent);
        // The action's object name is "FitTable1".
        QCOMPARE(action->objectName(), QString("FitTable1"));
        // The working session was last written as DBCROP, whose observed file lies beside it.
        int rows = -1;
        // The check relies on trigger running the window as a modal loop. The zero-delay timer
        // fires inside that loop, reads the row count and rejects the window to end it. rows stays
        // -1 if no TFormFitTable is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TFormFitTable*>(QApplication::activeModalWidget());
            if (!w) return;
            rows = w->findChild<QTableWidget*>("FitGrid")->rowCount();
            w->reject();
        });
        action->trigger();
        QCOMPARE(rows, 9);
        QVERIFY(m_dialogs->shown.empty());
    }

private:
    // The sample observations are looked up for session DBCROP under the workspace's runio folder.
    std::string SampleObs() const { return FindSessionObservedFile(m_ws->dir.str() + "runio", "DBCROP"); }

    // With SEMORA_SCREENSHOT_DIR set, the window as the documentation shows it.
    static void SaveScreenshot(QWidget& w, const char* name)
    {
        const QByteArray dir = qgetenv("SEMORA_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        w.show();
        // The short wait lets the shown window paint before grab captures it.
        QTest::qWait(50);
        w.grab().save(QString::fromUtf8(dir) + "/" + name);
    }

    std::unique_ptr<TResultsWorkspace> m_ws;
    std::unique_ptr<TFakeDialogs> m_dialogs;
};

// QTEST_MAIN creates the application and runs the private slots. The .moc include is needed
// because Q_OBJECT sits in this .cpp file.
QTEST_MAIN(FormFitTableTest)
#include "FormFitTableTest.moc"
