/*
 * Builds a read-only, disabled line edit sized for four digits, with a cyan base and readable
 * text, plus a helper that lays two such edits out side by side.
 */
#include "ui/YearEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

TYearEdit::TYearEdit(const QString& name, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    setReadOnly(true);
    setEnabled(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Four digit widths plus 16 pixels of room for the frame and margins.
    setFixedWidth(fontMetrics().horizontalAdvance("0000") + 16);
    QPalette p = palette();
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(Qt::cyan));
    // The years must stay readable although the field is disabled.
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    setPalette(p);
}

QHBoxLayout* NewYearsRow(TYearEdit* first, TYearEdit* last)
{
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(new QLabel(" _ "));
    row->addWidget(last);
    // The stretch keeps both fields packed at the left.
    row->addStretch();
    return row;
}
