/*
 * TFormDxEdit is a window that views and edits one text file in a TDxMemo. Load and ReadFile fill
 * the text and set FFullName; WriteFile writes each line with CR LF atomically, in Latin-1 or
 * UTF-8 according to m_latin1. Every menu item and toolbar button runs its command through
 * Guarded, which shows any exception as an error box and then calls UpdateControls. UpdateControls
 * and UpdateMenus enable and check the items from FViewOnly, the text's read-only state, the
 * modified flag and the selection. CloseQuery stands before replacing or closing a modified text;
 * Undo reverts the whole file by reading it again.
 */
#include "ui/FormDxEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>
#include <system_error>

#include "textio/Dialogs.h"
#include "textio/Paths.h"
#include "textio/RegularFile.h"
#include "ui/DxMemo.h"
#include "ui/Icons.h"
#include "ui/QtDialogs.h"

namespace {
// Description and pattern separated by '|', as handed to the file dialogs.
const char* const AllFiles = "All Files (*.*)|*.*";

// Lets Ctrl+Z reach the menu's "Undo all changes" instead of the text area's own undo step.
class TUndoKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Undo)) {
            e->ignore();
            // Ignoring the override and filtering it keeps the text area from claiming Ctrl+Z, so
            // the key fires the Undo menu action's shortcut instead; all other events pass.
            return true;
        }
        return QObject::eventFilter(watched, e);
    }
};
}  // namespace

TFormDxEdit::TFormDxEdit(ISmFileDialogs& fileDialogs, QWidget* parent) : QDialog(parent), m_fileDialogs(fileDialogs)
{
    setObjectName("FormDxEdit");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(580, 418);

    // Starts read-only; Load later sets read-only from FStartView.
    m_memo = new TDxMemo(this);
    m_memo->setObjectName("Memo");
    m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_memo->setReadOnly(true);
    m_memo->installEventFilter(new TUndoKeyFilter(this));
    connect(m_memo, &TDxMemo::UserInput, this, &TFormDxEdit::UpdateControls);
    // Changes made by commands rather than keys also reach the buttons.
    connect(m_memo, &QPlainTextEdit::modificationChanged, this, &TFormDxEdit::UpdateControls);
    connect(m_memo, &QPlainTextEdit::copyAvailable, this, &TFormDxEdit::UpdateControls);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Menus and toolbar must exist before UpdateControls below, which uses every stored action.
    BuildMenus();
    BuildToolBar();

    auto* textPanel = new QVBoxLayout;
    textPanel->setContentsMargins(5, 5, 5, 5);
    textPanel->addWidget(m_memo);
    layout->addLayout(textPanel, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(5, 0, 5, 5);
    bottom->addStretch();
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("btnClose");
    // Not auto-default, so the Close button never becomes the default button that Enter presses.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &TFormDxEdit::CloseClick);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    UpdateControls();
}

QAction* TFormDxEdit::AddAction(QMenu* menu, const char* name, const QString& caption, void (TFormDxEdit::*slot)(),
                                const QKeySequence& key)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    // Every command goes through Guarded, so a throw becomes an error box, and the controls are
    // refreshed either way.
    connect(a, &QAction::triggered, this, [this, slot] { Guarded([this, slot] { (this->*slot)(); }); });
    return a;
}

void TFormDxEdit::BuildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MainMenu");
    // The layout made above places the menu bar over all its other items.
    layout()->setMenuBar(bar);

    QMenu* file = bar->addMenu("&File");
    file->setObjectName("File1");
    AddAction(file, "Open1", "&Open...", &TFormDxEdit::OpenClick);
    m_save = AddAction(file, "Save1", "&Save", &TFormDxEdit::SaveClick, QKeySequence("Ctrl+S"));
    m_saveAs = AddAction(file, "SaveAs1", "Save &As...", &TFormDxEdit::SaveAsClick);
    file->addSeparator();
    AddAction(file, "Close1", "&Close", &TFormDxEdit::CloseClick);

    QMenu* edit = bar->addMenu("&Edit");
    edit->setObjectName("Edit1");
    m_undo = AddAction(edit, "Undo1", "&Undo", &TFormDxEdit::UndoClick, QKeySequence("Ctrl+Z"));
    edit->addSeparator();
    m_cut = AddAction(edit, "Cut1", "Cu&t", &TFormDxEdit::CutClick, QKeySequence("Ctrl+X"));
    m_copy = AddAction(edit, "Copy1", "&Copy", &TFormDxEdit::CopyClick, QKeySequence("Ctrl+C"));
    m_paste = AddAction(edit, "Paste1", "&Paste", &TFormDxEdit::PasteClick, QKeySequence("Ctrl+V"));
    m_delete = AddAction(edit, "Delete1", "&Delete", &TFormDxEdit::DeleteClick, QKeySequence(Qt::Key_Delete));
    edit->addSeparator();
    AddAction(edit, "SelectAll1", "&Select All", &TFormDxEdit::SelectAllClick);

    QMenu* navigate = bar->addMenu("&Navigate");
    navigate->setObjectName("Navigate1");
    AddAction(navigate, "Top1", "&Top", &TFormDxEdit::TopClick);
    AddAction(navigate, "Bottom1", "&Bottom", &TFormDxEdit::BottomClick);

    QMenu* options = bar->addMenu("&Options");
    options->setObjectName("Options1");
    m_wrap = AddAction(options, "Wrap1", "&Wrap", &TFormDxEdit::WrapClick);
    m_wrap->setCheckable(true);
    m_allowEdit = AddAction(options, "AllowEdit1", "Allow &Edit", &TFormDxEdit::AllowEditClick);
    m_allowEdit->setCheckable(true);

    // Refreshed just before each menu opens, so selection changes made since the last update show.
    for (QMenu* m : {file, edit, navigate, options})
        connect(m, &QMenu::aboutToShow, this, &TFormDxEdit::UpdateMenus);
}

void TFormDxEdit::BuildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar");
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto add = [&](const char* name, const char* icon, const QString& hint, void (TFormDxEdit::*slot)()) {
        QAction* a = bar->addAction(SmIcon(icon), hint);
        a->setObjectName(name);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, [this, slot] { Guarded([this, slot] { (this->*slot)(); }); });
        return a;
    };
    m_btnSave = add("btnSave", "document-save", "Save", &TFormDxEdit::SaveClick);
    m_btnUndo = add("btnUndo", "edit-undo", "Undo", &TFormDxEdit::UndoClick);
    m_btnCut = add("btnCut", "edit-cut", "Cut", &TFormDxEdit::CutClick);
    m_btnCopy = add("btnCopy", "edit-copy", "Copy", &TFormDxEdit::CopyClick);
    m_btnPaste = add("btnPaste", "edit-paste", "Paste", &TFormDxEdit::PasteClick);
    bar->addSeparator();
    add("btnTop", "go-top", "Goto Top", &TFormDxEdit::TopClick);
    add("btnBottom", "go-bottom", "Goto Bottom", &TFormDxEdit::BottomClick);
    m_btnWrap = add("btnWrap", "format-justify-fill", "Wrap", &TFormDxEdit::WrapClick);
    m_btnWrap->setCheckable(true);
    m_btnAllowEdit = add("btnAllowEdit", "document-edit", "Allow Edit", &TFormDxEdit::AllowEditClick);
    m_btnAllowEdit->setCheckable(true);
    // Added first to the outer vertical layout, so the toolbar sits above the text panel.
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void TFormDxEdit::SetViewOnly(bool value)
{
    FViewOnly = value;
    UpdateControls();
}

bool TFormDxEdit::Wrap() const { return m_memo->Wrap(); }

void TFormDxEdit::SetWrap(bool value)
{
    m_memo->SetWrap(value);
    UpdateControls();
}

bool TFormDxEdit::Modified() const { return m_memo->document()->isModified(); }
bool TFormDxEdit::ReadOnly() const { return m_memo->isReadOnly(); }
bool TFormDxEdit::HasSelection() const { return m_memo->textCursor().hasSelection(); }

template <class F>
void TFormDxEdit::Guarded(F command)
{
    try {
        command();
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    UpdateControls();
}

void TFormDxEdit::UpdateControls()
{
    const bool editable = !FViewOnly && !ReadOnly();
    // Save depends only on the modified flag, not read-only: a text edited and then locked can
    // still be saved.
    m_btnSave->setEnabled(!FViewOnly && Modified());
    m_btnUndo->setEnabled(editable && Modified());
    m_btnCut->setEnabled(editable && HasSelection());
    m_btnCopy->setEnabled(HasSelection());
    m_btnPaste->setEnabled(editable);
    m_btnAllowEdit->setEnabled(!FViewOnly);
    m_btnAllowEdit->setChecked(editable);
    m_btnWrap->setChecked(m_memo->Wrap());

    QString caption = FViewOnly || ReadOnly() ? "View" : "Edit";
    if (!FFullName.empty()) caption += " - " + FromFileText(FFullName);
    setWindowTitle(caption);
    // Shortcuts work with the menus closed, so the items follow the same rules at all times.
    UpdateMenus();
}

void TFormDxEdit::UpdateMenus()
{
    const bool editable = !FViewOnly && !ReadOnly();
    m_save->setEnabled(!FViewOnly && Modified());
    m_saveAs->setEnabled(!FViewOnly);
    m_undo->setEnabled(editable && Modified());
    m_cut->setEnabled(editable && HasSelection());
    m_delete->setEnabled(editable && HasSelection());
    m_copy->setEnabled(HasSelection());
    m_paste->setEnabled(editable);
    m_allowEdit->setEnabled(!FViewOnly);
    m_allowEdit->setChecked(editable);
    m_wrap->setChecked(m_memo->Wrap());
}

void TFormDxEdit::ReadFile(const std::string& fullName)
{
    m_memo->clear();
    // WriteFile chooses its encoding from m_latin1, which is handed to the reading here.
    QString text = FromFileText(dx::ReadRegularFile(fullName), &m_latin1);
    // Lines end in LF or CR LF; a last line end adds no empty line.
    text.replace("\r\n", "\n");
    // Example: "a\r\nb\r\n" becomes "a\nb", two lines, which WriteFile writes back as
    // "a\r\nb\r\n"; a lone CR stays in the text.
    if (text.endsWith('\n')) text.chop(1);
    m_memo->setPlainText(text);
    // Cleared here so the loaded text counts as unchanged and Save and Undo start disabled.
    m_memo->document()->setModified(false);
}

void TFormDxEdit::WriteFile(const std::string& fullName)
{
    if (fullName.empty()) throw std::runtime_error("No file name to save the text under");
    QString text;
    // Each line gets CR LF, the last one too; an empty text writes zero bytes.
    for (const QString& line : m_memo->Lines())
        text += line + "\r\n";
    const QByteArray bytes = m_latin1 ? text.toLatin1() : text.toUtf8();
    dx::WriteFileAtomic(fullName, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // Reached only when the write succeeded; a throw leaves the text marked modified.
    m_memo->document()->setModified(false);
}

bool TFormDxEdit::Load(const std::string& fullName)
{
    // A path naming a directory is treated as a file that is not there.
    if (dx::FileExists(fullName) && !dx::DirectoryExists(fullName)) {
        FFullName = fullName;
        try {
            ReadFile(fullName);
        } catch (const std::exception& e) {
            ShowError(e.what());
        }
    } else {
        m_memo->clear();
        m_memo->document()->setModified(false);
        FFullName.clear();
        ShowError("File '" + fullName + "' not found");
        // Otherwise the window opens empty, with no file name.
        if (FCloseWhenNotFound) return false;
    }
    m_memo->setReadOnly(FStartView);
    UpdateControls();
    m_memo->setFocus();
    return true;
}

void TFormDxEdit::OpenFile(const std::string& fullName)
{
    if (!Load(fullName)) return;
    // Modal, and blocks until the window closes; when the window is already open, only the text is
    // replaced.
    if (!isVisible()) exec();
}

void TFormDxEdit::Open(const std::string& fullPath, const std::string& defaultName)
{
    TSmFileDialogOptions o;
    o.Title = "Open File...";
    o.Filter = AllFiles;
    o.InitialDir = fullPath;
    o.FileName = defaultName;
    std::string chosen;
    if (!m_fileDialogs.OpenFile(o, chosen)) return;
    // Remembered so the next Open starts from the file last chosen.
    m_lastDir = dx::ExtractFilePath(chosen);
    m_lastName = dx::ExtractFileName(chosen);
    OpenFile(chosen);
}

void TFormDxEdit::OpenClick()
{
    // Another file replaces the text: unsaved changes are asked about first.
    if (!CloseQuery()) return;
    Open(m_lastDir.empty() ? dx::ExtractFilePath(FFullName) : m_lastDir, m_lastName);
}

void TFormDxEdit::SaveClick()
{
    if (FViewOnly || !Modified()) return;
    // The modified check matters because the Ctrl+S shortcut can fire while the item looks
    // disabled; nothing is written unless the user agrees.
    if (!ConfirmYesNo("Save changes?")) return;
    if (FFullName.empty())
        SaveToNewFile();
    else
        WriteFile(FFullName);
}

bool TFormDxEdit::SaveToNewFile()
{
    TSmFileDialogOptions o;
    o.Title = "Save As...";
    o.Filter = AllFiles;
    o.InitialDir = m_lastDir.empty() ? dx::ExtractFilePath(FFullName) : m_lastDir;
    o.FileName = dx::ExtractFileName(FFullName);
    std::string chosen;
    if (!m_fileDialogs.SaveFile(o, chosen)) return false;
    // Declining the overwrite writes nothing and reports the save as not done.
    if (dx::FileExists(chosen) && !ConfirmYesNo("File '" + chosen + "' already exists. Overwrite?")) return false;
    WriteFile(chosen);
    // The name changes only after a successful write, so a failed save keeps the old one.
    FFullName = chosen;
    return true;
}

void TFormDxEdit::SaveAsClick()
{
    if (!FViewOnly) SaveToNewFile();
}

bool TFormDxEdit::CloseQuery()
{
    if (!Modified()) return true;
    switch (ConfirmYesNoCancel("Save changes to " + FFullName)) {
        case TDxAnswer::Yes:
            try {
                // A text that has no file yet asks for one.
                return FFullName.empty() ? SaveToNewFile() : (WriteFile(FFullName), true);
            } catch (const std::exception& e) {
                ShowError(e.what());
                // A failed save keeps the window open with the text unsaved.
                return false;
            }
        case TDxAnswer::No:
            return true;
        case TDxAnswer::Cancel:
            break;
    }
    return false;
}

void TFormDxEdit::reject()
{
    // Escape and the window's close button also end here, so a refused query keeps the window
    // open.
    if (CloseQuery()) QDialog::reject();
}

// close() goes through the dialog's close handling to reject, and so to CloseQuery.
void TFormDxEdit::CloseClick() { close(); }

void TFormDxEdit::UndoClick()
{
    if (FViewOnly || ReadOnly() || !Modified()) return;
    if (!ConfirmYesNo("Undo all changes?")) return;
    m_memo->clear();
    m_memo->document()->setModified(false);
    // Without a file name the text is just emptied; if the reread throws, the text stays empty and
    // unmodified.
    if (!FFullName.empty()) ReadFile(FFullName);
}

void TFormDxEdit::CutClick()
{
    if (!FViewOnly && !ReadOnly()) m_memo->cut();
}

void TFormDxEdit::CopyClick() { m_memo->copy(); }

void TFormDxEdit::PasteClick()
{
    if (FViewOnly || ReadOnly()) return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // An empty or non-text clipboard becomes an error box through Guarded.
    if (!data || !data->hasText()) throw std::runtime_error("Clipboard contents is not text");
    m_memo->paste();
}

void TFormDxEdit::DeleteClick()
{
    // The cursor is a copy, but it edits the same document; with no selection nothing is removed.
    if (!FViewOnly && !ReadOnly()) m_memo->textCursor().removeSelectedText();
}

void TFormDxEdit::SelectAllClick() { m_memo->selectAll(); }
void TFormDxEdit::TopClick() { m_memo->Top(); }
void TFormDxEdit::BottomClick() { m_memo->Bottom(); }
void TFormDxEdit::WrapClick() { m_memo->SetWrap(!m_memo->Wrap()); }

void TFormDxEdit::AllowEditClick()
{
    // In view-only mode the text stays read-only whatever the item is clicked.
    if (!FViewOnly) m_memo->setReadOnly(!m_memo->isReadOnly());
}
