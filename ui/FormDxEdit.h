#pragma once
// The text window: shows a text file and, when the caller allows it, edits and saves it.
// Created for one use, shown modally by Open or OpenFile.
#include <QDialog>
#include <string>

#include "core/SmFileDialogs.h"

class QAction;
class QMenu;
class TDxMemo;

class TFormDxEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormDxEdit(ISmFileDialogs& fileDialogs, QWidget* parent = nullptr);

    void SetViewOnly(bool value);
    bool ViewOnly() const { return FViewOnly; }
    void SetStartView(bool value) { FStartView = value; }
    void SetCloseWhenNotFound(bool value) { FCloseWhenNotFound = value; }
    bool Wrap() const;
    void SetWrap(bool value);

    // Asks for a file in fullPath (proposing defaultName) and shows it; a cancel shows nothing.
    void Open(const std::string& fullPath, const std::string& defaultName);
    // Shows the file modally; a missing file with CloseWhenNotFound shows nothing.
    void OpenFile(const std::string& fullName);
    // Loads the file without showing the window; false when the window is not to be shown.
    bool Load(const std::string& fullName);

    const std::string& FullName() const { return FFullName; }
    TDxMemo* Memo() const { return m_memo; }

public slots:
    // Closes after the question about unsaved changes; Cancel keeps the window.
    void reject() override;

private:
    void BuildMenus();
    void BuildToolBar();
    QAction* AddAction(QMenu* menu, const char* name, const QString& caption, void (TFormDxEdit::*slot)(),
                       const QKeySequence& key = {});
    void UpdateControls();
    void UpdateMenus();
    bool Modified() const;
    bool ReadOnly() const;
    bool HasSelection() const;
    // Runs a command; a failure is shown in an error box and ends the command.
    template <class F>
    void Guarded(F command);
    void ReadFile(const std::string& fullName);
    void WriteFile(const std::string& fullName);
    bool SaveToNewFile();
    // The close question; true when the window may close or load another file.
    bool CloseQuery();

    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void CloseClick();
    void UndoClick();
    void CutClick();
    void CopyClick();
    void PasteClick();
    void DeleteClick();
    void SelectAllClick();
    void TopClick();
    void BottomClick();
    void WrapClick();
    void AllowEditClick();

    ISmFileDialogs& m_fileDialogs;
    std::string FFullName;
    bool FViewOnly = true;
    bool FStartView = true;
    bool FCloseWhenNotFound = true;
    // Files that were not valid UTF-8 are written back as Latin-1, byte for byte.
    bool m_latin1 = false;
    std::string m_lastDir;
    std::string m_lastName;
    TDxMemo* m_memo = nullptr;

    QAction* m_save = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_wrap = nullptr;
    QAction* m_allowEdit = nullptr;
    QAction* m_btnSave = nullptr;
    QAction* m_btnUndo = nullptr;
    QAction* m_btnCut = nullptr;
    QAction* m_btnCopy = nullptr;
    QAction* m_btnPaste = nullptr;
    QAction* m_btnWrap = nullptr;
    QAction* m_btnAllowEdit = nullptr;
};
