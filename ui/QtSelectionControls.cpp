#include "ui/QtSelectionControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "ui/Hints.h"
#include "ui/QtDialogs.h"

namespace {
// The role that keeps an item's text as the file's bytes: the catalogue compares descriptions
// exactly as read, whatever their encoding.
constexpr int BytesRole = Qt::UserRole + 1;
}  // namespace

// Filling and selecting from the program is no click of the user's.
void TQtListControl::Clear()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
}

void TQtListControl::Add(const std::string& item)
{
    auto* entry = new QListWidgetItem(FromFileText(item));
    entry->setData(BytesRole, QByteArray(item.data(), static_cast<qsizetype>(item.size())));
    const QSignalBlocker block(m_list);
    m_list->addItem(entry);
}

int TQtListControl::Count() const { return m_list->count(); }

std::string TQtListControl::Item(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    if (!item) return {};
    const QVariant bytes = item->data(BytesRole);
    return bytes.isValid() ? bytes.toByteArray().toStdString() : item->text().toStdString();
}

int TQtListControl::ItemIndex() const { return m_list->currentRow(); }

void TQtListControl::SetItemIndex(int index)
{
    const QSignalBlocker block(m_list);
    m_list->setCurrentRow(index);
    if (QListWidgetItem* item = m_list->item(index)) m_list->scrollToItem(item);
}

void TQtListControl::SetHint(const std::string& hint) { ::SetHint(m_list, FromFileText(hint)); }

std::string TQtTextControl::Text() const { return m_edit->text().toStdString(); }
void TQtTextControl::SetText(const std::string& text) { m_edit->setText(FromFileText(text)); }

void TQtLabelControl::SetCaption(const std::string& caption)
{
    m_label->setText(FromFileText(caption).replace("\r\n", "\n"));
}
