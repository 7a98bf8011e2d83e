// The result windows on a large study, in one process with the windows shown: a study of
// RERUNS reruns x YEARS years (default 2,000 x 20, about 226 MiB of detailed output) is
// written and run by the model, or an existing output file is taken (--out FILE). Measures
// the detailed output window opened and painted, the graph view with its first choice of
// runs and years, closing each, the longest time the event loop did not run (input waits
// that long), and the memory of the process against the output file; prints each against
// its goal. With --screenshots DIR it saves pictures of the graph view on the study.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>

#include "results/FormDetailedOutput.h"
#include "results/FormTableView.h"
#include "results/GraphSelection.h"
#include "results/WorkProgress.h"
#include "tests/results/ResultsWorkspace.h"
#include "tests/support/FakeDialogs.h"

namespace {

// Resident and peak resident memory of this process, in bytes.
std::pair<double, double> Memory()
{
    std::ifstream in("/proc/self/status");
    double rss = 0, peak = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::stod(line.substr(6)) * 1024;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) * 1024;
    }
    return {rss, peak};
}

// The longest gap between ticks of a 10 ms timer: how long input would have waited.
class TStallWatch {
public:
    TStallWatch()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // Counts the time since the last tick as well, then stops.
    double Stop()
    {
        Tick();
        m_timer.stop();
        return m_longest / 1e3;
    }

private:
    void Tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0, m_longest = 0;
};

bool MakeStudy(TResultsWorkspace& ws, int reruns, int years)
{
    if (!ws.WriteSession("DBMON")) return false;
    ws.SetInput("SMXTI.TIM", "INYEAR", std::to_string(years));
    ws.SetInput("SMXTI.TIM", "INYRG", std::to_string(years));
    ws.SetInput("runopt.dat", "IOPT2", "4");
    std::string rer = "** File        : SMXRR.RER\r\n";
    char buf[64];
    for (int i = 1; i <= reruns; ++i) {
        std::snprintf(buf, sizeof buf, "RUNNAM='R%05d';\r\nIDEM=%d \r\n", i, 1 + i % 60);
        rer += buf;
    }
    ws.WriteInput("SMXRR.RER", rer);
    return ws.RunModel();
}

void Row(const char* what, double value, double goal, const char* unit)
{
    std::printf("%-50s %9.3f %-4s goal < %-7g %s\n", what, value, unit, goal, value < goal ? "met" : "NOT MET");
}

void Shoot(QWidget* w, const QString& file, QSize size)
{
    w->resize(size);
    QCoreApplication::processEvents();
    w->grab().save(file);
}

// One round: both windows opened, a large draw, both closed.
struct TRound {
    double open, openStall, graphOpen, graphStall, manyDraw, manyStall, graphClose, detailedClose, closeStall;
    std::size_t runs = 0, series = 0, manySeries = 0;
    std::pair<double, double> memory;
};

TRound Round(const QString& shots, bool shoot)
{
    TRound r{};
    QElapsedTimer t;
    TStallWatch stalls;
    stalls.Start();
    t.start();
    auto* detailed = new TFormDetailedOutput;
    detailed->resize(1000, 700);
    detailed->show();
    QCoreApplication::processEvents();
    detailed->repaint();
    r.open = t.nsecsElapsed() / 1e9;
    r.openStall = stalls.Stop();
    r.runs = detailed->OutputData().Data.PotentialList.size() +
                             detailed->OutputData().Data.WaterList.size();

    stalls.Start();
    t.restart();
    auto* graph = new TFormTableView(detailed);
    graph->Reset(detailed->OutputData().FileName);
    graph->SetTitle("Potential Crop Production");
    graph->FillComboBox(1, 1);
    graph->SetUnitOffset(4);
    const double made = t.nsecsElapsed() / 1e9;
    graph->Prepare();
    const double prepared = t.nsecsElapsed() / 1e9;
    graph->show();
    QCoreApplication::processEvents();
    graph->repaint();
    r.graphOpen = t.nsecsElapsed() / 1e9;
    std::printf("graph view: made %.3f s, listed and drawn %.3f s, shown and painted %.3f s\n", made,
                prepared - made, r.graphOpen - prepared);
    std::fflush(stdout);
    r.graphStall = stalls.Stop();
    r.series = graph->Table().Plotted().size();
    r.memory = Memory();

    // Every run of the first year: thousands of series, drawn beside the window in slices.
    stalls.Start();
    t.restart();
    auto* sel = graph->Selection();
    const auto* index = graph->Table().Index(1);
    sel->Choose({}, {});
    std::unordered_set<std::string> all;
    for (const TGraphTable& tb : *index)
        all.insert(tb.RunName);
    sel->Choose(all, {index->front().Weather});
    graph->Redraw();
    graph->repaint();
    r.manyDraw = t.nsecsElapsed() / 1e9;
    r.manyStall = stalls.Stop();
    r.manySeries = graph->Table().Plotted().size();

    if (shoot) {
        sel->Choose({index->front().RunName}, {});
        graph->findChild<QPushButton*>("BtnYearsAll")->click();
        graph->Redraw();
        Shoot(graph, shots + "/graph-view-large-study.png", QSize(1280, 800));
        graph->findChild<QLineEdit*>("edRunFilter")->setText("R0001");
        graph->findChild<QCheckBox*>("CbDateAxis")->setChecked(true);
        Shoot(graph, shots + "/graph-view-selection.png", QSize(1280, 800));
        Shoot(graph, shots + "/graph-view-selection-minimum-size.png", graph->minimumSize());
        Shoot(detailed, shots + "/detailed-large-study.png", QSize(1280, 800));
    }

    stalls.Start();
    t.restart();
    delete graph;
    r.graphClose = t.nsecsElapsed() / 1e9;
    t.restart();
    delete detailed;
    QCoreApplication::processEvents();
    r.detailedClose = t.nsecsElapsed() / 1e9;
    // The chart of the large draw is let go in slices after its window has gone.
    QElapsedTimer slices;
    slices.start();
    while (slices.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    r.closeStall = stalls.Stop();

    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TFakeDialogs dialogs;
    TResultsWorkspace ws;
    int reruns = 2000, years = 20, repeat = 3;
    std::string given, saveAs;
    QString shots;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--reruns") reruns = std::stoi(argv[i + 1]);
        if (a == "--years") years = std::stoi(argv[i + 1]);
        if (a == "--out") given = argv[i + 1];
        if (a == "--screenshots") shots = QString::fromLocal8Bit(argv[i + 1]);
        if (a == "--save") saveAs = argv[i + 1];
        if (a == "--repeat") repeat = std::max(1, std::stoi(argv[i + 1]));
    }
    QElapsedTimer t;
    if (given.empty()) {
        std::printf("writing and running a study of %d reruns x %d years...\n", reruns, years);
        std::fflush(stdout);
        t.start();
        if (!MakeStudy(ws, reruns, years)) {
            std::fprintf(stderr, "the model did not run\n");
            return 1;
        }
        std::printf("model run: %.1f s\n", t.nsecsElapsed() / 1e9);
        // Kept for later runs with --out.
        if (!saveAs.empty()) fs::copy_file(ws.OutFile(), saveAs, fs::copy_options::overwrite_existing);
    } else {
        // The working output of the workspace is the given file.
        if (!ws.RunSession("")) return 1;
        fs::remove(ws.OutFile());
        fs::create_symlink(fs::absolute(given), ws.Output() / "SMX.OUT");
    }
    ws.OpenSession();
    const double fileSize = static_cast<double>(fs::file_size(ws.OutFile()));
    const double before = Memory().first;
    std::printf("output file: %.1f MiB\n\n", fileSize / (1 << 20));

    // Each figure is the best of the rounds (the machine is shared); memory is the first round's.
    TRound best{};
    TRound first{};
    for (int i = 0; i < repeat; ++i) {
        const TRound r = Round(shots, i == 0 && !shots.isEmpty());
        if (i == 0) {
            first = r;
            best = r;
            continue;
        }
        for (double TRound::*f : {&TRound::open, &TRound::openStall, &TRound::graphOpen, &TRound::graphStall,
                                  &TRound::manyDraw, &TRound::manyStall, &TRound::graphClose, &TRound::detailedClose,
                                  &TRound::closeStall})
            best.*f = std::min(best.*f, r.*f);
    }

    // For reference: the reader and the listing of run blocks alone, without a window.
    t.start();
    {
        TDetailedOutput alone;
        alone.ReadOutputFile(ws.OutFile());
        std::printf("reference: the detailed output reader alone %.3f s\n", t.nsecsElapsed() / 1e9);
        t.restart();
        FreeBeside(std::make_unique<TDetailedOutput>(std::move(alone)));
    }
    t.restart();
    {
        std::vector<TGraphTable> index;
        IndexChartFile(ws.OutFile(), index);
        std::printf("reference: listing its %zu run blocks alone %.3f s\n", index.size(), t.nsecsElapsed() / 1e9);
    }

    std::printf("%zu runs read; the first choice draws %zu series; every run of the first year %zu series\n\n",
                first.runs, first.series, first.manySeries);
    std::printf("best of %d rounds\n", repeat);
    std::printf("%-50s %9s %-4s %s\n", "measured", "value", "", "goal");
    Row("detailed window open and painted", best.open, 2.0, "s");
    Row("graph view with its first choice", best.graphOpen, 0.5, "s");
    Row("graph view closed", best.graphClose, 0.5, "s");
    Row("detailed window closed", best.detailedClose, 0.5, "s");
    Row("longest input wait opening the detailed window", best.openStall, 0.2, "s");
    Row("longest input wait opening the graph view", best.graphStall, 0.2, "s");
    Row("longest input wait closing both", best.closeStall, 0.2, "s");
    std::printf("%-50s %9.3f %-4s (longest input wait %.3f s)\n", "all runs of the first year drawn", best.manyDraw, "s",
                best.manyStall);
    Row("memory with both windows / output file", (first.memory.first - before) / fileSize, 2.0, "x");
    Row("peak memory of the process / output file", first.memory.second / fileSize, 2.0, "x");
    return 0;
}
