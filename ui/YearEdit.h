#pragma once
// The read-only year fields that show a station's first and last year on an aqua ground.
#include <QLineEdit>

class TYearEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TYearEdit(const QString& name, QWidget* parent = nullptr);
};
