#include "core/SmCommands.h"

#include <exception>
#include <filesystem>

#include "core/SmRunLock.h"
#include "core/SmSession.h"
#include "core/SmWindow.h"
#include "modelio/InputFilesText.h"
#include "modelio/RunOptionsFile.h"
#include "modelio/SiteFile.h"
#include "modelio/TimerFile.h"
#include "reruns/DataCatalogue.h"
#include "reruns/VariableTable.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {
// The Part's file set of a session lives in the run folder under the session's name, so a
// session file anywhere else would open the run folder's namesake instead: refused. Every
// file is checked before the working set is touched.
void CheckSessionToOpen(const TSmFileManager& fm, const std::string& fileName)
{
    const std::string native = dx::NativePath(fileName);
    const std::string dir = dx::ExtractFilePath(native);
    const std::string runFolder = fm.RunioPath().empty() ? "." : fm.RunioPath();
    if (!dir.empty() && !plat::SameFile(plat::PathOf(dir), plat::PathOf(runFolder)))
        throw ESmError(fileName + " is not in the run folder " + RunFolderText(fm.RunioPath()) +
                       ": sessions are opened from the run folder only.");
    const std::string base = fm.RunioPath() + dx::RemoveFileExt(dx::ExtractFileName(native));
    for (const std::string& error :
         {RunOptionsFileError(base + ".smx"), TimerFileError(base + "ti.tim"), SiteFileError(base + "si.sit")})
        if (!error.empty()) throw ESmError(error);
    if (!dx::FileExists(base + "rr.rer")) throw ESmError("File not found: " + base + "rr.rer");
}
}  // namespace

std::string CaptionFor(const std::string& smxName)
{
    if (smxName.empty()) return AppTitle;
    return std::string(AppTitle) + " - Session: " + smxName;
}

bool StartUp(const std::string& execDir, ISmMainWindow& window, std::string* caption, bool* sessionRead)
{
    if (sessionRead) *sessionRead = false;
    try {
        const std::string dir = dx::WithTrailingSeparator(dx::NativePath(execDir));
        // Looked for beside the program rather than wherever the program was started from.
        LoadVariableTable(plat::PathText(dx::ResolveCase(dir + VariableTableFileName)));
        CurrentSession = std::make_unique<TSmSession>(dir);
        // A first start has no working files yet: that is no error, the defaults stay. Some of
        // them without the others is a damaged working set, which Read reports.
        const TSmFileManager& fm = CurrentSession->FileManager;
        // Without a run folder there is no working session to read, and the program still
        // starts (a run is refused later, naming the folder).
        TSmRunLock lock;
        if (dx::DirectoryExists(fm.RunioPath().empty() ? "." : fm.RunioPath()) &&
            !lock.Acquire(fm, TRunLockWait::Ask, nullptr))
            throw ESmError("Another run is using " + lock.Folder() + ".");
        bool whole = true;
        if (dx::FileExists(fm.RunFullName()) || dx::FileExists(fm.TimerFullName()) || dx::FileExists(fm.SiteFullName()))
            whole = CurrentSession->Read(fm.SMXWerkFullName());
        lock.Release();
        if (sessionRead) *sessionRead = whole;
        BuildDataCatalogues(CurrentSession->FileManager);
        window.LoadControls();
        window.UpdateControlStates();
        if (caption) *caption = CaptionFor(CurrentSession->FileManager.SMXName());
        return true;
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
}

void ShutDown()
{
    FreeVariableTable();
    FreeDataCatalogues();
    CurrentSession.reset();
}

TSmCommands::TSmCommands(TSmSession& session, ISmMainWindow& window, ISmFileDialogs& fileDialogs)
    : m_session(session), m_window(window), m_fileDialogs(fileDialogs)
{
}

std::string TSmCommands::UpdateCaption()
{
    const std::string caption = CaptionFor(m_session.FileManager.SMXName());
    if (OnCaption) OnCaption(caption);
    return caption;
}

TSmFileDialogOptions TSmCommands::SessionDialogOptions(const char* title) const
{
    TSmFileDialogOptions options;
    options.Title = title;
    options.Filter = SessionFilter;
    options.InitialDir = m_session.FileManager.RunioPath();
    return options;
}

bool TSmCommands::OpenSession()
{
    std::string fileName;
    if (!m_fileDialogs.OpenFile(SessionDialogOptions("Open File..."), fileName)) return false;
    TSmFileManager& fm = m_session.FileManager;
    TSmRunLock lock;
    if (!lock.Acquire(fm, TRunLockWait::Ask, Pump)) return false;
    CheckSessionToOpen(fm, fileName);
    fm.RemoveOutputFiles();
    fm.CopyOutputFiles(fileName, fm.SMXWerkName());
    fm.CopyInputFiles(fileName, fm.SMXWerkName());
    m_session.Reset();
    const bool whole = m_session.Read(fileName);
    m_window.LoadControls();
    UpdateCaption();
    if (!whole) throw ESmError("Session " + fm.SMXName() + " was not read whole.");
    return true;
}

bool TSmCommands::SaveSession()
{
    const TSmFileManager& fm = m_session.FileManager;
    if (dx::UpperCase(fm.SMXName()) == "SMX") return SaveSessionAsDialog();
    return SaveSessionAs(fm.SMXFullName());
}

bool TSmCommands::SaveSessionAsDialog()
{
    TSmFileDialogOptions options = SessionDialogOptions("Save File as...");
    options.OverwritePrompt = true;
    options.HideReadOnly = true;
    options.NoChangeDir = true;
    std::string chosen;
    if (!m_fileDialogs.SaveFile(options, chosen)) return false;
    std::string name = chosen;
    if (!m_session.FileManager.ValidSessionName(name)) return false;
    TSmRunLock lock;
    if (!lock.Acquire(m_session.FileManager, TRunLockWait::Ask, Pump)) return false;
    // The dialog asked about the file it returned; a name that was cut, or a file chosen
    // outside the run folder, still lands on the run folder's session of that name.
    const fs::path target = dx::ResolveCase(m_session.FileManager.RunioPath() + name + ".smx");
    if (AskBeforeReplacing && dx::FileExists(target) && !plat::SameFile(dx::ResolveCase(chosen), target) &&
        !ConfirmYesNo("Session " + name + " already exists.\r\nReplace it?"))
        return false;
    return SaveSessionAs(name);
}

bool TSmCommands::SaveSessionAs(const std::string& FileName)
{
    // The toolbar's Save does not pass through a menu, which would commit the field first.
    m_window.CommitActiveEdit();
    m_window.StoreControls();
    TSmFileManager& fm = m_session.FileManager;
    TSmRunLock lock;
    if (!lock.Acquire(fm, TRunLockWait::Ask, Pump)) return false;
    // The input files are written (and the reruns validated) and the new set is copied in
    // full before any file saved under that name is replaced, so a failed save leaves an
    // earlier save of the session whole.
    const std::string previous = fm.SMXFullName();
    fm.SetSMXFullName(FileName);
    try {
        m_session.WriteInputFiles();
        fm.SaveSessionFiles(FileName);
    } catch (...) {
        fm.SetSMXFullName(previous);
        throw;
    }
    UpdateCaption();
    return true;
}

void TSmCommands::Reset()
{
    m_window.CommitActiveEdit();
    if (!ConfirmYesNo("Reset all data to defaults?")) return;
    m_session.Reset();
    m_window.LoadControls();
    m_window.LbSoilNoClick();
    m_window.UpdateControlStates();
    UpdateCaption();
}

void TSmCommands::MarkClean()
{
    m_window.StoreControls();
    m_clean = InputFilesText(m_session);
    m_cleanDisk = InputFilesTextOnDisk(m_session.FileManager);
}

bool TSmCommands::HasUnstoredEdits()
{
    m_window.StoreControls();
    const std::string now = InputFilesText(m_session);
    const std::string disk = InputFilesTextOnDisk(m_session.FileManager);
    if (now == disk) return false;
    return !(now == m_clean && disk == m_cleanDisk);
}

bool TSmCommands::CloseQuery()
{
    m_window.CommitActiveEdit();
    if (!HasUnstoredEdits()) return true;
    switch (ConfirmYesNoCancel("The window holds changes that are not stored in the working session.\r\n"
                               "Store them before closing?")) {
        case TDxAnswer::Yes: {
            TSmRunLock lock;
            if (!lock.Acquire(m_session.FileManager, TRunLockWait::Ask, Pump)) return false;
            m_session.WriteInputFiles();
            return true;
        }
        case TDxAnswer::No:
            return true;
        case TDxAnswer::Cancel:
            break;
    }
    return false;
}
