#pragma once
// The main window's size and position between starts, in the user's Qt settings.
class QSettings;
class QWidget;

// Puts the window where it was last time; the first time, centred on its screen.
void RestoreWindowPlacement(QWidget& window, QSettings& settings);
void SaveWindowPlacement(const QWidget& window, QSettings& settings);
