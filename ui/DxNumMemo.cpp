#include "ui/DxNumMemo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "textio/Dialogs.h"
#include "textio/StrUtils.h"
#include "ui/Hints.h"

namespace {
constexpr int DefaultMaxChars = 10;
constexpr const char* CancelProperty = "dxCancelButton";

// Swallows the mouse click that moved the focus out of a refused field, so the control that
// was clicked (a button, a list) does not act on it.
class TClickSwallower : public QObject {
public:
    TClickSwallower() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return true;
            case QEvent::MouseButtonRelease:
                deleteLater();
                return true;
            default:
                return false;
        }
    }
};
}  // namespace

std::string FloatText(double v) { return Format("%.15g", v); }

TDxNumMemo::TDxNumMemo(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the ten digits that may be typed, and no more.
    setFixedWidth(std::max(75, fontMetrics().horizontalAdvance(QString(DefaultMaxChars, '0')) + 10));
    // Disabled fields show the grey of a button face, whatever the style would do.
    QPalette p = palette();
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Button));
    setPalette(p);
}

void TDxNumMemo::MarkCancelButton(QAbstractButton* button) { button->setProperty(CancelProperty, true); }

bool TDxNumMemo::IsCancelButton(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (!button) return false;
    if (button->property(CancelProperty).toBool()) return true;
    const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget());
    return box && box->buttonRole(const_cast<QAbstractButton*>(button)) == QDialogButtonBox::RejectRole;
}

std::string TDxNumMemo::FirstLine() const
{
    const QString t = text();
    const qsizetype end = t.indexOf(QRegularExpression("[\r\n]"));
    return (end < 0 ? t : t.left(end)).toStdString();
}

void TDxNumMemo::SetFirstLine(const std::string& text) { setText(QString::fromStdString(text)); }

void TDxNumMemo::SetHintText(const QString& hint)
{
    m_hint = hint;
    SetHint(this, hint);
}

void TDxNumMemo::keyPressEvent(QKeyEvent* event)
{
    // Keys without a character and the editing keys (Backspace, clipboard shortcuts) pass.
    const QString typed = event->text();
    const bool editing = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    if (!typed.isEmpty() && !editing) {
        QString stands;
        for (QChar c : typed) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                stands += c;
                continue;
            }
            // The length limit holds for typing only: values the program sets are never cut.
            if (!Accepts(c) || text().size() - selectedText().size() >= m_maxChars) {
                event->accept();
                return;
            }
            stands += Typed(c);
        }
        if (stands != typed) {
            QKeyEvent translated(event->type(), event->key(), event->modifiers(), stands, event->isAutoRepeat(),
                                 static_cast<ushort>(event->count()));
            QLineEdit::keyPressEvent(&translated);
            event->setAccepted(translated.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TDxNumMemo::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit entered();
    TakePrevValue();
}

void TDxNumMemo::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a menu taking the keyboard is no leaving of the field: commands
    // commit the field themselves.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return;
    try {
        ExitCheck(QApplication::focusWidget());
    } catch (const std::exception& e) {
        QPointer<QObject> swallower;
        if (reason == Qt::MouseFocusReason) swallower = new TClickSwallower;
        // Shown once the focus has settled, so no box opens in the middle of a focus change.
        const std::string msg = e.what();
        QTimer::singleShot(0, qApp, [msg, swallower] {
            ShowError(msg);
            // The box took the release, if any.
            delete swallower.data();
        });
    }
}

void TDxNumMemo::ExitCheck(QWidget* next)
{
    if (!FbCheckInput || IsCancelButton(next)) return;
    NormaliseText();
    const std::string message = Check(FirstLine());
    if (!message.empty()) {
        RestorePrevValue();
        if (isVisible()) setFocus();
        throw std::runtime_error(message);
    }
    emit exited();
}

// ---------------------------------------------------------------------------------------

TDxIntMemo::TDxIntMemo(QWidget* parent) : TDxNumMemo(parent) { RenewHint(); }

void TDxIntMemo::RenewHint()
{
    SetHintText(QString::fromStdString(Format("Enter integer value between %d and %d", FiMinimum, FiMaximum)));
}

// A decimal point or comma is let through so that the check refuses "2,5" out loud rather than
// the field taking it silently as 25.
bool TDxIntMemo::Accepts(QChar c) const
{
    return c == '+' || c == '-' || c == '.' || c == ',' || (c >= '0' && c <= '9');
}

void TDxIntMemo::SetiMinimum(int v)
{
    if (v > FiMaximum) throw std::runtime_error(Format("Invalid value: %d\n\riMinumum <= iMaximum [%d]", v, FiMaximum));
    FiMinimum = v;
    RenewHint();
}

void TDxIntMemo::SetiMaximum(int v)
{
    if (v < FiMinimum) throw std::runtime_error(Format("Invalid value: %d\n\riMaximum >= iMinimum [%d]", v, FiMinimum));
    FiMaximum = v;
    RenewHint();
}

void TDxIntMemo::SetiDefault(int v)
{
    if (v < FiMinimum || v > FiMaximum)
        throw std::runtime_error(
            Format("Invalid value: %d\n\riMinimum [%d] <= iDefault >= iMaximum [%d]", v, FiMinimum, FiMaximum));
    FiDefault = v;
}

void TDxIntMemo::Reset(int iDef, int iMin, int iMax)
{
    if (!(iMin <= iDef && iDef <= iMax)) return;
    FiMinimum = iMin;
    FiMaximum = iMax;
    FiDefault = iDef;
    RenewHint();
    SetiValue(iDef);
}

int TDxIntMemo::iValue()
{
    int v = 0;
    if (TryStrToInt(FirstLine(), v)) return v;
    SetiValue(FiDefault);
    return FiDefault;
}

void TDxIntMemo::SetiValue(int v) { SetFirstLine(std::to_string(v)); }

std::string TDxIntMemo::Check(const std::string& text) const
{
    int v = 0;
    if (!TryStrToInt(text, v))
        return Format("Invalid value: %s\r\nAllowed range: %d - %d", text.c_str(), FiMinimum, FiMaximum);
    if (v < FiMinimum || v > FiMaximum)
        return Format("Value out of range:%s\r\nAllowed range: %d - %d", text.c_str(), FiMinimum, FiMaximum);
    return {};
}

// ---------------------------------------------------------------------------------------

TDxFloatMemo::TDxFloatMemo(QWidget* parent) : TDxNumMemo(parent) { RenewHint(); }

void TDxFloatMemo::RenewHint()
{
    SetHintText(QString::fromStdString(Format("Enter float value between %.2f and %.2f", FfMinimum, FfMaximum)));
}

// "," is taken for the decimal point, as users of a decimal-comma locale type it.
bool TDxFloatMemo::Accepts(QChar c) const
{
    return c == '+' || c == '-' || c == '.' || c == ',' || c == 'E' || c == 'e' || (c >= '0' && c <= '9');
}

// A pasted "2,5" is 2.5 too; a text with more than one separator stays and is refused.
void TDxFloatMemo::NormaliseText()
{
    const QString t = text();
    if (t.count(',') == 1 && !t.contains('.')) setText(QString(t).replace(',', '.'));
}

void TDxFloatMemo::SetfMinimum(double v)
{
    if (v > FfMaximum)
        throw std::runtime_error(Format("Invalid value: %.2f\n\rfMinumum <= fMaximum [%.2f]", v, FfMaximum));
    FfMinimum = v;
    RenewHint();
}

void TDxFloatMemo::SetfMaximum(double v)
{
    if (v < FfMinimum)
        throw std::runtime_error(Format("Invalid value: %.2f\n\rfMaximum >= fMinimum [%.2f]", v, FfMinimum));
    FfMaximum = v;
    RenewHint();
}

void TDxFloatMemo::SetfDefault(double v)
{
    if (v < FfMinimum || v > FfMaximum)
        throw std::runtime_error(
            Format("Invalid value: %.2f\n\rfMinimum [%.2f] <= fDefault >= fMaximum [%.2f]", v, FfMinimum, FfMaximum));
    FfDefault = v;
}

void TDxFloatMemo::Reset(double fDef, double fMin, double fMax)
{
    if (!(fMin <= fDef && fDef <= fMax)) return;
    FfMinimum = fMin;
    FfMaximum = fMax;
    FfDefault = fDef;
    RenewHint();
    SetMaxChars(DefaultMaxChars);
    SetfValue(fDef);
}

double TDxFloatMemo::fValue()
{
    NormaliseText();
    double v = 0;
    if (TryStrToFloat(FirstLine(), v)) return v;
    SetfValue(FfDefault);
    return FfDefault;
}

void TDxFloatMemo::SetfValue(double v) { SetFirstLine(FloatText(v)); }

std::string TDxFloatMemo::Check(const std::string& text) const
{
    double v = 0;
    if (!TryStrToFloat(text, v))
        return Format("Invalid value: %s\r\nAllowed range: %.2f - %.2f", text.c_str(), FfMinimum, FfMaximum);
    if (v < FfMinimum || v > FfMaximum)
        return Format("Value out of range:%s\r\nAllowed range: %.2f - %.2f", text.c_str(), FfMinimum, FfMaximum);
    return {};
}
