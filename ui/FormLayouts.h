#pragma once
// Small helpers that build the tabs' forms the same way everywhere.
#include <QString>

class QFormLayout;
class QLabel;
class QWidget;
class TDxFloatMemo;
class TDxIntMemo;

// A named validated field.
TDxIntMemo* NewIntMemo(const QString& name);
TDxFloatMemo* NewFloatMemo(const QString& name);
// A row of a form: a label whose accelerator moves the focus to the field. Returns the label.
QLabel* AddFieldRow(QFormLayout* form, const QString& caption, QWidget* field);
// A form layout with right-aligned labels, fields that keep their own width.
QFormLayout* NewForm(QWidget* parent = nullptr);
