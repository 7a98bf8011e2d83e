#pragma once
// Windows' sizes and positions between uses, in the user's Qt settings.
#include <QSize>
#include <QString>

class QSettings;
class QWidget;

// The main window: where it was last time; the first time, centred on its screen.
void RestoreWindowPlacement(QWidget& window, QSettings& settings);
void SaveWindowPlacement(const QWidget& window, QSettings& settings);

// Result windows remember their placement only once this is switched on (the program does at
// start; a test that wants it does so with its own settings file).
void SetRememberPlacements(bool on);

// A result window or dialog comes back at the size and place it had when it last closed
// (kept under name in the default settings); the first time it opens at defaultSize, as far
// as the screen allows, centred on its screen. Its placement is saved whenever it hides.
void RememberPlacement(QWidget& window, const QString& name, const QSize& defaultSize);
