/*
 * Builds the tabs' forms the same way everywhere: named number fields, rows whose label is the
 * field's buddy, and a form layout with right-aligned labels, fields that stay at their size hint
 * and rows that never wrap.
 */
#include "ui/FormLayouts.h"

#include <QFormLayout>
#include <QLabel>

#include "ui/DxNumMemo.h"

TDxIntMemo* NewIntMemo(const QString& name)
{
    auto* memo = new TDxIntMemo;
    memo->setObjectName(name);
    return memo;
}

TDxFloatMemo* NewFloatMemo(const QString& name)
{
    auto* memo = new TDxFloatMemo;
    memo->setObjectName(name);
    return memo;
}

QLabel* AddFieldRow(QFormLayout* form, const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    form->addRow(label, field);
    return label;
}

QFormLayout* NewForm(QWidget* parent)
{
    auto* form = new QFormLayout(parent);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}
