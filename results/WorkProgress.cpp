/*
 * Runs long work on a worker thread while the calling thread runs an event loop and a progress
 * dialog, and frees large objects off the calling thread. RunWithProgress shares atomics with the
 * worker: the work's callback stores done and total and reads cancel, and a 20 ms timer on this
 * thread reads them into the dialog and watches finished. While the work runs, the installed
 * dialogs are wrapped by TGuiThreadDialogs so that cursor calls from the worker are dropped. The
 * earlier dialogs are installed again before any exception of the work is rethrown.
 */
#include "results/WorkProgress.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

#include "textio/Dialogs.h"

namespace {

// Passes every dialog on to the dialogs that were installed, but the busy cursor only from
// the thread the windows live on.
class TGuiThreadDialogs : public IDxDialogs {
public:
    explicit TGuiThreadDialogs(IDxDialogs& next) : m_next(next) {}
    bool ConfirmYesNo(const std::string& msg) override { return m_next.ConfirmYesNo(msg); }
    bool ConfirmOkCancel(const std::string& msg) override { return m_next.ConfirmOkCancel(msg); }
    TDxAnswer ConfirmYesNoCancel(const std::string& msg) override { return m_next.ConfirmYesNoCancel(msg); }
    void ShowInfo(const std::string& msg) override { m_next.ShowInfo(msg); }
    void ShowError(const std::string& msg) override { m_next.ShowError(msg); }
    void SetBusyCursor() override
    {
        if (OnGuiThread()) m_next.SetBusyCursor();
    }
    void SetNormalCursor() override
    {
        if (OnGuiThread()) m_next.SetNormalCursor();
    }

private:
    // With no application object every thread counts as the GUI thread.
    static bool OnGuiThread() { return !qApp || QThread::currentThread() == qApp->thread(); }
    IDxDialogs& m_next;
};

}  // namespace

bool RunWithProgress(QWidget* parent, const QString& label, const std::function<bool(const TWorkProgress&)>& work)
{
    std::atomic<std::uint64_t> done{0}, total{0};
    std::atomic<bool> cancel{false}, finished{false};
    // error and completed are plain variables; the worker writes them before finishing, and join
    // orders those writes before this thread reads them.
    std::exception_ptr error;
    bool completed = false;
    IDxDialogs& before = Dialogs();
    TGuiThreadDialogs guarded(before);
    InstallDialogs(&guarded);
    auto body = [&] {
        try {
            completed = work([&](std::uint64_t d, std::uint64_t t) {
                done = d;
                total = t;
                return !cancel.load();
            });
        } catch (...) {
            error = std::current_exception();
        }
        finished = true;
    };
    std::thread worker;
    try {
        // std::thread throws system_error when no thread can start; body then runs here, worker
        // stays unjoinable and no dialog is shown.
        worker = std::thread(body);
    } catch (const std::system_error&) {  // no second thread: the work runs here
        body();
    }
    if (worker.joinable()) {
        QProgressDialog dialog(label, "Cancel", 0, 1000, parent);
        dialog.setObjectName("WorkProgress");
        dialog.setWindowModality(Qt::ApplicationModal);
        // The dialog appears only if the work lasts longer than 200 ms.
        dialog.setMinimumDuration(200);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (finished) {
                loop.quit();
                return;
            }
            if (dialog.wasCanceled()) {
                // The work sees this only at its next progress call, so it stops only then.
                cancel = true;
                dialog.setLabelText("Stopping...");
            }
            const std::uint64_t t = total, d = done;
            // E.g. done 250 of 1000 shows 250; the cap of 999 keeps the dialog short of its
            // maximum, and a total of 0 leaves it unchanged.
            if (t > 0) dialog.setValue(static_cast<int>(std::min<std::uint64_t>(999, d * 1000 / t)));
        });
        poll.start();
        // The work may have ended before the loop runs.
        QTimer::singleShot(0, &loop, [&] {
            if (finished) loop.quit();
        });
        loop.exec();
        worker.join();
    }
    InstallDialogs(&before);
    if (error) std::rethrow_exception(error);
    // A cancel pressed after the work finished still makes this false.
    return completed && !cancel;
}

void FreeBesideImpl(const std::function<void()>& release)
{
    try {
        // The detached thread is never joined; if none can start, release runs on this thread.
        std::thread(release).detach();
    } catch (const std::system_error&) {
        release();
    }
}
