// Times the graph view: 40 runs of 365 days on each of two output files (80 series, about
// 30,000 points) drawn, and zoomed in and out. With --screenshots DIR it saves pictures of the
// graph view and the water balance window on the sample sessions instead.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QtCharts/QChart>
#include <algorithm>
#include <cstdio>

#include "output/DetailedOutput.h"
#include "results/FormDetailedOutput.h"
#include "results/FormTableView.h"
#include "results/FormWaterBalance.h"
#include "results/SmTable.h"
#include "tests/results/ResultsWorkspace.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeFileDialogs.h"
#include "textio/StrUtils.h"

namespace {

// A detailed output file of runs potential runs of days days each, with smooth made-up curves.
void WriteFile(const fs::path& file, int runs, int days, double scale)
{
    // The whole file is built in memory as one string and written at once in binary mode, so the
    // "\r\n" line ends reach the file exactly as written.
    std::string text = "** made-up detailed output\r\n\r\n";
    for (int r = 0; r < runs; ++r) {
        // Each run gets its own name and start year, for example r = 0 gives "R1" starting in 1980
        // and r = 39 gives "R40" starting in 2019.
        text += "RUNNAM -> R" + std::to_string(r + 1) +
                "\r\nWEATHER-> station: Bench\r\n   file: bench.cli start year: " + std::to_string(1980 + r) +
                "\r\n\r\nPOTENTIAL CROP PRODUCTION\r\n";
        text +=
            " YEAR  DAY IDSEM   DVS    TSUM     WLV     WST     WSO    TAGP    LAI    TRA    GASS    MRES     DMI\r\n";
        // This units line and the header above must keep the same column order as the Format
        // arguments below.
        text +=
            "                         degrd   kg/ha   kg/ha   kg/ha   kg/ha  m2/m2   mm/d    CH2O    CH2O kg/ha/d\r\n";
        for (int d = 1; d <= days; ++d) {
            // t runs from 1/days up to 1; with days = 365, day 365 gives t = 1.
            const double t = d / static_cast<double>(days);
            // WLV follows a half sine that peaks at mid-season and is lifted by 40 per run, then
            // scaled. For example r = 2 at t = 0.5 with scale 1 gives 3000 + 80 = 3080, and with
            // scale 0.8 it gives 2464. The second file's curves therefore lie below the first's.
            const double wlv = scale * (3000 * std::sin(3.14159 * t) + 40 * r);
            // The other columns are derived from WLV or t (WST half, WSO growing with t, TAGP 1.5
            // times, LAI WLV/500); the last three columns are constants.
            text +=
                Format(" %4d %4d %5d %5.2f %7.1f %7.0f %7.0f %7.0f %7.0f %6.2f %6.2f %7.1f %7.1f %7.1f\r\n", 1980 + r,
                       d, d, 2 * t, 10.0 * d, wlv, wlv / 2, wlv * t, wlv * 1.5, wlv / 500, 4 * t, 300.0, 50.0, 100.0);
        }
        text += "\r\n";
    }
    std::ofstream(file, std::ios::binary) << text;
}

// The vector is taken by value, so sorting leaves the caller's samples in order. For an even count
// this picks the upper middle, for example index 2 of 4. The vector must not be empty; the callers
// here pass 5 or 30 samples.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Measure(TResultsWorkspace& ws, bool opengl)
{
    // The flag is set before any view of this call is built.
    TSmTable::SetUseOpenGL(opengl);
    const fs::path one = ws.Output() / "bench1.out", two = ws.Output() / "bench2.out";
    WriteFile(one, 40, 365, 1.0);
    WriteFile(two, 40, 365, 0.8);
    std::vector<double> draw, zoom;
    std::size_t series = 0, points = 0;
    // Each repetition builds a fresh view, so one repetition's zoom or data does not carry into
    // the next.
    for (int rep = 0; rep < 5; ++rep) {
        TFormTableView v;
        v.resize(1200, 760);
        v.Reset(one.string());
        v.SetTitle("Potential Crop Production");
        v.FillComboBox(1, 1);
        v.SetUnitOffset(4);
        v.Prepare();
        v.show();
        // Pending events are handled here so that showing the window is not counted in the timed
        // draw.
        QCoreApplication::processEvents();
        // The second file as "Output file 2..." lays it over the first.
        TFakeFileDialogs files;
        files.QueueFile(two.string());
        v.SetFileDialogs(&files);
        v.BtnOutfile2Click();
        QCoreApplication::processEvents();
        // One draw: both files read again and their 80 series built and painted.
        QElapsedTimer t;
        t.start();
        // The draw time covers Draw, a forced repaint and the events that follow.
        v.Table().Draw();
        v.repaint();
        QCoreApplication::processEvents();
        draw.push_back(t.nsecsElapsed() / 1e9);
        // Series and point counts are overwritten on each repetition, so the printed figures are
        // those of the last one.
        series = v.Table().Plotted().size();
        points = 0;
        for (const auto& s : v.Table().Plotted())
            points += s.Y.size();
        QChart* c = v.Chart();
        for (int z = 0; z < 5; ++z) {
            t.restart();
            // The zoom rectangle is the middle half of the plot area's width, with full height.
            // For a width of 800 that is x from 200 to 600. Each step therefore doubles the
            // horizontal zoom, and five steps reach 32 times.
            c->zoomIn(c->plotArea().adjusted(c->plotArea().width() / 4, 0, -c->plotArea().width() / 4, 0));
            v.repaint();
            QCoreApplication::processEvents();
            zoom.push_back(t.nsecsElapsed() / 1e9);
        }
        t.restart();
        // The reset is timed into the same list as the zoom steps, giving 6 samples per repetition
        // and 30 in all.
        c->zoomReset();
        v.repaint();
        zoom.push_back(t.nsecsElapsed() / 1e9);
    }
    std::printf(
        "%-8s %3zu series %6zu points: draw %.3f s, zoom step %.3f s "
        "(median; slowest %.3f s)\n",
        opengl ? "OpenGL" : "software", series, points, Median(draw), Median(zoom),
        *std::max_element(zoom.begin(), zoom.end()));
}

// A default QSize is invalid, so the window keeps its size unless one is given; events are handled
// so that the resize is laid out before the grab.
void Shoot(QDialog* w, const QString& file, QSize size = {})
{
    if (size.isValid()) w->resize(size);
    QCoreApplication::processEvents();
    w->grab().save(file);
}

// The chart windows as the detailed output window opens them, with a picture of each state.
void Screenshots(TResultsWorkspace& ws, const QString& dir, const QString& session)
{
    ws.RunSession(session.toStdString());
    ws.OpenSession();
    // The large shots use three quarters of the primary screen, for example 1440x810 on a
    // 1920x1080 screen.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QSize big(screen.width() * 3 / 4, screen.height() * 3 / 4);
    TFormDetailedOutput d;
    auto* pages = d.findChild<QTabWidget*>("pcOutputDet");
    QObject::connect(&d, &TFormDetailedOutput::graphOpened, &d, [&](QDialog* w) {
        // The shots are deferred to the event loop with the window as context, so the lambda does
        // not run if the window is gone first.
        QTimer::singleShot(0, w, [&, w] {
            if (auto* v = qobject_cast<TFormTableView*>(w)) {
                auto* columns = v->findChild<QComboBox*>("CbColumns1");
                // Tab 0 gives the "potential" picture; only tab 1 adds the bar and minimum-size
                // shots.
                const QString name = pages->currentIndex() == 0 ? "graph-view-potential" : "graph-view";
                columns->setCurrentText(pages->currentIndex() == 0 ? "WLV + WST + WSO = TAGP"
                                                                   : "Living Storage Organs (WSO)");
                Shoot(v, dir + "/" + name + ".png", big);
                if (pages->currentIndex() == 1) {
                    columns->setCurrentText("Days with stress conditions (too dry) (dry)");
                    Shoot(v, dir + "/graph-view-bars.png");
                    columns->setCurrentText("TRA + EVAP");
                    Shoot(v, dir + "/graph-view-minimum-size.png", v->minimumSize());
                }
            } else if (auto* b = qobject_cast<TFormWaterBalance*>(w)) {
                Shoot(b, dir + "/water-balance.png");
                b->Btn3DClick();
                Shoot(b, dir + "/water-balance-flat.png");
                b->BtnChartClick();
                Shoot(b, dir + "/water-balance-root-zone.png");
                b->Btn3DClick();
                Shoot(b, dir + "/water-balance-minimum-size.png", b->minimumSize());
            }
            // Every window opened is closed after its shots, whatever its type.
            w->close();
        });
    });
    d.show();
    for (int tab : {0, 1, 2}) {
        pages->setCurrentIndex(tab);
        // The rain choice is reset to its first entry before each graph is opened.
        d.findChild<QComboBox*>("cbRain")->setCurrentIndex(0);
        d.BtnGraphClick();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TFakeDialogs dialogs;
    TResultsWorkspace ws;
    if (argc >= 3 && std::string(argv[1]) == "--screenshots") {
        // The screenshot mode needs a directory argument; the session defaults to "DBGW".
        Screenshots(ws, QString::fromLocal8Bit(argv[2]), argc > 3 ? argv[3] : "DBGW");
        return 0;
    }
    ws.OpenSession();
    // The flag is read before Measure(ws, false) sets it, so the OpenGL pass runs only if it was
    // on at start.
    const bool gl = TSmTable::UseOpenGL();
    Measure(ws, false);
    if (gl) Measure(ws, true);
    return 0;
}
