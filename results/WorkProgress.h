#pragma once
// Work that would hold a window for long (reading a large output file, reading hundreds of
// tables for a chart) runs on a second thread while this one keeps the windows painted and,
// after a moment, shows its progress with Cancel. The work itself stays free of Qt: it
// reports through a callback and stops when the callback returns false.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

// Reports bytes or items done of a total; false asks the work to stop.
using TWorkProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Runs work on a second thread and waits for it with the event loop running and a progress
// dialog (object name "WorkProgress") that appears after about 0.2 s. work returns false
// when it stopped early. Returns false when the user cancelled or the work stopped early;
// an exception of the work is thrown again here. Busy-cursor requests of the work are
// ignored while it runs: the cursor belongs to this thread.
bool RunWithProgress(QWidget* parent, const QString& label, const std::function<bool(const TWorkProgress&)>& work);

// Frees an object on a second thread, so that closing a window on a large study does not
// wait for millions of small frees. Without a thread to be had it is freed here.
void FreeBesideImpl(const std::function<void()>& release);
template <class T>
void FreeBeside(std::unique_ptr<T> object)
{
    if (!object) return;
    T* raw = object.release();
    FreeBesideImpl([raw] { delete raw; });
}
