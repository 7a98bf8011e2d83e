// Renders every tab of the main window into PNG files for the documentation:
//   semora-screenshots PROGRAM_DIR OUT_DIR WIDTH HEIGHT SUFFIX
// Run it under a display (xvfb-run) so that the desktop's fonts and style are used.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QScrollArea>
#include <QTabWidget>
#include <clocale>
#include <iostream>

#include "ui/FormMain.h"

int main(int argc, char* argv[])
{
    if (argc != 6) {
        std::cerr << "usage: semora-screenshots PROGRAM_DIR OUT_DIR WIDTH HEIGHT SUFFIX\n";
        return 2;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("SEMORA Control Vivura");
    QIcon::setFallbackThemeName("Adwaita");
    const QDir out(argv[2]);
    TFormMain window(argv[1]);
    window.resize(QString(argv[3]).toInt(), QString(argv[4]).toInt());
    window.show();
    QApplication::setActiveWindow(&window);
    auto* pages = window.findChild<QTabWidget*>("PageControl");
    // Every tab, the Nutrients tab too.
    window.findChild<QWidget*>("RgProductionLevels_2")->setProperty("checked", true);
    window.UpdateControlStates();
    const QString suffix = argv[5];
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        for (int k = 0; k < 20; ++k)
            QCoreApplication::processEvents();
        const QString name = pages->widget(i)->objectName().mid(3).toLower();
        const QString file = out.filePath("tab-" + name + suffix + ".png");
        if (!window.grab().save(file)) {
            std::cerr << "cannot write " << file.toStdString() << "\n";
            return 1;
        }
        // What the tab needs against what it has: a tab that needs more scrolls at this size.
        const QSize need = static_cast<QScrollArea*>(pages->widget(i))->widget()->minimumSizeHint();
        const QSize has = pages->widget(i)->size();
        std::cout << file.toStdString() << " (needs " << need.width() << "x" << need.height() << ", has " << has.width()
                  << "x" << has.height() << ")\n";
    }
    return 0;
}
