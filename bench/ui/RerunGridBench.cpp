// Measures the main window's LoadControls and StoreControls, and a scroll through the grid, with
// 1,000 reruns of 20 variables on a copy of the sample workspace (a measured program, not a
// timed test): rerun_grid_bench [reruns] [variables]. Run under a display or offscreen.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SmSession.h"
#include "reruns/VariableTable.h"
#include "ui/FormMain.h"
#include "ui/RerunGrid.h"

namespace fs = std::filesystem;

namespace {
// Runs work once and returns its wall time in milliseconds, from the timer's nanoseconds divided
// by 1e6.
template <class F>
double Ms(F work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Sorts a copy; with an even count it returns the upper of the two middle values, and with the 7
// rounds below it is the 4th smallest.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // QApplication may take the numeric locale from the environment; C keeps a dot as the decimal
    // separator.
    std::setlocale(LC_NUMERIC, "C");
    // atoi gives 0 for an argument that is not a number.
    const int reruns = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int variables = argc > 2 ? std::atoi(argv[2]) : 20;
    const fs::path dir = fs::temp_directory_path() / "semora-rerun-grid-bench";
    // Clearing the folder first lets the recursive copy run without meeting files left by an
    // earlier run.
    fs::remove_all(dir);
    fs::copy(SEMORA_DATA_DIR, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "output");

    TFormMain window((dir / "program").string());
    window.resize(1280, 800);
    window.show();
    auto* pages = window.findChild<QTabWidget*>("PageControl");
    pages->setCurrentIndex(pages->count() - 1);
    auto* grid = window.findChild<TRerunGrid*>("GridReRun");

    // The first variables of the timer and site groups (RUNNAM is already there).
    TRerunVarList vars;
    // variables - 1 because RUNNAM is already a column: with 20 requested, 19 are added.
    for (int i = 0; i < VariableTable.Count() && static_cast<int>(vars.size()) < variables - 1; ++i) {
        const TRerunVar& v = VariableTable.Var(i);
        if (v.Description() != "RUNNAM" && (v.FileType() == "TD" || v.FileType() == "SD"))
            vars.push_back({VariableTable.Key(i), v});
    }
    TSmRerun& rerun = CurrentSession->Rerun;
    CurrentSession->WriteInputFiles();
    rerun.AddRerunVarList(vars);
    // Reruns are only added, never removed, until the list holds the number asked for.
    while (static_cast<int>(rerun.RerunList.size()) < reruns)
        rerun.AddRerun();
    // Index 0 is skipped, leaving RUNNAM alone; each other cell gets r*31+j, so rerun 2, variable
    // 3 holds "65".
    for (std::size_t r = 0; r < rerun.RerunList.size(); ++r)
        for (std::size_t j = 1; j < rerun.RerunList[r].Vars.size(); ++j)
            rerun.RerunList[r].Vars[j].Var.SetValue(std::to_string(r * 31 + j));
    // Pending events are handled first, so the first load is not charged for them.
    QApplication::processEvents();

    std::vector<double> load, store, scroll;
    for (int round = 0; round < 7; ++round) {
        load.push_back(Ms([&] {
            window.LoadControls();
            QApplication::processEvents();
        }));
        store.push_back(Ms([&] { window.StoreControls(); }));
        scroll.push_back(Ms([&] {
            // Page by page to the end, each page painted.
            QScrollBar* bar = grid->verticalScrollBar();
            // Steps a page at a time while the value is at most the maximum; repaint paints at
            // once instead of queueing the paint, so the painting falls inside the timing.
            for (int v = 0; v <= bar->maximum(); v += bar->pageStep()) {
                bar->setValue(v);
                grid->viewport()->repaint();
            }
            // Back to the top, so every round scrolls the same distance.
            bar->setValue(0);
        }));
    }
    std::printf("%d reruns x %zu variables (grid %d x %d)\n", reruns, rerun.RerunList.front().Vars.size(),
                grid->model()->rowCount(), grid->model()->columnCount());
    std::printf("LoadControls (with the first paint): median %.1f ms, max %.1f ms\n", Median(load),
                *std::max_element(load.begin(), load.end()));
    std::printf("StoreControls: median %.1f ms, max %.1f ms\n", Median(store),
                *std::max_element(store.begin(), store.end()));
    std::printf("Scroll through every page: median %.1f ms\n", Median(scroll));
    // The copied workspace is removed again.
    fs::remove_all(dir);
    return 0;
}
