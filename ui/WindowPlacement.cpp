/*
 * Keeps window geometry in QSettings, restoring it on open and saving it again. The main window
 * uses one fixed key through explicit restore and save calls. Other windows use a key built from a
 * name and are saved automatically by an event-filter object owned by the window, which writes on
 * every hide. That automatic path works only after the process-wide flag is switched on. When
 * nothing stored can be restored, the window is centred in its screen's available area.
 */
#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QWidget>

namespace {
constexpr const char* GeometryKey = "MainWindow/geometry";

bool& Remembering()
{
    // Starts off, so RememberPlacement does nothing until SetRememberPlacements(true) has been
    // called.
    static bool on = false;
    return on;
}

void CentreOnScreen(QWidget& window, const QSize& wanted)
{
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The window's minimum size wins over the screen bound: on an 800x600 area, 860x640 becomes
    // 800x600 unless minimumSize is larger.
    const QSize size = wanted.boundedTo(area.size()).expandedTo(window.minimumSize());
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
}

// Saves the window's placement each time it hides (a dialog's close hides it first).
class TPlacementKeeper : public QObject {
public:
    // Parenting to the window makes Qt delete the keeper with the window, so nobody has to free
    // it.
    TPlacementKeeper(QWidget& window, QString key) : QObject(&window), m_window(window), m_key(std::move(key))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Hide) {
            QSettings settings;
            settings.setValue(m_key, m_window.saveGeometry());
        }
        // Returning false lets the hide event go on to the window unchanged.
        return false;
    }

private:
    QWidget& m_window;
    QString m_key;
};
}  // namespace

void RestoreWindowPlacement(QWidget& window, QSettings& settings)
{
    // restoreGeometry moves a window that would lie off every screen back onto one.
    if (window.restoreGeometry(settings.value(GeometryKey).toByteArray())) return;
    CentreOnScreen(window, QSize(860, 640));
}

void SaveWindowPlacement(const QWidget& window, QSettings& settings)
{
    settings.setValue(GeometryKey, window.saveGeometry());
}

void SetRememberPlacements(bool on) { Remembering() = on; }

void RememberPlacement(QWidget& window, const QString& name, const QSize& defaultSize)
{
    if (!Remembering()) return;
    const QString key = name + "/geometry";
    QSettings settings;
    if (!window.restoreGeometry(settings.value(key).toByteArray())) CentreOnScreen(window, defaultSize);
    new TPlacementKeeper(window, key);
}
