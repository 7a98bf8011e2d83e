#pragma once
// The read-only year fields that show a station's first and last year on an aqua ground.
#include <QLineEdit>

class QHBoxLayout;

class TYearEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TYearEdit(const QString& name, QWidget* parent = nullptr);
};

// The first and the last year side by side, separated by " _ ".
QHBoxLayout* NewYearsRow(TYearEdit* first, TYearEdit* last);
