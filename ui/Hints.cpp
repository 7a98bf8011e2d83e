/*
 * Splits "short|long" hints for tooltips and status tips and keeps the whole hint as a widget
 * property; FixedPitchFont chooses the fixed-pitch font.
 */
#include "ui/Hints.h"

#include <QFontDatabase>
#include <QVariant>
#include <QWidget>

QString ShortHint(const QString& hint)
{
    // Only the first bar splits, so "a|b|c" gives "a" as short and "b|c" as long.
    const qsizetype bar = hint.indexOf('|');
    return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf('|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void SetHint(QWidget* widget, const QString& hint)
{
    widget->setProperty("hint", hint);
    widget->setToolTip(ShortHint(hint));
    widget->setStatusTip(LongHint(hint));
}

QString HintOf(const QWidget* widget) { return widget->property("hint").toString(); }

QFont FixedPitchFont()
{
    static const bool haveCourier = QFontDatabase::families().contains("Courier New", Qt::CaseInsensitive);
    if (haveCourier) return QFont("Courier New");
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}
