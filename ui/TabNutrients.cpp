/*
 * Shows a grid of six number fields for the basic soil supply and apparent recovery of N, P and K,
 * and copies them to and from a TSmNutrients object. Load gives each field its value with the
 * bounds the model reports, then rewrites the supply heading to the widest span of those bounds.
 * Store writes each field's current value back through the model's setters.
 */
#include "ui/TabNutrients.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/SmNutrients.h"
#include "ui/DxNumMemo.h"
#include "ui/FormLayouts.h"

TTabNutrients::TTabNutrients(QWidget* parent) : QWidget(parent)
{
    mmNBase = NewFloatMemo("mmNBase");
    mmPBase = NewFloatMemo("mmPBase");
    mmKBase = NewFloatMemo("mmKBase");
    mmNRec = NewFloatMemo("mmNRec");
    mmPRec = NewFloatMemo("mmPRec");
    mmKRec = NewFloatMemo("mmKRec");

    auto* panel = new QGroupBox;
    auto* grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(24);
    // The heading is kept in a member because Load replaces its text with the range.
    auto* base = lblBaseSupply = new QLabel("&Basic soil supply (kg/ha)");
    base->setObjectName("lblBaseSupply");
    auto* recovery = new QLabel("&Apparent recovery fraction (0-1)");
    // Each column heading's mnemonic jumps to the nitrogen field of its column, which is the first
    // row.
    base->setBuddy(mmNBase);
    recovery->setBuddy(mmNRec);
    grid->addWidget(base, 0, 1, Qt::AlignHCenter);
    grid->addWidget(recovery, 0, 2, Qt::AlignHCenter);
    // Row captions go in column 0, supply fields in column 1 and recovery fields in column 2, one
    // grid row per nutrient starting at row 1, below the headings.
    const char* rows[] = {"N&itrogen (N):", "Phosphorus (&P):", "Potassium (&K):"};
    TDxFloatMemo* baseFields[] = {mmNBase, mmPBase, mmKBase};
    TDxFloatMemo* recFields[] = {mmNRec, mmPRec, mmKRec};
    for (int r = 0; r < 3; ++r) {
        auto* label = new QLabel(rows[r]);
        label->setBuddy(baseFields[r]);
        grid->addWidget(label, r + 1, 0, Qt::AlignRight);
        grid->addWidget(baseFields[r], r + 1, 1, Qt::AlignHCenter);
        grid->addWidget(recFields[r], r + 1, 2, Qt::AlignHCenter);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addStretch();
}

void TTabNutrients::Load(const TSmNutrients& n)
{
    mmNBase->Reset(n.NBase(), n.NBaseMin(), n.NBaseMax());
    mmPBase->Reset(n.PBase(), n.PBaseMin(), n.PBaseMax());
    mmKBase->Reset(n.KBase(), n.KBaseMin(), n.KBaseMax());
    mmNRec->Reset(n.Nrec(), n.NRecMin(), n.NRecMax());
    mmPRec->Reset(n.Prec(), n.PRecMin(), n.PRecMax());
    mmKRec->Reset(n.Krec(), n.KRecMin(), n.KRecMax());
    // The heading states the range the fields take (the variable table's), not a fixed one.
    const double low = std::min({n.NBaseMin(), n.PBaseMin(), n.KBaseMin()});
    const double high = std::max({n.NBaseMax(), n.PBaseMax(), n.KBaseMax()});
    // The new text keeps the "&B" mnemonic, so the buddy set in the constructor still works.
    lblBaseSupply->setText(QString("&Basic soil supply (%1-%2 kg/ha)").arg(low).arg(high));
}

void TTabNutrients::Store(TSmNutrients& n)
{
    n.SetNBase(mmNBase->fValue());
    n.SetPBase(mmPBase->fValue());
    n.SetKBase(mmKBase->fValue());
    n.SetNrec(mmNRec->fValue());
    n.SetPrec(mmPRec->fValue());
    n.SetKrec(mmKRec->fValue());
}
