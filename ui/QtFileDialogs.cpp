/*
 * Runs Qt file dialogs for opening and saving: both public methods pass the stored parent widget
 * and the caller's options to one helper that differs only in accept mode. The options supply the
 * title, start folder, filter and proposed name, and fileName changes only when the user accepts.
 */
#include "ui/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>

#include "ui/QtDialogs.h"

namespace {
// "Input Files (*.smx)|*.smx" becomes Qt's "Input Files (*.smx)".
QString QtFilter(const std::string& filter)
{
    const auto bar = filter.find('|');
    return FromFileText(bar == std::string::npos ? filter : filter.substr(0, bar));
}

bool Ask(QWidget* parent, const TSmFileDialogOptions& o, std::string& fileName, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, FromFileText(o.Title), QDir(FromFileText(o.InitialDir)).absolutePath(),
                       QtFilter(o.Filter));
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists, while saving accepts any name; a name typed without
    // a suffix gets ".smx".
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!o.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!o.FileName.empty()) dialog.selectFile(FromFileText(o.FileName));
    dialog.setDefaultSuffix("smx");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    fileName = dialog.selectedFiles().front().toStdString();
    return true;
}
}  // namespace

bool TQtFileDialogs::OpenFile(const TSmFileDialogOptions& options, std::string& fileName)
{
    return Ask(m_parent, options, fileName, QFileDialog::AcceptOpen);
}

bool TQtFileDialogs::SaveFile(const TSmFileDialogOptions& options, std::string& fileName)
{
    return Ask(m_parent, options, fileName, QFileDialog::AcceptSave);
}
