#pragma once
// semora-batch write, run and save: the control centre's session commands without a window.
#include <functional>
#include <string>

#include "core/SmFileDialogs.h"
#include "core/SmWindow.h"

class TSmSession;

struct TSessionOptions {
    std::string Session;     // a saved session file (.smx) to open first; empty: the working session
    std::string Name;        // save: the new session name
    std::string ProgramDir;  // the program folder of the workspace; empty: this program's
    bool NoWait = false;     // fail at once when another run is using the run folder
    bool Force = false;      // save: replace an existing saved session without asking
};

// Each returns a TBatchExit code; messages go to standard error through the dialog handler.
int RunWrite(const TSessionOptions& options);
int RunRun(const TSessionOptions& options);
int RunSave(const TSessionOptions& options);
// Opens the session as write does, under the run folder's lock, and runs work on it.
int WithSession(const TSessionOptions& options, const std::function<int(TSmSession&)>& work);

// No controls: the session keeps the values it read.
class TNoWindow : public ISmMainWindow {
public:
    void LoadControls() override {}
    void StoreControls() override {}
    void UpdateControlStates() override {}
    void CommitActiveEdit() override {}
    void LbSoilNoClick() override {}
};

// The file dialogs answer with the name from the command line. Like a save dialog, the save
// asks before it returns an existing file, unless replacing was allowed (--force).
class TGivenFile : public ISmFileDialogs {
public:
    explicit TGivenFile(std::string name, bool replace = false) : m_name(std::move(name)), m_replace(replace) {}
    bool OpenFile(const TSmFileDialogOptions&, std::string& fileName) override { return Give(fileName); }
    bool SaveFile(const TSmFileDialogOptions& options, std::string& fileName) override;

private:
    bool Give(std::string& fileName)
    {
        fileName = m_name;
        return true;
    }
    std::string m_name;
    bool m_replace;
};
