#pragma once
// A radio group: a group box of radio buttons with one item index (-1 for none).
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // The buttons are named after the group with "_0", "_1", ... appended.
    TRadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns = 1,
                QWidget* parent = nullptr);
    int ItemIndex() const;
    // An index that names no item clears the choice.
    void SetItemIndex(int index);
    int Count() const;

signals:
    // The user clicked an item.
    void clicked(int index);

private:
    QButtonGroup* m_buttons;
};
