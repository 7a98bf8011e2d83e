#pragma once
// semora-batch write, run and save: the control centre's session commands without a window.
#include <functional>
#include <string>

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
