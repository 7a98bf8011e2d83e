#pragma once
// Keeps the windows alive while the control centre waits for the model.
#include <QCoreApplication>
#include <QEventLoop>

#include "core/SmWindow.h"

class TQtEventPump : public IEventPump {
public:
    void ProcessEvents(int maxMs) override { QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs); }
};
