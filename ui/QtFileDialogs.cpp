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

// The extension a typed name gets: "smx" for "*.smx", none for "*.*" or several patterns.
QString DefaultSuffix(const std::string& filter)
{
    const auto bar = filter.find('|');
    const std::string pattern = bar == std::string::npos ? "" : filter.substr(bar + 1);
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
    const std::string ext = pattern.substr(2);
    if (ext.find_first_of("*?;|") != std::string::npos) return {};
    return FromFileText(ext);
}

bool Ask(QWidget* parent, const TSmFileDialogOptions& o, std::string& fileName, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, FromFileText(o.Title), QDir(FromFileText(o.InitialDir)).absolutePath(),
                       QtFilter(o.Filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!o.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!o.FileName.empty()) dialog.selectFile(FromFileText(o.FileName));
    dialog.setDefaultSuffix(DefaultSuffix(o.Filter));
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
