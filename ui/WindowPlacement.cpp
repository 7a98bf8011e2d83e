#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QWidget>

namespace {
constexpr const char* GeometryKey = "MainWindow/geometry";
}  // namespace

void RestoreWindowPlacement(QWidget& window, QSettings& settings)
{
    // restoreGeometry moves a window that would lie off every screen back onto one.
    if (window.restoreGeometry(settings.value(GeometryKey).toByteArray())) return;
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = QSize(860, 640).boundedTo(area.size()).expandedTo(window.minimumSize());
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

void SaveWindowPlacement(const QWidget& window, QSettings& settings)
{
    settings.setValue(GeometryKey, window.saveGeometry());
}
