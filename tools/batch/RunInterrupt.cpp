#include "RunInterrupt.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "textio/FileUtils.h"
#include "textio/Platform.h"

namespace {
// Set from a signal handler (or Windows' console control thread): lock-free atomics only.
std::atomic<int> g_signal{0};
std::atomic<int> g_group{0};  // the script's process group (or job) once it runs

void OnSignal(int sig)
{
    g_signal = sig;
    const int group = g_group;
    if (group > 0) plat::InterruptChildGroup(group, sig);
}
}  // namespace

TRunInterrupt::TRunInterrupt()
{
    g_signal = 0;
    g_group = 0;
    plat::CatchInterrupts(OnSignal);
}

TRunInterrupt::~TRunInterrupt()
{
    plat::RestoreInterrupts();
    const int group = g_group;
    g_group = 0;
    if (group > 0) plat::ChildRunning(group);
}

int TRunInterrupt::Received() { return g_signal; }

bool TRunInterrupt::TLauncher::Start(const std::string& script, const std::string& workDir, pid_t& pid)
{
    if (g_signal) return false;
    if (!m_inner.Start(script, workDir, pid)) return false;
    m_started = true;
    if (pid > 0) {
        g_group = static_cast<int>(pid);  // the script leads its own session and process group
        if (const int sig = g_signal) plat::InterruptChildGroup(static_cast<int>(pid), sig);
    }
    return true;
}

bool TRunInterrupt::TLauncher::Running(pid_t pid)
{
    // The script is not reaped here: while it stays a zombie its group id cannot be given to
    // another process, so what is left of the group can still be stopped.
    if (pid > 0 && pid == g_group) return !plat::ChildEnded(static_cast<int>(pid));
    return m_inner.Running(pid);
}

int TRunInterrupt::StopRun(const std::string& marker, bool started)
{
    const int sig = g_signal ? static_cast<int>(g_signal) : plat::TerminateSignal();
    const int group = g_group;
    if (group > 0) {
        plat::InterruptChildGroup(group, sig);
        // The script ends with the model; a model that ignores the signal is killed below.
        for (int i = 0; i < 80 && !plat::ChildEnded(group); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        plat::KillChildGroup(group);
        g_group = 0;
    }
    // Only our own marker: before the start it may still be another run's.
    if (started) {
        try {
            RemoveFile(marker, true);
        } catch (const std::exception&) {
        }
    }
    return 128 + sig;
}
