#include "core/SmCommands.h"

#include <exception>

#include "core/SmSession.h"
#include "core/SmWindow.h"
#include "reruns/DataCatalogue.h"
#include "reruns/VariableTable.h"
#include "textio/Dialogs.h"
#include "textio/Paths.h"

std::string CaptionFor(const std::string& smxName)
{
    if (smxName.empty()) return AppTitle;
    return std::string(AppTitle) + " - Session: " + smxName;
}

bool StartUp(const std::string& execDir, ISmMainWindow& window, std::string* caption)
{
    try {
        const std::string dir = dx::WithTrailingSeparator(dx::NativePath(execDir));
        // Looked for beside the program rather than wherever the program was started from.
        LoadVariableTable(dx::ResolveCase(dir + VariableTableFileName).string());
        CurrentSession = std::make_unique<TSmSession>(dir);
        // A first start has no working files yet: that is no error, the defaults stay.
        const TSmFileManager& fm = CurrentSession->FileManager;
        if (dx::FileExists(fm.RunFullName())) CurrentSession->Read(fm.SMXWerkFullName());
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

void TSmCommands::OpenSession()
{
    std::string fileName;
    if (!m_fileDialogs.OpenFile(SessionDialogOptions("Open File..."), fileName)) return;
    TSmFileManager& fm = m_session.FileManager;
    fm.RemoveOutputFiles();
    fm.CopyOutputFiles(fileName, fm.SMXWerkName());
    fm.CopyInputFiles(fileName, fm.SMXWerkName());
    m_session.Reset();
    m_session.Read(fileName);
    m_window.LoadControls();
    UpdateCaption();
}

void TSmCommands::SaveSession()
{
    const TSmFileManager& fm = m_session.FileManager;
    if (dx::UpperCase(fm.SMXName()) == "SMX")
        SaveSessionAsDialog();
    else
        SaveSessionAs(fm.SMXFullName());
}

void TSmCommands::SaveSessionAsDialog()
{
    TSmFileDialogOptions options = SessionDialogOptions("Save File as...");
    options.OverwritePrompt = true;
    options.HideReadOnly = true;
    options.NoChangeDir = true;
    std::string name;
    if (!m_fileDialogs.SaveFile(options, name)) return;
    if (!m_session.FileManager.ValidSessionName(name)) return;
    SaveSessionAs(name);
}

void TSmCommands::SaveSessionAs(const std::string& FileName)
{
    // The toolbar's Save does not pass through a menu, which would commit the field first.
    m_window.CommitActiveEdit();
    m_window.StoreControls();
    TSmFileManager& fm = m_session.FileManager;
    // The input files are written (and the reruns validated) before the files saved under
    // that name are removed, so a failed save leaves an earlier save of the session whole.
    const std::string previous = fm.SMXFullName();
    fm.SetSMXFullName(FileName);
    try {
        m_session.WriteInputFiles();
    } catch (...) {
        fm.SetSMXFullName(previous);
        throw;
    }
    fm.RemoveSessionFiles(FileName);
    fm.CopyOutputFiles(fm.SMXWerkName(), FileName);
    fm.CopyInputFiles(fm.SMXWerkName(), FileName);
    UpdateCaption();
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

bool TSmCommands::CloseQuery()
{
    m_window.CommitActiveEdit();
    return true;
}
