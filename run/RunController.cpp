#include "run/RunController.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/SmFileManager.h"
#include "core/SmRunLock.h"
#include "core/SmSession.h"
#include "core/SmWindow.h"
#include "run/RunScript.h"
#include "textio/Clock.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/DxTextFile.h"
#include "textio/FileSet.h"
#include "textio/FileUtils.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/Shell.h"

namespace fs = std::filesystem;

namespace {
constexpr int PollMs = 25;

// A program file in one of PATH's folders that someone may run.
std::string FindInPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string dirs = path;
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (end > start && plat::Executable(plat::PathOf(candidate))) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace

bool TShellRunLauncher::Start(const std::string& script, const std::string& workDir, pid_t& pid)
{
    m_direct = false;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A terminal window is looked for on the X or Wayland desktop only: on Windows a console
    // program started by the control centre, which has no console, gets a console window of
    // its own, and one started from the command line shares the caller's.
    if (m_allowTerminal && !BatchRunScript && ((display && *display) || (wayland && *wayland))) {
        // xterm stays until its window closes, so its end can also end the wait; other
        // terminals may hand the window to a server and return at once, so only the marker counts.
        std::string terminal = FindInPath("xterm");
        const bool trackable = !terminal.empty();
        if (terminal.empty()) terminal = FindInPath("x-terminal-emulator");
        const std::string name = plat::PathText(plat::PathOf(script).filename());
        // Parameters are split at blanks: the script goes by its name within its folder.
        if (!terminal.empty() && name.find(' ') == std::string::npos) {
            const std::string scriptDir = plat::PathText(fs::absolute(plat::PathOf(script)).parent_path());
            if (scriptDir.size() <= 250 &&
                ExecuteShell(terminal, "-e /bin/sh " + name, scriptDir, SW_SHOWNORMAL, &pid, m_lockFd) > 32) {
                if (!trackable) pid = 0;
                return true;
            }
        }
    }
    m_direct = true;
    // The batch file's console is the window whose pause the user answers: never hidden, and
    // a console window of its own for the control centre, as a terminal gives the shell script.
    const bool console = BatchRunScript && m_allowTerminal;
    const int show = console ? SW_SHOW : m_hidden ? SW_HIDE : SW_SHOWNORMAL;
    return ExecuteFile(script, "", workDir, &pid, show, m_lockFd);
}

bool TShellRunLauncher::Running(pid_t pid) { return ProcessRunning(pid); }

void TShellRunLauncher::Finish(pid_t pid)
{
    // After the marker the script only prints its closing lines; the bound keeps a stuck one
    // from holding the caller.
    constexpr int StepMs = 5, MaxWaitMs = 10000;
    if (!m_direct || pid <= 0) return;
    for (int waited = 0; waited < MaxWaitMs && ProcessRunning(pid); waited += StepMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(StepMs));
}

std::vector<std::string> LogErrorLines(const std::string& logFile)
{
    TDxTextFile log(logFile);
    std::vector<std::string> lines;
    while (log.NextLine()) {
        const uint8_t errorWord = log.Line().GetNo("ERROR");
        if (errorWord > 0) {
            lines.push_back(log.Line().WordsFrom(errorWord));
            break;
        }
    }
    if (lines.empty()) return lines;
    while (log.NextLine()) {
        if (log.Line().MatchNo("Press", 1)) break;
        lines.push_back(log.Line().Str());
    }
    return lines;
}

bool AnalyseLog(const std::string& logFile)
{
    const std::vector<std::string> lines = LogErrorLines(logFile);
    if (lines.empty()) return false;
    ShowError("Simulation failed.");
    std::string detail;
    for (const std::string& l : lines)
        detail += (detail.empty() ? "" : "\r\n") + l;
    ShowInfo(detail + "\r\n(See also " + logFile + ")");
    return true;
}

pid_t StartModelRun(const TSmFileManager& fm, IRunLauncher& launcher, const std::string& programPath)
{
    if (!dx::FileExists(fm.RunFullName())) throw ESmError("'" + fm.RunFullName() + "' not found!");
    if (!dx::FileExists(fm.ModelFullName())) throw ESmError("'" + fm.ModelFullName() + "' not found!");
    RemoveFile(fm.BatFullName(), true);
    dx::WriteFileAtomic(fm.BatFullName(), PlatformRunScriptText(fm, programPath, FormatShortDateLongTime(Now())));
    // By its full name: a bare "RUN.SH" (no run folder set) would be looked for in PATH.
    std::error_code ec;
    const fs::path script = fs::absolute(dx::ResolveCase(fm.BatFullName()), ec);
    pid_t pid = 0;
    if (ec || !launcher.Start(plat::PathText(script.lexically_normal()), fm.ExecPath(), pid))
        throw ESmError("Unable to execute '" + fm.BatFullName() + "'");
    return pid;
}

pid_t TSmSession::Run(IRunLauncher& launcher, const std::string& programPath) const
{
    return StartModelRun(FileManager, launcher, programPath);
}

bool Run1Click(TSmSession& session, ISmMainWindow& window, TRunSeams& seams)
{
    TSmFileManager& fm = session.FileManager;
    fs::current_path(plat::PathOf(fm.ExecPath()));
    TSmRunLock lock;
    if (!lock.Acquire(fm, TRunLockWait::Ask, &seams.pump)) return false;
    window.CommitActiveEdit();
    window.StoreControls();
    // Written over the old files rather than after deleting them: a run refused by its
    // input keeps the working session whole.
    session.WriteInputFiles();
    RemoveFile(fm.SMXWerkFullName() + ".log", true);
    fm.RemoveOutputFiles();
    fm.MakeTempRunFile();
    pid_t pid = 0;
    // The script and the model hold the lock with this command: a kill of the command alone
    // leaves the folder locked until they have ended too.
    struct THandOn {
        IRunLauncher& launcher;
        THandOn(IRunLauncher& l, int fd) : launcher(l) { launcher.HandOnLock(fd); }
        ~THandOn() { launcher.HandOnLock(-1); }
    };
    try {
        THandOn handOn(seams.launcher, lock.Fd());
        pid = session.Run(seams.launcher, seams.programPath);
    } catch (...) {
        // Nothing was started that could remove the marker; the start's own error is the one told.
        try {
            fm.RemoveTempRunFile();
        } catch (const std::exception&) {
        }
        throw;
    }

    // The marker is the contract; the script's end also ends the wait, so a closed window or
    // a killed script cannot leave the control centre waiting for ever.
    const std::string marker = fm.TempRunFileName();
    bool running = true;
    while (dx::FileExists(marker) && running) {
        seams.pump.ProcessEvents(PollMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
        running = pid <= 0 || seams.launcher.Running(pid);
    }
    if (running) seams.launcher.Finish(pid);

    if (dx::FileExists(marker)) {
        fm.RemoveTempRunFile();
        if (fm.DetailedOutputAvailable()) {
            fm.RemoveOutputFiles();
            if (ConfirmYesNo("Runtime error while running the simulaton.\r\nShow Log-file?"))
                seams.showLog(fm.LogFullName());
        }
        return false;
    }
    // A model killed while it put its output in place left it half replaced: no success.
    if (!dx::UnfinishedFileSet(dx::OutputSetJournal(fm.OutFullName())).empty()) {
        fm.RemoveOutputFiles();
        if (ConfirmYesNo("Runtime error while running the simulaton.\r\nShow Log-file?"))
            seams.showLog(fm.LogFullName());
        return false;
    }
    if (!fm.DetailedOutputAvailable()) {
        if (ConfirmYesNo("Simulation failed.\r\nShow log-file?")) seams.showLog(fm.LogFullName());
        return false;
    }
    if (AnalyseLog(fm.LogFullName())) {
        fm.RemoveOutputFiles();
        return false;
    }
    ShowInfo("Simulation successful");
    return true;
}
