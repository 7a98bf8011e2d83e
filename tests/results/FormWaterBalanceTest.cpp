// The water balance window on the model's output of the sample sessions and on a crafted balance.
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtTest>

#include "output/DetailedOutput.h"
#include "results/ChartPrinter.h"
#include "results/FormDetailedOutput.h"
#include "results/FormWaterBalance.h"
#include "tests/results/ResultsWorkspace.h"
#include "tests/results/FakePrinter.h"
#include "tests/support/FakeDialogs.h"
#include "textio/StrUtils.h"

namespace {

// Trims the padded numeric field and reads it as a double, so the expected bar heights come from
// the same balance strings the form is given.
double V(const Str16& s) { return StrToFloatOrZero(TrimBlanks(s.view())); }

}  // namespace

class FormWaterBalanceTest : public QObject {
    Q_OBJECT
private slots:
    // A fresh set of fake dialogs for each test function, so queued answers and recorded texts
    // never carry over from one test to the next; cleanup drops it.
    void init() { m_dialogs = std::make_unique<TFakeDialogs>(); }
    void cleanup() { m_dialogs.reset(); }

    // Two sessions: one whose balance is written with groundwater and one with free drainage. The
    // first, third and last series titles must change with that choice.
    void seriesTitlesAndBarsFollowTheBalance_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("groundwater");
        QTest::newRow("groundwater") << "DBGW" << true;
        QTest::newRow("free drainage") << "" << false;
    }
    void seriesTitlesAndBarsFollowTheBalance()
    {
        QFETCH(QString, session);
        QFETCH(bool, groundwater);
        TResultsWorkspace ws;
        QVERIFY(ws.RunSession(session.toStdString()));
        TDetailedOutput out(ws.OutFile());
        out.ReadOutputFile(ws.OutFile());
        // Index 1 is used, so at least two balances are needed; the form is pointed at that
        // balance by run name, run year and rain year.
        QVERIFY(out.Data.BalanceList.size() > 1);
        const TWaterBalance& b = out.Data.BalanceList[1].Object;
        TFormWaterBalance w;
        w.OutputData = &out;
        w.RunName = b.RunName.str();
        w.RunYear = b.RunYear.str();
        w.RainYear = b.RainYear.str();
        w.BuildCharts();
        QCOMPARE(w.windowTitle(), QString::fromStdString("Waterbalance - " + b.RunName.str() + ", " + b.RunYear.str() +
                                                         ", " + b.RainYear.str()));
        QStringList titles;
        // Eleven series. Indexes 0 to 6 stack the whole-system bars, and 7 to 10 stack the
        // root-zone bars.
        for (int i = 0; i < 11; ++i)
            titles << w.Series(i)->label();
        QCOMPARE(titles.size(), 11);
        QCOMPARE(titles[0],
                 groundwater ? "init within 10 m - final within 10 m" : "init max root zone - final max root zone");
        QCOMPARE(titles[6], groundwater ? "lost to drains" : "lost to deep soil");
        QCOMPARE(titles[10], groundwater ? "capillary rise - perculation" : "perculation");
        QCOMPARE(titles[4], QString("transpiration"));
        QCOMPARE(titles[7], QString("initial water stock - final water stock"));
        const bool whole = out.Data.HasWaterBalance, root = out.Data.HasRootZone;
        // Positions 4, 5 and 6 have no initial-side value (transpiration, runoff and lost water
        // only leave the system), so their first bar is expected to be zero.
        const double init[11] = {
            V(b.InitMaxRootZone),   V(b.InitSurfStorage), V(b.Irrigation),        V(b.Rainfall),     0, 0, 0,
            V(b.InitialWaterStock), V(b.Infiltration),    V(b.AddedByRootGrowth), V(b.CapillaryRise)};
        const double final[11] = {V(b.FinalMaxRootZone),  V(b.FinalSurfStorage), V(b.EvapWaterSurface),
                                  V(b.EvapSoilSurface),   V(b.Transpiration),    V(b.SurfaceRunoff),
                                  V(b.LostToDeepSoil),    V(b.FinalWaterStock),  V(b.EvapSoilSurfaceRoot),
                                  V(b.TranspirationRoot), V(b.Perculation)};
        double in = 0, outSum = 0;
        for (int i = 0; i < 11; ++i) {
            // A whole-system series carries values only when the output has a whole-system
            // balance, and a root-zone series only when it has a root-zone one; otherwise both
            // points must be zero.
            const bool present = i < 7 ? whole : root;
            QCOMPARE(w.Series(i)->count(), 2);
            QCOMPARE(w.Series(i)->at(0), present ? init[i] : 0.0);
            QCOMPARE(w.Series(i)->at(1), present ? final[i] : 0.0);
            // Only the seven whole-system series are summed, because the model's totals cover the
            // whole system.
            if (i < 7) {
                in += w.Series(i)->at(0);
                outSum += w.Series(i)->at(1);
            }
        }
        // The stacked bars are as high as the model's totals.
        if (whole) {
            // The sum is of separately parsed fields, so it is compared with the printed totals
            // within 0.05 rather than exactly.
            QVERIFY(std::abs(in - V(b.TotalInitIn)) < 0.05);
            QVERIFY(std::abs(outSum - V(b.TotalFinalOut)) < 0.05);
        }
        auto* btn = w.findChild<QPushButton*>("BtnChart");
        // The switch button is shown only when both kinds of balance exist. The root-zone view is
        // shown on its own only when there is no whole-system balance.
        QCOMPARE(!btn->isHidden(), whole && root);
        QCOMPARE(!w.WholeView()->isHidden(), whole);
        QCOMPARE(!w.RootView()->isHidden(), !whole && root);
    }

    // A crafted balance. The initial side is 30 + 0 + 0 + 20 = 50, and the final side is 25 + 0 +
    // 0 + 5 + 15 + 0 + 5 = 50. The two stacked bars must therefore both be 50.
    void twoBarsOfFifty()
    {
        TDetailedOutput out;
        out.Data.HasWaterBalance = true;
        TWaterBalance b;
        b.RunName = "R";
        b.RunYear = "1990";
        b.RainYear = "1990";
        // Every field that enters the whole-system sum is given a number, so that the sum depends
        // only on the values set below.
        for (Str16* s : {&b.InitSurfStorage, &b.Irrigation, &b.FinalSurfStorage, &b.EvapWaterSurface, &b.SurfaceRunoff,
                         &b.CapillaryRise})
            *s = "0.0";
        b.InitMaxRootZone = "30.0";
        b.Rainfall = "20.0";
        b.FinalMaxRootZone = "25.0";
        b.EvapSoilSurface = "5.0";
        b.Transpiration = "15.0";
        b.LostToDeepSoil = "5.0";
        // The balance is filed under the key "R". The form matches it against RunName, RunYear and
        // RainYear.
        out.Data.BalanceList.push_back({"R", b});
        TFormWaterBalance w;
        w.OutputData = &out;
        w.RunName = "R";
        w.RunYear = "1990";
        w.RainYear = "1990";
        w.BuildCharts();
        double bar[2] = {0, 0};
        for (int i = 0; i < 7; ++i)
            for (int x = 0; x < 2; ++x)
                bar[x] += w.Series(i)->at(x);
        QCOMPARE(bar[0], 50.0);
        QCOMPARE(bar[1], 50.0);
        // Only whole-system balances: no switch button, the whole-system chart shown.
        QVERIFY(w.findChild<QPushButton*>("BtnChart")->isHidden());
        QVERIFY(!w.WholeView()->isHidden());
        // HasRootZone is left false, so a root-zone series such as index 8 holds zeros.
        QCOMPARE(w.Series(8)->at(0), 0.0);

        // A balance that matches no run adds no points.
        TFormWaterBalance none;
        none.OutputData = &out;
        // No balance has run name "S". The series stay empty: no points at all, not two zeros.
        none.RunName = "S";
        none.BuildCharts();
        QCOMPARE(none.Series(0)->count(), 0);

        // A value that is no number stops the building with an error.
        out.Data.BalanceList.front().Object.Rainfall = "x";
        TFormWaterBalance bad;
        bad.OutputData = &out;
        bad.RunName = "R";
        bad.RunYear = bad.RainYear = "1990";
        // Rainfall is the fourth value of the initial bar. Building throws there, and the values
        // already added before it (here InitMaxRootZone, 30) stay in their series.
        QVERIFY_THROWS_EXCEPTION(std::exception, bad.BuildCharts());
        QCOMPARE(bad.Series(0)->at(0), 30.0);
    }

    void switchingThreeDAndPrinting()
    {
        TResultsWorkspace ws;
        QVERIFY(ws.RunSession("DBGW"));
        TDetailedOutput out(ws.OutFile());
        out.ReadOutputFile(ws.OutFile());
        QVERIFY(out.Data.HasWaterBalance && out.Data.HasRootZone);
        const TWaterBalance& b = out.Data.BalanceList.front().Object;
        TFormWaterBalance w;
        w.OutputData = &out;
        w.RunName = b.RunName.str();
        w.RunYear = b.RunYear.str();
        w.RainYear = b.RainYear.str();
        w.show();
        // The visibility checks below need a shown, exposed window, because isVisible is false for
        // widgets of a hidden window.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* btn = w.findChild<QPushButton*>("BtnChart");
        QVERIFY(btn->isVisible());
        // The button names the view that a click switches to. It reads "Root Zone" while the
        // whole-system chart is shown, and the two alternate on each click.
        QCOMPARE(btn->text(), QString("Root Zone"));
        QVERIFY(w.WholeView()->isVisible());
        btn->click();
        QCOMPARE(btn->text(), QString("Whole System"));
        QVERIFY(w.RootView()->isVisible() && !w.WholeView()->isVisible());
        btn->click();
        QCOMPARE(btn->text(), QString("Root Zone"));
        QVERIFY(w.WholeView()->isVisible());

        QVERIFY(w.IsThreeD());
        // The number of child items of the chart is taken in 3D mode. Flat mode must show fewer,
        // and returning to 3D must restore the same count.
        const int faces = w.WholeView()->chart()->childItems().size();
        w.findChild<QPushButton*>("Btn3D")->click();
        QVERIFY(!w.IsThreeD());
        QVERIFY(w.WholeView()->chart()->childItems().size() < faces);
        w.findChild<QPushButton*>("Btn3D")->click();
        QVERIFY(w.IsThreeD());
        QCOMPARE(w.WholeView()->chart()->childItems().size(), faces);

        TFakePrinter printer;
        // InstallPrinter returns the printer it replaces, which is put back before the comparisons
        // below.
        ISmPrinter* before = InstallPrinter(&printer);
        // The first print is answered Cancel, so nothing reaches the printer. The second is
        // answered OK, after switching to the root-zone view.
        m_dialogs->QueueAnswer(false);
        w.findChild<QPushButton*>("BtnPrint")->click();
        QVERIFY(printer.orientations.empty());
        m_dialogs->QueueAnswer(true);
        btn->click();
        w.findChild<QPushButton*>("BtnPrint")->click();
        InstallPrinter(before);
        QCOMPARE(int(printer.orientations.size()), 1);
        // Exactly one job is printed, and it is landscape.
        QCOMPARE(printer.orientations.front(), QPageLayout::Landscape);
        QCOMPARE(m_dialogs->Texts("OkCancel").back(), std::string("Print current graph to default printer:\n\rOffice"));
        QCOMPARE(m_dialogs->Texts("Info").back(), std::string("Printed!"));
    }

    void openedFromTheDetailedOutputWindow()
    {
        TResultsWorkspace ws;
        QVERIFY(ws.RunSession("SJBEET"));
        ws.OpenSession();
        TFormDetailedOutput d;
        auto* tabs = d.findChild<QTabWidget*>("pcOutputDet");
        auto* graph = d.findChild<QPushButton*>("BtnGraph");
        // Tab 2 with the first rain entry is the state in which the graph button is enabled and
        // carries help context 231.
        tabs->setCurrentIndex(2);
        d.findChild<QComboBox*>("cbRain")->setCurrentIndex(0);
        QVERIFY(graph->isEnabled());
        QCOMPARE(graph->property("helpContext").toInt(), 231);
        QString caption;
        // The flags start at values that fail the checks below, so the test also fails if the
        // dialog check never runs.
        bool rootShown = false, switchShown = true;
        connect(&d, &TFormDetailedOutput::graphOpened, &d, [&](QDialog* w) {
            // The check is posted on a zero timer owned by the dialog, so it runs on a later pass
            // of the event loop after the dialog is open. It reads the caption and views, then
            // closes the dialog.
            QTimer::singleShot(0, w, [&, w] {
                auto* b = qobject_cast<TFormWaterBalance*>(w);
                caption = w->windowTitle();
                rootShown = b && b->RootView()->isVisible();
                switchShown = b && b->findChild<QPushButton*>("BtnChart")->isVisible();
                w->close();
            });
        });
        graph->click();
        const TWaterBalance& b = d.OutputData().Data.BalanceList.front().Object;
        QCOMPARE(caption, QString::fromStdString("Waterbalance - " + b.RunName.str() + ", " + b.RunYear.str() + ", " +
                                                 b.RainYear.str()));
        // This session writes root-zone balances only.
        QVERIFY(!d.OutputData().Data.HasWaterBalance);
        // Without a whole-system balance, the root-zone view is shown and the switch button is
        // hidden.
        QVERIFY(rootShown);
        QVERIFY(!switchShown);
        // Tab 3 exists only when nutrients were written. There the graph button is disabled and
        // carries help context 241.
        if (d.OutputData().Data.HasNutrients) {
            tabs->setCurrentIndex(3);
            QVERIFY(!graph->isEnabled());
            QCOMPARE(graph->property("helpContext").toInt(), 241);
        }
    }

private:
    std::unique_ptr<TFakeDialogs> m_dialogs;
};

QTEST_MAIN(FormWaterBalanceTest)
#include "FormWaterBalanceTest.moc"
