#include "RunInterrupt.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "textio/FileUtils.h"

namespace {
volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_group = 0;  // the script's process group once it runs

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3];

void OnSignal(int sig)
{
    g_signal = sig;
    const pid_t group = g_group;
    if (group > 0) ::kill(-group, sig);
}

// True when the script (our child) has ended; it is not reaped, so its group id stays taken.
bool Ended(pid_t pid)
{
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
    return info.si_pid == pid;
}
}  // namespace

TRunInterrupt::TRunInterrupt()
{
    g_signal = 0;
    g_group = 0;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a blocking call returns, so the command can stop
    for (int i = 0; i < 3; ++i)
        ::sigaction(Signals[i], &sa, &g_previous[i]);
}

TRunInterrupt::~TRunInterrupt()
{
    for (int i = 0; i < 3; ++i)
        ::sigaction(Signals[i], &g_previous[i], nullptr);
    const pid_t group = g_group;
    g_group = 0;
    if (group > 0) ::waitpid(group, nullptr, WNOHANG);
}

int TRunInterrupt::Received() { return g_signal; }

bool TRunInterrupt::TLauncher::Start(const std::string& script, const std::string& workDir, pid_t& pid)
{
    if (g_signal) return false;
    if (!m_inner.Start(script, workDir, pid)) return false;
    m_started = true;
    if (pid > 0) {
        g_group = pid;  // the script leads its own session and process group
        if (g_signal) ::kill(-pid, g_signal);
    }
    return true;
}

bool TRunInterrupt::TLauncher::Running(pid_t pid)
{
    // The script is not reaped here: while it stays a zombie its group id cannot be given to
    // another process, so what is left of the group can still be stopped.
    if (pid > 0 && pid == g_group) return !Ended(pid);
    return m_inner.Running(pid);
}

int TRunInterrupt::StopRun(const std::string& marker, bool started)
{
    const int sig = g_signal ? g_signal : SIGTERM;
    const pid_t group = g_group;
    if (group > 0) {
        ::kill(-group, sig);
        // The script ends with the model; a model that ignores the signal is killed below.
        for (int i = 0; i < 80 && !Ended(group); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ::kill(-group, SIGKILL);
        while (::waitpid(group, nullptr, 0) < 0 && errno == EINTR) {
        }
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
