#pragma once
// Hints in two parts, "short|long": the tooltip shows the short part, the status bar the long
// part (the whole hint when it has no "|").
#include <QFont>
#include <QString>

class QWidget;

QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);

// Sets the widget's tooltip and status tip from the hint and keeps the whole hint as its
// "hint" property.
void SetHint(QWidget* widget, const QString& hint);
QString HintOf(const QWidget* widget);

// "Courier New" where it is installed, else the desktop's fixed-pitch font.
QFont FixedPitchFont();
