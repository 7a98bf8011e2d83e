// The summary output window on the model's summary files of the sample sessions.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "results/FormOutputSummary.h"
#include "results/OutputGrid.h"
#include "tests/results/ResultsWorkspace.h"
#include "tests/support/FakeDialogs.h"

class FormOutputSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_ws = std::make_unique<TResultsWorkspace>();
        m_dialogs = std::make_unique<TFakeDialogs>();
        // The opener always reports success and records nothing, so exports open no program.
        m_opener = TOLEExcel::SetOpener([](const std::string&) { return true; });
    }
    void cleanup()
    {
        TOLEExcel::SetOpener(m_opener);
        m_dialogs.reset();
        m_ws.reset();
    }

    void threeRunsOfTenTenAndEightYears()
    {
        QVERIFY(m_ws->WriteSession("DBGW"));
        m_ws->SetInput("runopt.dat", "IOPT2", "4");
        // Three reruns of 10, 10 and 8 years, to see the grid and the means label follow the
        // chosen run.
        m_ws->WriteInput("SMXRR.RER",
                         "RUNNAM='A';\r\nINYEAR=10\r\nRUNNAM='B';\r\nINYEAR=10\r\nRUNNAM='C';\r\nINYEAR=8\r\n");
        QVERIFY(m_ws->RunModel());
        m_ws->OpenSession();
        TFormOutputSummary w;
        QVERIFY(m_dialogs->shown.empty());
        auto* runs = w.findChild<QComboBox*>("CbRunNameWater");
        QCOMPARE(runs->count(), 3);
        auto* grid = w.findChild<TOutputGrid*>("SgWaterLimited");
        auto* means = w.findChild<QLabel*>("lblMeansw");
        QCOMPARE(grid->model()->rowCount(), 10);
        QCOMPARE(means->text(), QString("Means over 10 years:"));
        QVERIFY(w.findChild<QLabel*>("lblWeatherNamew")->isEnabled());
        runs->setCurrentIndex(2);
        QCOMPARE(grid->model()->rowCount(), 8);
        QCOMPARE(means->text(), QString("Means over 8 years:"));
        // For the third run these water-limited header labels are disabled, while the potential
        // weather label stays enabled.
        for (const char* name : {"lblWeatherNamew", "lblCropNamew", "lblSoilNamew", "lblRainw", "lblGroundwater"})
            QVERIFY2(!w.findChild<QLabel*>(name)->isEnabled(), name);
        QVERIFY(w.findChild<QLabel*>("lblWeatherNamep")->isEnabled());
        // The means rows are the model's means line of the run shown.
        const auto& run = w.OutputData().WaterLimitedOutputList[2].Object;
        auto* meanGrid = w.findChild<TOutputGrid*>("SgWaterLimitedMean");
        QCOMPARE(meanGrid->Model()->Text(4, 0),
                 QString::fromStdString(std::string(run.Summary[1].Value[5].view())).trimmed());
        QVERIFY(!meanGrid->Model()->Text(4, 0).isEmpty());
        // Going back to the first run enables the groundwater label again and gives it text.
        runs->setCurrentIndex(0);
        QVERIFY(w.findChild<QLabel*>("lblGroundwater")->isEnabled());
        QVERIFY(!w.findChild<QLabel*>("lblGroundwater")->text().isEmpty());
    }

    void theSetColumnIsHiddenAndStatisticsFollowTheSumRows()
    {
        QVERIFY(m_ws->RunSession("DBCROP"));
        m_dialogs->shown.clear();
        m_ws->OpenSession();
        TFormOutputSummary w;
        QVERIFY(m_dialogs->shown.empty());
        QVERIFY(w.windowTitle().startsWith("Summary output - "));
        for (const char* name : {"SgPotential", "SgWaterLimited"}) {
            auto* g = w.findChild<TOutputGrid*>(name);
            // Column 2 is the SET column: present in the headings but shown with width 0.
            QCOMPARE(g->columnWidth(2), 0);
            QVERIFY(g->columnWidth(1) >= 53);
            QCOMPARE(g->Model()->Cell(2, 0), std::string("SET"));
        }
        QCOMPARE(w.findChild<TOutputGrid*>("SgPotential")->model()->columnCount(), 22);
        QCOMPARE(w.findChild<TOutputGrid*>("SgWaterLimited")->model()->columnCount(), 21);
        // The first ".sum" row as the model wrote it: LAIM and HINDEX are its 13th and 14th values.
        const auto lines = FileLines(dx::ResolveCase(m_ws->Output() / "SMX.SUM"));
        std::size_t i = 0;
        while (i < lines.size() && Words(lines[i]).value(0) != "**PS")
            ++i;
        QVERIFY(i + 1 < lines.size());
        const QStringList row = Words(lines[i + 1]);
        auto* s1 = w.findChild<TOutputGrid*>("SgSummary1")->Model();
        auto* s2 = w.findChild<TOutputGrid*>("SgSummary2")->Model();
        // The first grid shows values 0 to 11 in order. The second shows a chosen subset, starting
        // again with value 1.
        QCOMPARE(s1->columnCount(), 12);
        QCOMPARE(s2->columnCount(), 11);
        for (int c = 0; c < 12; ++c)
            QCOMPARE(s1->Text(c, 0), row[c]);
        QCOMPARE(s2->Text(1, 0), row[1]);
        QCOMPARE(s2->Text(5, 0), row[12]);   // LAIM
        QCOMPARE(s2->Text(6, 0), row[13]);   // HINDEX
        QCOMPARE(s2->Text(10, 0), row[17]);  // RDMSOL
    }

    void missingSummaryFiles_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("messages");
        // One box for the window, naming the file.
        QTest::newRow("pps") << "PPS" << 1;
        QTest::newRow("wps") << "WPS" << 1;
        QTest::newRow("sum") << "SUM" << 0;
    }
    void missingSummaryFiles()
    {
        QFETCH(QString, ext);
        QFETCH(int, messages);
        QVERIFY(m_ws->RunSession("DBCROP"));
        // ResolveCase finds the file whatever the case of its name, so the right file is removed.
        fs::remove(dx::ResolveCase(m_ws->Output() / ("SMX." + ext.toStdString())));
        m_ws->OpenSession();
        TFormOutputSummary w;
        const auto errors = m_dialogs->Texts("Error");
        QCOMPARE(int(errors.size()), messages);
        const TSmFileManager& fm = CurrentSession->FileManager;
        // The message names the potential file for PPS and the water-limited file otherwise. For
        // SUM no message is expected, so this loop runs zero times.
        const std::string file = ext == "PPS" ? fm.OutPotFullName() : fm.OutWaterFullName();
        for (const auto& e : errors)
            QCOMPARE(e, "The summary output could not be read from " + file +
                            ": the file is missing or incomplete.\r\nRun the session again (File > Run...) to write it anew.");
        if (ext == "SUM") QCOMPARE(w.findChild<TOutputGrid*>("SgSummary1")->model()->rowCount(), 0);
        if (ext == "PPS") {
            QCOMPARE(w.findChild<TOutputGrid*>("SgPotential")->model()->rowCount(), 0);
            QVERIFY(w.findChild<QLabel*>("lblWeatherNamew")->text().isEmpty());
            // A missing potential file does not keep the water-limited grid from being filled.
            QVERIFY(w.findChild<TOutputGrid*>("SgWaterLimited")->model()->rowCount() > 0);
        }
        if (ext == "WPS") {
            QVERIFY(!w.findChild<QLabel*>("lblWeatherNamew")->text().isEmpty());
            QVERIFY(w.findChild<QLabel*>("lblGroundwater")->text().isEmpty());
        }
    }

    void exportWritesTheHiddenPairsAndTheYears()
    {
        QVERIFY(m_ws->RunSession(""));
        m_ws->OpenSession();
        TFormOutputSummary w;
        w.findChild<QPushButton*>("btnExcelPotential")->click();
        w.findChild<QTabWidget*>("pcOutputSum")->setCurrentIndex(1);
        w.findChild<QPushButton*>("btnExcelWaterlimited")->click();
        QVERIFY(m_dialogs->Texts("Error").empty());
        const auto cells = ReadWorkbook((m_ws->Output() / "SMX summary.xlsx").string());
        const auto& p = cells.at("Potential1");
        // The first five rows of column A hold these labels, and the run name is in B4.
        const QStringList labels{"WEATHER:", "CROP:", "SOIL:", "RUNNAM:", "RAIN:"};
        for (int r = 0; r < labels.size(); ++r)
            QCOMPARE(p.at(QString("A%1").arg(r + 1)), labels[r]);
        QCOMPARE(p.at("B4"), w.findChild<QComboBox*>("CbRunNamePotential")->currentText());
        QVERIFY(!p.at("B4").isEmpty());
        QCOMPARE(p.at("A9"), QString("YR"));
        QCOMPARE(p.at("C9"), QString("SET"));
        const auto& years = w.OutputData().PotentialOutputList.front().Object.Years;
        // Headings are on row 9 and years start on row 10 as numeric cells, so the last year sits
        // on row 9 plus the year count.
        QCOMPARE(p.at("A10"), "!n:" + QString::fromStdString(std::string(years.front().Key)).trimmed());
        QVERIFY(p.count(QString("A%1").arg(9 + years.size())) && !p.count(QString("A%1").arg(10 + years.size())));
        const auto& wl = cells.at("Water-limited1");
        QCOMPARE(wl.at("B6"), w.findChild<QLabel*>("lblGroundwater")->text());
        QCOMPARE(wl.at("A9"), QString("YEAR"));
    }

private:
    std::unique_ptr<TResultsWorkspace> m_ws;
    std::unique_ptr<TFakeDialogs> m_dialogs;
    // The opener in place before init, put back by cleanup.
    TOLEExcel::TOpener m_opener;
};

// QTEST_MAIN runs the slots in declaration order, with init and cleanup around each one.
QTEST_MAIN(FormOutputSummaryTest)
#include "FormOutputSummaryTest.moc"
