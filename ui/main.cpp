#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <iostream>

#include "core/SmFileManager.h"
#include "ui/FormMain.h"
#include "ui/QtDialogs.h"

namespace {
bool HaveDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

int main(int argc, char* argv[])
{
    if (!HaveDisplay()) {
        std::cerr << "SEMORA Control Vivura needs a display, and none was found (DISPLAY is not set).\n"
                     "Start it under a virtual display instead:\n"
                     "  xvfb-run -a "
                  << argv[0] << "\n";
        return 1;
    }
    QApplication app(argc, argv);
    // Numbers are always written and read with "."; Qt took the user's locale for everything.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("SEMORA Control Vivura");
    TQtDialogs dialogs;
    InstallDialogs(&dialogs);

    int rc = 0;
    {
        TFormMain window(TSmFileManager::ProgramDirectory());
        window.resize(800, 600);
        window.show();
        rc = app.exec();
    }
    InstallDialogs(nullptr);
    return rc;
}
