#pragma once
// The Reruns tab: the use check box, the grid of reruns and variables and its four buttons.
#include <QWidget>

class QCheckBox;
class QPushButton;
class TRerunGrid;
class TSmRerun;

class TTabReruns : public QWidget {
    Q_OBJECT
public:
    explicit TTabReruns(QWidget* parent = nullptr);

    // The rerun step of LoadControls: the check box, the grid's names and values, the focus.
    // The current cell and the scroll position stay where they were when they still exist.
    void Load(const TSmRerun& rerun);
    // The rerun step of StoreControls: the check box, then every cell into its variable.
    void Store(TSmRerun& rerun) const;
    // Grid cell selection: a table column is changed only through the rerun editor.
    void SelectCell(TSmRerun& rerun, int column);

    QCheckBox* CbUseReRuns;
    TRerunGrid* GridReRun;
    QPushButton* btnAddRerun;
    QPushButton* btnRemoveRerun;
    QPushButton* btnSelectVar;
    QPushButton* btnRemoveVar;
};

inline constexpr const char* RightButtonHint = "Use right mousebutton to change values.";
