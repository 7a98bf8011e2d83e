#pragma once
// Keeps the windows alive while the control centre waits for the model: the wait sleeps in
// Qt's event loop, so the window answers at once and the waiting costs next to no CPU.
#include <QEventLoop>
#include <QTimer>

#include "core/SmWindow.h"

class TQtEventPump : public IEventPump {
public:
    void ProcessEvents(int maxMs) override
    {
        QEventLoop loop;
        QTimer::singleShot(maxMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
};
