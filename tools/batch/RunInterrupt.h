#pragma once
// Ctrl+C, kill or timeout while `run` waits for the model: the run script runs in a session of
// its own, so it would not see the signal. The signal is passed on to the script's process
// group, and the run marker is removed, so that nothing of the run outlives the command.
#include <sys/types.h>

#include <string>

#include "core/SmWindow.h"
#include "run/RunController.h"

// Installs the handlers for SIGINT, SIGTERM and SIGHUP while it exists.
class TRunInterrupt {
public:
    TRunInterrupt();
    ~TRunInterrupt();
    TRunInterrupt(const TRunInterrupt&) = delete;
    TRunInterrupt& operator=(const TRunInterrupt&) = delete;

    // The signal received, or 0.
    static int Received();
    // Ends what is left of the script's process group: the signal once more, a short wait for
    // the script, then SIGKILL for the rest of the group. Removes marker when the script was
    // started. Returns the exit code for the signal (128 + its number).
    int StopRun(const std::string& marker, bool started);

    // Starts through inner; from then on a signal goes to the script's group as well.
    // Refuses to start once a signal has come.
    class TLauncher : public IRunLauncher {
    public:
        explicit TLauncher(IRunLauncher& inner) : m_inner(inner) {}
        bool Start(const std::string& script, const std::string& workDir, pid_t& pid) override;
        bool Running(pid_t pid) override;
        void Finish(pid_t pid) override { m_inner.Finish(pid); }
        void HandOnLock(int fd) override { m_inner.HandOnLock(fd); }
        bool Started() const { return m_started; }

    private:
        IRunLauncher& m_inner;
        bool m_started = false;
    };
};

// Thrown by the waiting loop's event pump once a signal has come.
struct TRunInterrupted {};

// The command line's event pump: nothing to process but a signal, which ends the wait.
class TSignalPump : public IEventPump {
public:
    void ProcessEvents(int) override
    {
        if (TRunInterrupt::Received()) throw TRunInterrupted{};
    }
};
