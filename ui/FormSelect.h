#pragma once
// The choice of the variables that the reruns are to vary, group by group from the variable
// table. The dialog changes nothing itself: the caller takes Chosen() after OK.
#include <QDialog>

#include "reruns/RerunVar.h"

class QLabel;
class QListWidget;
class QPushButton;
class TRadioGroup;

class TFormSelect : public QDialog {
    Q_OBJECT
public:
    // Caption "Select variables " + aCaption; the chosen list is labelled "Use in " + aCaption.
    TFormSelect(QWidget* aOwner, const QString& aCaption);

    // The entries of DstList in list order: the name with a copy of its table record.
    TRerunVarList Chosen() const;

    void rgSelectGroupClick();
    void UpdateMeaning();
    void IncludeBtnClick();
    void btnRemoveClick();
    void SetButtons();

    TRadioGroup* rgSelectGroup;
    QListWidget* SrcList;
    QListWidget* DstList;
    QLabel* DstLabel;
    QLabel* lblMeaning;
    QPushButton* IncludeBtn;
    QPushButton* btnRemove;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_activated = false;
};
