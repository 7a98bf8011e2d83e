#include "ui/QtDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QStringConverter>

namespace {
const char* const Title = "SEMORA Control Vivura";
}  // namespace

int TitleBarWidth(const QString& title)
{
    // The title in a bold title-bar font, and room for the window's icon and its three buttons.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    constexpr int Decoration = 4 * 32 + 24;
    return QFontMetrics(font).horizontalAdvance(title) + Decoration;
}

void KeepTitleWhole(QMessageBox& box)
{
    // A short message makes a box narrower than its title: a spacer row holds it wide.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

namespace {

QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const std::string& msg, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton def)
{
    QMessageBox box(icon, Title, FromFileText(msg), buttons, QApplication::activeWindow());
    box.setDefaultButton(def);
    KeepTitleWhole(box);
    // A busy cursor must not hide that the program waits for an answer.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto result = static_cast<QMessageBox::StandardButton>(box.exec());
    QApplication::restoreOverrideCursor();
    return result;
}
}  // namespace

QString FromFileText(const std::string& text, bool* latin1)
{
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (latin1) *latin1 = decoder.hasError();
    if (decoder.hasError()) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    return s;
}

bool TQtDialogs::ConfirmYesNo(const std::string& msg)
{
    return Ask(QMessageBox::Question, msg, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

bool TQtDialogs::ConfirmOkCancel(const std::string& msg)
{
    return Ask(QMessageBox::Question, msg, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

TDxAnswer TQtDialogs::ConfirmYesNoCancel(const std::string& msg)
{
    switch (
        Ask(QMessageBox::Question, msg, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return TDxAnswer::Yes;
        case QMessageBox::No:
            return TDxAnswer::No;
        default:
            return TDxAnswer::Cancel;
    }
}

void TQtDialogs::ShowInfo(const std::string& msg)
{
    Ask(QMessageBox::Information, msg, QMessageBox::Ok, QMessageBox::Ok);
}
void TQtDialogs::ShowError(const std::string& msg)
{
    Ask(QMessageBox::Critical, msg, QMessageBox::Ok, QMessageBox::Ok);
}

void TQtDialogs::SetBusyCursor()
{
    if (m_busy++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TQtDialogs::SetNormalCursor()
{
    // One call restores the normal cursor however deep the busy calls were nested.
    while (m_busy > 0) {
        --m_busy;
        QApplication::restoreOverrideCursor();
    }
}
