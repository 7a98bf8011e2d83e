#include "SessionCommands.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "BatchCommand.h"
#include "RunInterrupt.h"
#include "core/SmCommands.h"
#include "core/SmFileDialogs.h"
#include "core/SmSession.h"
#include "core/SmWindow.h"
#include "run/RunController.h"
#include "textio/Dialogs.h"
#include "textio/DxTextFile.h"
#include "textio/Paths.h"

namespace fs = std::filesystem;

namespace {
// No controls: the session keeps the values it read.
class TNoWindow : public ISmMainWindow {
public:
    void LoadControls() override {}
    void StoreControls() override {}
    void UpdateControlStates() override {}
    void CommitActiveEdit() override {}
    void LbSoilNoClick() override {}
};

// The file dialogs answer with the name from the command line.
class TGivenFile : public ISmFileDialogs {
public:
    explicit TGivenFile(std::string name) : m_name(std::move(name)) {}
    bool OpenFile(const TSmFileDialogOptions&, std::string& fileName) override { return Give(fileName); }
    bool SaveFile(const TSmFileDialogOptions&, std::string& fileName) override { return Give(fileName); }

private:
    bool Give(std::string& fileName)
    {
        fileName = m_name;
        return !m_name.empty();
    }
    std::string m_name;
};

// Nothing to process but a signal, which ends the wait.
class TSleepPump : public IEventPump {
public:
    void ProcessEvents(int) override
    {
        if (TRunInterrupt::Received()) throw TRunInterrupted{};
    }
};

// Passes every message on, noting whether the log's error was shown already (AnalyseLog).
class TRunDialogs : public IDxDialogs {
public:
    TRunDialogs() : m_inner(Dialogs()) { InstallDialogs(this); }
    ~TRunDialogs() override { InstallDialogs(&m_inner); }
    TRunDialogs(const TRunDialogs&) = delete;
    TRunDialogs& operator=(const TRunDialogs&) = delete;

    bool ConfirmYesNo(const std::string& msg) override { return m_inner.ConfirmYesNo(msg); }
    bool ConfirmOkCancel(const std::string& msg) override { return m_inner.ConfirmOkCancel(msg); }
    TDxAnswer ConfirmYesNoCancel(const std::string& msg) override { return m_inner.ConfirmYesNoCancel(msg); }
    void ShowInfo(const std::string& msg) override { m_inner.ShowInfo(msg); }
    void ShowError(const std::string& msg) override
    {
        m_logShown = m_logShown || msg == "Simulation failed.";
        m_inner.ShowError(msg);
    }
    void SetBusyCursor() override { m_inner.SetBusyCursor(); }
    void SetNormalCursor() override { m_inner.SetNormalCursor(); }
    bool LogShown() const { return m_logShown; }

private:
    IDxDialogs& m_inner;
    bool m_logShown = false;
};

// Start-up as the control centre does it, then the saved session when one is given.
// Relative names are taken from the caller's folder, before start-up changes it.
class TBatchSession {
public:
    explicit TBatchSession(const TSessionOptions& options)
    {
        std::string session;
        if (!options.Session.empty()) {
            session = fs::absolute(dx::ResolveCase(options.Session)).string();
            if (!dx::FileExists(session)) {
                std::cerr << "semora-batch: session file not found: " << options.Session << '\n';
                return;
            }
        }
        const std::string dir = options.ProgramDir.empty() ? TSmFileManager::ProgramDirectory()
                                                           : fs::absolute(options.ProgramDir).string();
        if (!StartUp(dir, m_window)) return;
        if (!session.empty()) {
            TGivenFile file(session);
            TSmCommands(*CurrentSession, m_window, file).OpenSession();
        }
        m_ready = true;
    }
    ~TBatchSession() { ShutDown(); }
    TBatchSession(const TBatchSession&) = delete;
    TBatchSession& operator=(const TBatchSession&) = delete;

    bool Ready() const { return m_ready; }
    TSmSession& Session() { return *CurrentSession; }
    ISmMainWindow& Window() { return m_window; }

private:
    TNoWindow m_window;
    bool m_ready = false;
};

void PrintLog(const std::string& logName)
{
    try {
        TDxTextFile log(logName);
        while (log.NextLine()) std::cerr << log.Line().Str() << '\n';
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
    }
}

// What the control centre's log box shows: the model's error text and where the log is.
void PrintLogErrors(const std::string& logName)
{
    const std::string full = fs::absolute(dx::ResolveCase(logName)).lexically_normal().string();
    try {
        const std::vector<std::string> lines = LogErrorLines(full);
        for (const std::string& l : lines)
            std::cerr << l << '\n';
        std::cerr << (lines.empty() ? "The model's log reports no error: " : "(See also ") << full
                  << (lines.empty() ? "\n" : ")\n");
    } catch (const std::exception& e) {
        std::cerr << "The model wrote no log: " << e.what() << '\n';
    }
}
}  // namespace

int RunWrite(const TSessionOptions& options)
{
    TBatchSession batch(options);
    if (!batch.Ready()) return ExitUsage;
    batch.Session().WriteInputFiles();
    const TSmFileManager& fm = batch.Session().FileManager;
    for (const std::string& f : {fm.TimerFullName(), fm.SiteFullName(), fm.RunFullName(), fm.ReRunFullName()})
        std::cout << fs::absolute(dx::ResolveCase(f)).lexically_normal().string() << '\n';
    return ExitOk;
}

int RunRun(const TSessionOptions& options)
{
    TRunInterrupt interrupt;
    TBatchSession batch(options);
    if (!batch.Ready()) return ExitUsage;
    TShellRunLauncher shell(false);
    TRunInterrupt::TLauncher launcher(shell);
    TSleepPump pump;
    TRunSeams seams{launcher, pump, PrintLog, TSmFileManager::ProgramDirectory() + "semora-batch"};
    const TSmFileManager& fm = batch.Session().FileManager;
    TRunDialogs dialogs;
    bool ok = false;
    try {
        ok = Run1Click(batch.Session(), batch.Window(), seams);
    } catch (...) {
        if (!TRunInterrupt::Received()) throw;
    }
    if (const int sig = TRunInterrupt::Received()) {
        const int rc = interrupt.StopRun(fm.TempRunFileName(), launcher.Started());
        std::cerr << "semora-batch: the run was stopped by signal " << sig << '\n';
        return rc;
    }
    if (ok)
        std::cout << "Results: " << fs::absolute(fm.OutPath()).lexically_normal().string() << '\n';
    else if (!dialogs.LogShown())
        PrintLogErrors(fm.LogFullName());
    return ok ? ExitOk : ExitFailure;
}

int RunSave(const TSessionOptions& options)
{
    TBatchSession batch(options);
    if (!batch.Ready()) return ExitUsage;
    TGivenFile file(options.Name);
    TSmCommands commands(batch.Session(), batch.Window(), file);
    commands.SaveSessionAsDialog();
    // A refused name leaves the session's name as it was.
    const TSmFileManager& fm = batch.Session().FileManager;
    const std::string wanted = dx::UpperCase(dx::RemoveFileExt(dx::ExtractFileName(options.Name)));
    const std::string name = fm.SMXName();
    if (wanted == fm.SMXWerkName() || name != wanted) return ExitUsage;
    std::cout << fs::absolute(dx::ResolveCase(fm.RunioPath() + name + ".smx")).lexically_normal().string() << '\n';
    return ExitOk;
}

namespace {
TBatchCommand SessionCommand(CLI::App& app, const char* name, const char* description, TSessionOptions& options,
                             int (*run)(const TSessionOptions&))
{
    TBatchCommand c;
    c.Sub = app.add_subcommand(name, description);
    c.Run = [&options, run] { return run(options); };
    return c;
}
}  // namespace

TBatchCommand AddWriteCommand(CLI::App& app, TSessionOptions& options)
{
    TBatchCommand c = SessionCommand(app, "write",
                                     "Write the model's input files of the working session, or of SESSION after "
                                     "opening it as the control centre's Open session does.",
                                     options, RunWrite);
    c.Sub->add_option("SESSION", options.Session, "A saved session file (.smx)");
    return c;
}

TBatchCommand AddRunCommand(CLI::App& app, TSessionOptions& options)
{
    TBatchCommand c = SessionCommand(
        app, "run", "As write, then run the model and judge the outcome (exit code 1 when the simulation failed).",
        options, RunRun);
    c.Sub->add_option("SESSION", options.Session, "A saved session file (.smx)");
    return c;
}

TBatchCommand AddSaveCommand(CLI::App& app, TSessionOptions& options)
{
    TBatchCommand c = SessionCommand(app, "save", "Save the working session as NAME (at most 6 characters).", options,
                                     RunSave);
    c.Sub->add_option("NAME", options.Name, "The session's new name")->required();
    return c;
}
