/*
 * Implements the write, run and save commands and the session setup that the other commands share.
 * Each command first builds a TBatchSession, which checks the DIRECT.INI folder settings, takes
 * the run folder's lock, starts up and opens the session. The command then works on that session,
 * prints the paths it produced to standard output and sends its messages to standard error. RunRun
 * also installs a TRunInterrupt before the session exists, so a signal during the lock wait or the
 * model run stops the run and returns 128 plus the signal number. The Add functions register the
 * subcommands, all bound to one TSessionOptions.
 */
#include "SessionCommands.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "BatchCommand.h"
#include "RunInterrupt.h"
#include "core/SmCommands.h"
#include "core/SmFileDialogs.h"
#include "core/SmRunLock.h"
#include "core/SmSession.h"
#include "core/SmWindow.h"
#include "run/RunController.h"
#include "textio/Dialogs.h"
#include "textio/DxTextFile.h"
#include "textio/IniFile.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {

// Passes every message on, noting whether the log's error was shown already (AnalyseLog).
class TRunDialogs : public TDxForwardingDialogs {
public:
    // The flag only ever goes from false to true: once the message "Simulation failed." has
    // passed, later messages cannot clear it.
    void ShowError(const std::string& msg) override
    {
        m_logShown = m_logShown || msg == "Simulation failed.";
        m_inner.ShowError(msg);
    }
    bool LogShown() const { return m_logShown; }

private:
    bool m_logShown = false;
};

// Without the folder settings, or with an empty run or output folder, the working files, the
// script and the lock would land in the program folder: the command line refuses instead.
std::string SettingsFault(const std::string& programDir)
{
    const std::string ini = dx::WithTrailingSeparator(programDir) + "DIRECT.INI";
    if (!dx::FileExists(ini)) return "File not found " + ini;
    try {
        const TDxIniFile settings = TDxIniFile::Load(plat::PathText(dx::ResolveCase(ini)));
        // A key that is absent is accepted; only a key that is present with an empty value is a
        // fault. For an empty RUNDIR the text reads "RUNDIR in …DIRECT.INI is empty: it must name
        // a folder (for example ..\runio\)".
        for (const char* key : {"RUNDIR", "OUTDIR"})
            if (settings.HasKey(TSmFileManager::SettingsSection, key) &&
                settings.ReadString(TSmFileManager::SettingsSection, key, "").empty())
                return std::string(key) + " in " + ini + " is empty: it must name a folder (for example ..\\" +
                       (std::string(key) == "RUNDIR" ? "runio" : "output") + "\\)";
    } catch (const std::exception& e) {
        // A load or read failure becomes a fault text instead of an exception, so the constructor
        // reports it and nothing is written.
        return std::string("Cannot read ") + ini + ": " + e.what();
    }
    // An empty string means the settings passed.
    return {};
}

// Start-up as the control centre does it, then the saved session when one is given, all
// under the run folder's lock, which the whole command keeps. Relative names are taken from
// the caller's folder, before start-up changes it. Nothing is written unless the session was
// read whole.
class TBatchSession {
public:
    // m_exit starts as ExitUsage, so a missing session file ends with the usage code. It becomes
    // ExitFailure once the settings are checked, and ExitOk only when the end of the constructor
    // is reached.
    explicit TBatchSession(const TSessionOptions& options)
    {
        std::string session;
        if (!options.Session.empty()) {
            session = plat::PathText(fs::absolute(dx::ResolveCase(options.Session)));
            if (!dx::FileExists(session)) {
                std::cerr << "semora-batch: session file not found: " << options.Session << '\n';
                return;
            }
        }
        // An empty ProgramDir falls back to this program's own folder.
        const std::string dir = options.ProgramDir.empty()
                                    ? TSmFileManager::ProgramDirectory()
                                    : plat::PathText(fs::absolute(plat::PathOf(options.ProgramDir)));
        m_exit = ExitFailure;
        if (const std::string fault = SettingsFault(dir); !fault.empty()) {
            std::cerr << "semora-batch: " << fault << "; nothing was written\n";
            return;
        }
        try {
            // A signal while waiting ends the wait (TRunInterrupted), when RunRun listens for one.
            TSignalPump pump;
            // TRunInterrupted is not a std::exception, so the catch below does not take it: it
            // leaves the constructor. No destructor runs then, but m_lock is still destroyed as a
            // member. Only RunRun catches it.
            m_lock.Acquire(TSmFileManager::RunFolderOf(dir), options.NoWait ? TRunLockWait::Fail : TRunLockWait::Wait,
                           &pump);
            bool read = false;
            // When StartUp fails, m_exit stays ExitFailure. A given session is opened through
            // TGivenFile. Without one, the working session must have been read whole.
            if (!StartUp(dir, m_window, nullptr, &read)) return;
            if (!session.empty()) {
                TGivenFile file(session);
                TSmCommands(*CurrentSession, m_window, file).OpenSession();
            } else if (!read) {
                std::cerr << "semora-batch: the working session could not be read whole; nothing was written\n";
                return;
            }
        } catch (const std::exception& e) {
            std::cerr << "semora-batch: " << e.what() << '\n';
            return;
        }
        m_exit = ExitOk;
    }
    // This also runs when the constructor returned early, so ShutDown is called even if StartUp
    // never ran.
    ~TBatchSession() { ShutDown(); }
    TBatchSession(const TBatchSession&) = delete;
    TBatchSession& operator=(const TBatchSession&) = delete;

    // Ready is true only when the constructor ran to its end. Session() dereferences
    // CurrentSession and is meant for use only after that.
    bool Ready() const { return m_exit == ExitOk; }
    int ExitCode() const { return m_exit; }
    TSmSession& Session() { return *CurrentSession; }
    ISmMainWindow& Window() { return m_window; }

private:
    TSmRunLock m_lock;  // released after ShutDown
    TNoWindow m_window;
    int m_exit = ExitUsage;
};

// Passed to the run as its log printer. A log that cannot be read prints its error instead of
// throwing.
void PrintLog(const std::string& logName)
{
    try {
        TDxTextFile log(logName);
        while (log.NextLine())
            std::cerr << log.Line().Str() << '\n';
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
    }
}

// What the control centre's log box shows: the model's error text and where the log is.
void PrintLogErrors(const std::string& logName)
{
    // The same absolute, normalised name is read and shown in the message.
    const std::string full = plat::PathText(fs::absolute(dx::ResolveCase(logName)).lexically_normal());
    try {
        const std::vector<std::string> lines = LogErrorLines(full);
        for (const std::string& l : lines)
            std::cerr << l << '\n';
        // With no error lines this prints "The model's log reports no error: /…/log". Otherwise it
        // prints the lines followed by "(See also /…/log)".
        std::cerr << (lines.empty() ? "The model's log reports no error: " : "(See also ") << full
                  << (lines.empty() ? "\n" : ")\n");
    } catch (const std::exception& e) {
        std::cerr << "The model wrote no log: " << e.what() << '\n';
    }
}
}  // namespace

// Asks only when the dialog options want a prompt, --force was not given and the file exists. A No
// answer returns false and nothing is saved.
bool TGivenFile::SaveFile(const TSmFileDialogOptions& options, std::string& fileName)
{
    if (options.OverwritePrompt && !m_replace && dx::FileExists(m_name) &&
        !ConfirmYesNo(m_name + " already exists.\r\nReplace it?"))
        return false;
    return Give(fileName);
}

// Prints four full paths, one per line: the timer, site, run and rerun files.
int RunWrite(const TSessionOptions& options)
{
    TBatchSession batch(options);
    if (!batch.Ready()) return batch.ExitCode();
    batch.Session().WriteInputFiles();
    const TSmFileManager& fm = batch.Session().FileManager;
    for (const std::string& f : {fm.TimerFullName(), fm.SiteFullName(), fm.RunFullName(), fm.ReRunFullName()})
        std::cout << plat::PathText(fs::absolute(dx::ResolveCase(f)).lexically_normal()) << '\n';
    return ExitOk;
}

int RunRun(const TSessionOptions& options)
{
    // Installed before the session is built, so a signal that comes while waiting for the lock is
    // already caught.
    TRunInterrupt interrupt;
    std::optional<TBatchSession> waiting;
    try {
        // Kept in an optional because the constructor may throw TRunInterrupted and the class can
        // be neither copied nor moved. For example, SIGINT (2) during the wait returns 130.
        waiting.emplace(options);
    } catch (const TRunInterrupted&) {
        std::cerr << "semora-batch: stopped by signal " << TRunInterrupt::Received()
                  << " while waiting for the run folder\n";
        return 128 + TRunInterrupt::Received();
    }
    TBatchSession& batch = *waiting;
    if (!batch.Ready()) return batch.ExitCode();
    TShellRunLauncher shell(false);
    // Wrapping the shell launcher lets a later signal reach the script's process group.
    TRunInterrupt::TLauncher launcher(shell);
    TSignalPump pump;
    TRunSeams seams{launcher, pump, PrintLog, TSmFileManager::ProgramDirectory() + "semora-batch"};
    const TSmFileManager& fm = batch.Session().FileManager;
    TRunDialogs dialogs;
    bool ok = false;
    try {
        ok = Run1Click(batch.Session(), batch.Window(), seams);
    } catch (...) {
        // Any exception that comes after a signal is taken as the interrupt. Without a signal it
        // is rethrown, and main reports it as ExitFailure.
        if (!TRunInterrupt::Received()) throw;
    }
    // This is checked even when Run1Click returned normally, because the signal may come as the
    // run ends. StopRun removes the marker only when the launcher started the script.
    if (const int sig = TRunInterrupt::Received()) {
        const int rc = interrupt.StopRun(fm.TempRunFileName(), launcher.Started());
        std::cerr << "semora-batch: the run was stopped by signal " << sig << '\n';
        return rc;
    }
    // On success, prints the absolute output folder.
    if (ok)
        std::cout << "Results: " << plat::PathText(fs::absolute(plat::PathOf(fm.OutPath())).lexically_normal()) << '\n';
    else if (!dialogs.LogShown())
        PrintLogErrors(fm.LogFullName());
    return ok ? ExitOk : ExitFailure;
}

int RunSave(const TSessionOptions& options)
{
    // A name, not a file: a folder part or an extension would otherwise be dropped silently
    // ("../X" saved as X, "ab.cd" as AB).
    if (options.Name.find_first_of("/\\.") != std::string::npos) {
        ShowError(TSmFileManager::InvalidSessionNameMessage(options.Name));
        std::cerr << "semora-batch: nothing was saved\n";
        return ExitUsage;
    }
    TBatchSession batch(options);
    if (!batch.Ready()) return batch.ExitCode();
    // Force both skips the question in TGivenFile::SaveFile and turns off AskBeforeReplacing.
    TGivenFile file(options.Name, options.Force);
    TSmCommands commands(batch.Session(), batch.Window(), file);
    commands.AskBeforeReplacing = !options.Force;
    try {
        // A refused name, or an existing session not to be replaced, saves nothing.
        if (!commands.SaveSessionAsDialog()) {
            std::cerr << "semora-batch: nothing was saved\n";
            return ExitUsage;
        }
    } catch (const std::exception& e) {
        std::cerr << "semora-batch: " << e.what() << '\n';
        return ExitFailure;
    }
    const TSmFileManager& fm = batch.Session().FileManager;
    const std::string name = fm.SMXName();
    // The path is built from the session's SMXName after the save, not from options.Name.
    std::cout << plat::PathText(fs::absolute(dx::ResolveCase(fm.RunioPath() + name + ".smx")).lexically_normal())
              << '\n';
    return ExitOk;
}

namespace {
TBatchCommand SessionCommand(CLI::App& app, const char* name, const char* description, TSessionOptions& options,
                             int (*run)(const TSessionOptions&))
{
    TBatchCommand c;
    c.Sub = app.add_subcommand(name, description);
    // The lambda keeps a reference to options, so options must outlive the command; main's locals
    // do.
    c.Run = [&options, run] { return run(options); };
    return c;
}

void AddNoWaitFlag(TBatchCommand& c, TSessionOptions& options)
{
    // The same flag on write, run and save sets the one shared NoWait field.
    c.Sub->add_flag("--no-wait", options.NoWait,
                    "Fail (exit code 1) instead of waiting while another run uses the run folder");
}
}  // namespace

TBatchCommand AddWriteCommand(CLI::App& app, TSessionOptions& options)
{
    TBatchCommand c = SessionCommand(app, "write",
                                     "Write the model's input files of the working session, or of SESSION after "
                                     "opening it as the control centre's Open session does.",
                                     options, RunWrite);
    c.Sub->add_option("SESSION", options.Session, "A saved session file (.smx) in the run folder");
    AddNoWaitFlag(c, options);
    return c;
}

TBatchCommand AddRunCommand(CLI::App& app, TSessionOptions& options)
{
    TBatchCommand c = SessionCommand(
        app, "run", "As write, then run the model and judge the outcome (exit code 1 when the simulation failed).",
        options, RunRun);
    c.Sub->add_option("SESSION", options.Session, "A saved session file (.smx) in the run folder");
    AddNoWaitFlag(c, options);
    return c;
}

TBatchCommand AddSaveCommand(CLI::App& app, TSessionOptions& options)
{
    TBatchCommand c = SessionCommand(
        app, "save",
        "Save the working session as NAME (letters, digits, _ and -; at most 6 characters). An existing saved "
        "session of that name is replaced only with --force.",
        options, RunSave);
    // NAME is required; SESSION on write and run is optional, and without it the working session
    // is used.
    c.Sub->add_option("NAME", options.Name, "The session's new name")->required();
    c.Sub->add_flag("--force", options.Force, "Replace an existing saved session of that name");
    AddNoWaitFlag(c, options);
    return c;
}

// Used by split and slurm. work runs only when the session is ready, while the lock is held, and
// its return value is the exit code.
int WithSession(const TSessionOptions& options, const std::function<int(TSmSession&)>& work)
{
    TBatchSession batch(options);
    if (!batch.Ready()) return batch.ExitCode();
    return work(batch.Session());
}
