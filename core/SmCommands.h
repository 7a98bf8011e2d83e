#pragma once
// Start-up and the commands that act on a whole session: open, save, save as, reset and
// close. They reach the main window only through its window interface and ask for file
// names through the file dialogs, so they run the same under the GUI and under tests.
#include <functional>
#include <string>

#include "core/SmFileDialogs.h"

class IEventPump;
class ISmMainWindow;
class TSmSession;

inline constexpr const char* AppTitle = "SEMORA Control Vivura";
inline constexpr const char* SessionFilter = "Input Files (*.smx)|*.smx";

// The caption for a session name: the title, and " - Session: " with the name unless it is empty.
std::string CaptionFor(const std::string& smxName);

// The creation sequence of the main window: variable table (SMX_VAR.csv in execDir), the
// session as CurrentSession, the working session's files, the data catalogues, then the
// controls. The first step that fails ends the sequence; its message is shown with
// ShowError and false returned (the window still opens). The working files are read under
// the run folder's lock; *sessionRead tells whether they were read whole (true also when
// there are none yet).
bool StartUp(const std::string& execDir, ISmMainWindow& window, std::string* caption = nullptr,
             bool* sessionRead = nullptr);

// Frees the variable table, the catalogues and the session when the main window closes.
void ShutDown();

class TSmCommands {
public:
    TSmCommands(TSmSession& session, ISmMainWindow& window, ISmFileDialogs& fileDialogs);

    // Called with the new caption whenever it changes.
    std::function<void(const std::string&)> OnCaption;
    // Called while a command waits for another run to leave the run folder (nullptr: sleep).
    IEventPump* Pump = nullptr;
    // Save session as asks before it replaces an existing saved session.
    bool AskBeforeReplacing = true;

    // Open session...: a saved session onto the working set, read into the reset session.
    // Only a session in the run folder whose files can all be read is opened; otherwise
    // ESmError says why and nothing has been changed. False when cancelled.
    bool OpenSession();
    // Save session: under the session's own name, or through Save session as when it has none.
    bool SaveSession();
    // Save session as...: asks for a name, checks it, asks before replacing another saved
    // session, then SaveSessionAs. False when cancelled or refused.
    bool SaveSessionAsDialog();
    // Stores the controls, writes the working input files and copies them with the output
    // files under FileName, which becomes the session's name. A failure leaves the earlier
    // save of that name whole and the session's name as it was. False when the user chose
    // not to wait for another run.
    bool SaveSessionAs(const std::string& FileName);
    // Reset: after confirmation, the session back to its defaults.
    void Reset();
    // Close query: commits the field being edited; when the window then holds values that the
    // working session's files do not, asks whether to store them (Yes: written into the working
    // files; No: dropped; Cancel: the window stays). False when the window stays.
    bool CloseQuery();
    // The window's values as they are now count as stored: called once the controls have been
    // loaded from the working files (start-up, Open), whose own text may differ in form only.
    void MarkClean();
    // The window holds values that neither match the working files nor the state marked clean
    // while the files were as they are. Stores the controls into the session.
    bool HasUnstoredEdits();

    // The caption for the current session, also passed to OnCaption.
    std::string UpdateCaption();

private:
    TSmFileDialogOptions SessionDialogOptions(const char* title) const;

    TSmSession& m_session;
    ISmMainWindow& m_window;
    ISmFileDialogs& m_fileDialogs;
    std::string m_clean;       // the input files' text when marked clean
    std::string m_cleanDisk;   // and what the files held then
};
