// Measures, on copies of the sample workspace:
//  - the main window's start-up (construction and first paint) on the sample workspace and on
//    one with 5,000 more station files;
//  - the control centre's CPU time while it waits for a model run of a given length (a stub
//    model that sleeps).
// Run under a display or with QT_QPA_PLATFORM=offscreen.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "run/RunController.h"
#include "ui/FormMain.h"

namespace fs = std::filesystem;

namespace {
fs::path Workspace(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("semora-ui-bench-" + name);
    fs::remove_all(dir);
    fs::copy(SEMORA_DATA_DIR, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "output");
    return dir;
}

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double StartUpMs(const fs::path& dir)
{
    QElapsedTimer clock;
    clock.start();
    TFormMain window((dir / "program").string());
    window.show();
    // Usable once the window is on the screen and painted.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents();
    QApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}
}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int runSeconds = argc > 1 ? std::atoi(argv[1]) : 60;

    const fs::path sample = Workspace("sample");
    StartUpMs(sample);  // fonts and styles loaded once, as a desktop session has them
    std::printf("start-up, sample workspace: %.0f ms\n", StartUpMs(sample));

    const fs::path big = Workspace("stations");
    for (int s = 0; s < 50; ++s)
        for (int y = 0; y < 100; ++y) {
            std::ofstream((big / "meteo/nivawe" / ("ST" + std::to_string(s) + "." + std::to_string(1900 + y))).string())
                << "** SMXDESCRIPTION=Station " << s << ", daily weather\r\n** SMXFORMAT=2\r\n** SMXYEARNR=" << 1900 + y
                << "\r\n";
        }
    std::printf("start-up, 5,000 more station files: %.0f ms\n", StartUpMs(big));

    std::ofstream(sample / "program/semora")
        << "#!/bin/sh\necho 'SEMORA crop growth model'\nsleep " << runSeconds << "\necho output > ../output/SMX.OUT\n";
    fs::permissions(sample / "program/semora", fs::perms::owner_all);
    TFormMain window((sample / "program").string());
    TShellRunLauncher launcher(false);
    window.SetRunLauncher(&launcher);
    window.show();
    QApplication::processEvents();
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    window.findChild<QAction*>("Run1")->trigger();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = CpuSeconds() - cpu0;
    std::printf("waiting for a %d s run: %.2f s CPU in %.1f s, %.2f%% of a core\n", runSeconds, cpu, wall,
                100.0 * cpu / wall);
    fs::remove_all(sample);
    fs::remove_all(big);
    return 0;
}
