/*
 * Builds the rerun editor: the variable's name and meaning above a fixed grid of fifteen rows,
 * each holding one x,y pair. SetValue remembers the variable's current value and fills the grid
 * through LoadGrid, which splits the comma-separated value into pairs. OK runs StoreGrid, which
 * checks and reformats every filled cell, joins the complete rows back into one comma-separated
 * value and writes it to the variable before the variable judges the set. Cancel writes the
 * remembered value back.
 */
#include "ui/FormEditRerun.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "reruns/RerunVar.h"
#include "textio/Dialogs.h"
#include "textio/DxLine.h"
#include "textio/StrUtils.h"
#include "ui/QtDialogs.h"
#include "ui/RerunGrid.h"

TFormEditRerun::TFormEditRerun(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName("FormEditRerun");
    setWindowTitle("Edit Rerun variable");
    lblName = new QLabel;
    lblName->setObjectName("lblName");
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    lblMeaning = new QLabel;
    lblMeaning->setObjectName("lblMeaning");
    lblMeaning->setWordWrap(true);
    lblMeaning->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    SGValues = new QTableWidget(Rows, 2);
    SGValues->setObjectName("SGValues");
    SGValues->setItemDelegate(new TLiveCommitDelegate(SGValues));
    SGValues->horizontalHeader()->hide();
    SGValues->verticalHeader()->hide();
    SGValues->horizontalHeader()->setMinimumSectionSize(1);
    SGValues->verticalHeader()->setMinimumSectionSize(1);
    SGValues->horizontalHeader()->setDefaultSectionSize(80);
    SGValues->verticalHeader()->setDefaultSectionSize(18);
    // Editing starts as soon as a cell becomes current or a key is typed, so values can be entered
    // without double-clicking.
    SGValues->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                              QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
    SGValues->setSelectionMode(QAbstractItemView::SingleSelection);
    SGValues->setTabKeyNavigation(true);
    SGValues->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Exactly two columns and fifteen rows: no scrolling.
    SGValues->setFixedSize(2 * 80 + 2 * SGValues->frameWidth(), Rows * 18 + 2 * SGValues->frameWidth());
    // Every cell gets an item up front because SetCellText uses the item without checking it.
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < 2; ++c)
            SGValues->setItem(r, c, new QTableWidgetItem);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName("Buttons");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &TFormEditRerun::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormEditRerun::reject);

    auto* grid = new QHBoxLayout;
    grid->addStretch();
    grid->addWidget(SGValues);
    grid->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(lblMeaning, 1);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    resize(281, 437);
}

QString TFormEditRerun::CellText(int row, int col) const
{
    const QTableWidgetItem* item = SGValues->item(row, col);
    return item ? item->text() : QString();
}

void TFormEditRerun::SetCellText(int row, int col, const QString& text) { SGValues->item(row, col)->setText(text); }

void TFormEditRerun::SetValue(TRerunVar* aRerunVar)
{
    SetRerunVar(aRerunVar);
    // Kept so that reject can restore it. A null variable leaves an empty value and an empty grid.
    m_original = aRerunVar ? aRerunVar->Value() : std::string();
    lblName->setText(aRerunVar ? FromFileText(aRerunVar->Description()) : QString());
    lblMeaning->setText(aRerunVar ? FromFileText(aRerunVar->Meaning()) : QString());
    LoadGrid();
}

void TFormEditRerun::LoadGrid()
{
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < 2; ++c)
            SetCellText(r, c, {});
    if (!m_var) return;
    TDxLine words;
    words.SetWordSep(",");
    words.SetStr(m_var->Value());
    const int n = words.NoOfWords();
    // Fewer than two words cannot make one pair, so the grid stays empty.
    if (n < 2) return;
    // Words are numbered from 1, so pair i is words 2i-1 and 2i. For example, "0,1,5,2,7" has 5
    // words and fills 5/2 = 2 rows, (0,1) and (5,2), and the odd last word is dropped. Pairs past
    // the fifteenth row are also dropped.
    for (int i = 1; i <= n / 2 && i <= Rows; ++i) {
        SetCellText(i - 1, 0, FromFileText(std::string(words.WordView(static_cast<uint8_t>(2 * i - 1)))));
        SetCellText(i - 1, 1, FromFileText(std::string(words.WordView(static_cast<uint8_t>(2 * i)))));
    }
}

bool TFormEditRerun::CheckFormatInvoer()
{
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < 2; ++c) {
            const std::string text = CellText(r, c).toStdString();
            // Empty cells pass the check; StoreGrid later leaves out any row that has one.
            if (text.empty()) continue;
            if (!IsFloat(text)) {
                ShowError("Invalid input");
                SGValues->setCurrentCell(r, c);
                SGValues->setFocus();
                return false;
            }
            // A valid cell is rewritten in place, so "2.5" becomes "2.50000". Cells checked before
            // a failing cell keep their rewritten text.
            SetCellText(r, c, QString::fromStdString(FormatFixed(StrToFloatOrZero(text), 5)));
        }
    return true;
}

bool TFormEditRerun::StoreGrid()
{
    if (!CheckFormatInvoer()) return false;
    std::string value;
    for (int r = 0; r < Rows; ++r) {
        const QString x = CellText(r, 0), y = CellText(r, 1);
        // A row with only one number is left out without an error. An empty row in the middle is
        // simply skipped, so later rows move up in the value.
        if (x.isEmpty() || y.isEmpty()) continue;
        value += "," + x.toStdString() + "," + y.toStdString();
    }
    // Each pair brought its own leading comma: ",1.00000,2.00000" becomes "1.00000,2.00000". An
    // empty grid stores an empty value.
    if (!value.empty()) value.erase(0, 1);
    if (m_var) m_var->SetValue(value);
    return true;
}

void TFormEditRerun::accept()
{
    if (!StoreGrid()) return;
    // The set is judged after it has been stored. A refused set stays in the variable until reject
    // restores the original.
    if (m_var && !m_var->ValidSet()) {
        ShowError("Invalid input");
        return;
    }
    QDialog::accept();
}

void TFormEditRerun::reject()
{
    if (m_var) m_var->SetValue(m_original);
    QDialog::reject();
}
