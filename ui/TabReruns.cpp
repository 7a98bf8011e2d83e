#include "ui/TabReruns.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollBar>

#include "reruns/SmRerun.h"
#include "ui/Hints.h"
#include "ui/RerunGrid.h"

TTabReruns::TTabReruns(QWidget* parent) : QWidget(parent)
{
    CbUseReRuns = new QCheckBox("&Use reruns");
    CbUseReRuns->setObjectName("CbUseReRuns");
    GridReRun = new TRerunGrid;
    GridReRun->setObjectName("GridReRun");
    // The hint shows on the cells as well as on the grid's frame.
    GridReRun->viewport()->setObjectName("GridReRunCells");
    btnAddRerun = new QPushButton("&Add rerun");
    btnAddRerun->setObjectName("btnAddRerun");
    btnRemoveRerun = new QPushButton("Re&move rerun");
    btnRemoveRerun->setObjectName("btnRemoveRerun");
    btnSelectVar = new QPushButton("Select &variables...");
    btnSelectVar->setObjectName("btnSelectVar");
    btnRemoveVar = new QPushButton("R&emove variable");
    btnRemoveVar->setObjectName("btnRemoveVar");
    // Both pairs of buttons the same width, so the columns line up.
    for (QPushButton* b : {btnAddRerun, btnRemoveRerun, btnSelectVar, btnRemoveVar})
        b->setMinimumWidth(130);

    auto* layout = new QGridLayout(this);
    layout->addWidget(CbUseReRuns, 0, 0, 1, 3);
    layout->addWidget(GridReRun, 1, 0, 1, 3);
    layout->addWidget(btnAddRerun, 2, 0);
    layout->addWidget(btnRemoveRerun, 3, 0);
    layout->addWidget(btnSelectVar, 2, 2);
    layout->addWidget(btnRemoveVar, 3, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
}

void TTabReruns::Load(const TSmRerun& rerun)
{
    CbUseReRuns->setChecked(rerun.UseReRuns());
    const int row = GridReRun->Row(), col = GridReRun->Col();
    const int top = GridReRun->verticalScrollBar()->value();
    const int left = GridReRun->horizontalScrollBar()->value();
    GridReRun->Model()->Load(rerun);
    // Only where the grid can take it: not while another tab is shown. Before the current
    // cell is set, so that its editor keeps the focus.
    if (GridReRun->isVisible()) GridReRun->setFocus();
    // A grid always has a current cell, the first one when the old one is gone.
    const bool keep = row >= 1 && row <= GridReRun->Model()->rowCount() && col < GridReRun->Model()->columnCount();
    GridReRun->SetCell(keep ? row : 1, keep ? col : 0);
    GridReRun->verticalScrollBar()->setValue(top);
    GridReRun->horizontalScrollBar()->setValue(left);
}

void TTabReruns::Store(TSmRerun& rerun) const
{
    rerun.SetUseReRuns(CbUseReRuns->isChecked());
    GridReRun->Model()->Store(rerun);
}

void TTabReruns::SelectCell(TSmRerun& rerun, int column)
{
    rerun.SetSelectedType(rerun.GetVarType(column));
    const bool table = !rerun.SelectedType().empty() && rerun.SelectedType().front() == 'S';
    const QString hint = table ? RightButtonHint : "";
    SetHint(GridReRun, hint);
    SetHint(GridReRun->viewport(), hint);
}
