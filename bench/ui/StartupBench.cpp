// Start-up of the control centre to a usable window (no splash): the main window built on a
// program folder, shown and painted once. Prints the milliseconds it took; startup.sh runs it
// on the sample workspace and on one with 5,000 station files.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <clocale>
#include <cstdio>

#include "textio/Dialogs.h"
#include "ui/FormMain.h"

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bench PROGRAM_DIR\n");
        return 2;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TDxStderrDialogs dialogs;
    InstallDialogs(&dialogs);
    QElapsedTimer windowTimer;
    windowTimer.start();
    qint64 windowMs = 0;
    {
        TFormMain window(argv[1]);
        window.show();
        // Usable once the first paint is done: the next event loop turn comes after it.
        QTimer::singleShot(0, &app, [&] {
            windowMs = windowTimer.elapsed();
            app.quit();
        });
        app.exec();
    }
    std::printf("window %lld ms, process %lld ms\n", static_cast<long long>(windowMs),
                static_cast<long long>(sinceStart.elapsed()));
    InstallDialogs(nullptr);
    return 0;
}
