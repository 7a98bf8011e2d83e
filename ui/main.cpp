#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <clocale>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "core/SmFileManager.h"
#include "ui/FormAbout.h"
#include "ui/FormMain.h"
#include "ui/QtDialogs.h"
#include "ui/WindowPlacement.h"

namespace {
// Qt on X11 or Wayland aborts without a display; Windows and macOS always have their desktop.
bool HaveDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
#else
    return true;
#endif
}

// The last net under every handler: an exception that a command let escape is shown, not fatal.
class TSmApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            TFormMain::AppException(e);
        }
        return false;
    }
};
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
    TSmApplication app(argc, argv);
    // Numbers are always written and read with "."; Qt took the user's locale for everything.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("SEMORA Control Vivura");
    QApplication::setOrganizationName("SEMORA");
    // Desktops without an icon theme of their own still find the common one.
    QIcon::setFallbackThemeName("Adwaita");
    TQtDialogs dialogs;
    InstallDialogs(&dialogs);

    // The About box shows for two seconds while nothing else runs, then the main window.
    TFormAbout::ShowSplash(2000);
    SetRememberPlacements(true);

    int rc = 0;
    {
        TFormMain window(TSmFileManager::ProgramDirectory());
        QSettings settings;
        RestoreWindowPlacement(window, settings);
        window.show();
        rc = app.exec();
        SaveWindowPlacement(window, settings);
    }
    InstallDialogs(nullptr);
    return rc;
}
