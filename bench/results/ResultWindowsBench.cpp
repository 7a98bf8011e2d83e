// Times the detailed output window on large files: opening it and switching between its tabs.
// The files are the model's output of the working session, its runs repeated to the size
// wanted. With --screenshots DIR it saves a picture of every tab of both windows instead.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <iostream>

#include "results/FormDetailedOutput.h"
#include "results/FormOutputSummary.h"
#include "tests/results/ResultsWorkspace.h"
#include "tests/support/FakeDialogs.h"

namespace {

// The file's runs (from the first "RUNNAM" line on) repeated until it holds runs runs.
void Repeat(const fs::path& file, int times)
{
    const std::string text = ReadWholeFile(file);
    std::string out = text;
    const std::string runs = text.substr(text.find("RUNNAM"));
    for (int i = 1; i < times; ++i)
        out += runs;
    std::ofstream(file, std::ios::binary) << out;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Measure(TResultsWorkspace& ws, const std::string& original, int times, const char* what)
{
    fs::copy_file(original, ws.OutFile(), fs::copy_options::overwrite_existing);
    Repeat(ws.OutFile(), times);
    const auto size = fs::file_size(ws.OutFile());
    std::vector<double> open, tabs;
    std::size_t runs = 0;
    for (int rep = 0; rep < 5; ++rep) {
        QElapsedTimer t;
        t.start();
        TFormDetailedOutput w;
        open.push_back(t.nsecsElapsed() / 1e9);
        runs = w.OutputData().Data.WaterList.size();
        auto* pages = w.findChild<QTabWidget*>("pcOutputDet");
        for (int tab : {1, 2, 3, 0}) {
            t.restart();
            pages->setCurrentIndex(tab);
            w.findChild<QComboBox*>("cbRain")->setCurrentIndex(0);
            QCoreApplication::processEvents();
            tabs.push_back(t.nsecsElapsed() / 1e9);
        }
    }
    std::printf("%-34s %7.1f MB  %5zu water-limited runs  open %.3f s  tab change %.3f s (median; slowest %.3f s)\n",
                what, size / 1e6, runs, Median(open), Median(tabs), *std::max_element(tabs.begin(), tabs.end()));
}

void Screenshots(TResultsWorkspace& ws, const QString& dir)
{
    // The sample session with groundwater, nutrients and statistics shows every field filled.
    ws.RunSession("SJBEET");
    ws.OpenSession();
    const char* names[] = {"potential", "water-limited", "water-balance", "nutrients"};
    TFormDetailedOutput d;
    d.resize(1000, 700);
    d.show();
    auto* pages = d.findChild<QTabWidget*>("pcOutputDet");
    for (int tab = 0; tab < 4; ++tab) {
        pages->setCurrentIndex(tab);
        d.findChild<QComboBox*>("cbRain")->setCurrentIndex(0);
        QCoreApplication::processEvents();
        d.grab().save(dir + "/detailed-" + names[tab] + ".png");
    }
    d.resize(d.minimumSize());
    pages->setCurrentIndex(1);
    QCoreApplication::processEvents();
    d.grab().save(dir + "/detailed-minimum-size.png");
    TFormOutputSummary s;
    s.resize(900, 640);
    s.show();
    auto* sp = s.findChild<QTabWidget*>("pcOutputSum");
    const char* snames[] = {"potential", "water-limited", "statistics"};
    for (int tab = 0; tab < 3; ++tab) {
        sp->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        s.grab().save(dir + "/summary-" + snames[tab] + ".png");
    }
    s.resize(s.minimumSize());
    sp->setCurrentIndex(1);
    QCoreApplication::processEvents();
    s.grab().save(dir + "/summary-minimum-size.png");
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TFakeDialogs dialogs;
    TResultsWorkspace ws;
    if (argc == 3 && std::string(argv[1]) == "--screenshots") {
        Screenshots(ws, QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    // The working session: 20 seasons, one potential and one water-limited run each.
    if (!ws.RunSession("")) return 1;
    ws.OpenSession();
    const std::string original = ws.dir.str() + "original.out";
    fs::copy_file(ws.OutFile(), original);
    Measure(ws, original, 30, "30 years x 20 reruns (600 runs)");
    Measure(ws, original, 540, "about 100 MB");
    return 0;
}
