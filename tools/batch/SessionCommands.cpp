#include "SessionCommands.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "BatchCommand.h"
#include "core/SmCommands.h"
#include "core/SmFileDialogs.h"
#include "core/SmSession.h"
#include "core/SmWindow.h"
#include "run/RunController.h"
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

class TSleepPump : public IEventPump {
public:
    void ProcessEvents(int) override {}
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
    TBatchSession batch(options);
    if (!batch.Ready()) return ExitUsage;
    TShellRunLauncher launcher(false);
    TSleepPump pump;
    TRunSeams seams{launcher, pump, PrintLog, TSmFileManager::ProgramDirectory() + "semora-batch"};
    const bool ok = Run1Click(batch.Session(), batch.Window(), seams);
    if (ok) std::cout << "Results: " << fs::absolute(batch.Session().FileManager.OutPath()).lexically_normal().string() << '\n';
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
