/*
 * Picks variables for the reruns in two lists. A radio group picks one of four groups, and
 * rgSelectGroupClick fills SrcList with that group's table entries, sorted by name. Each list
 * entry stores its table index under VarRole, so the include and remove actions move only indices,
 * and Chosen rebuilds name and record from the table. The first show selects group 0; later shows
 * keep both lists as they are.
 */
#include "ui/FormSelect.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "reruns/VariableTable.h"
#include "ui/QtDialogs.h"
#include "ui/RadioGroup.h"

namespace {
// Each entry carries the index of its record in the variable table.
constexpr int VarRole = Qt::UserRole;
// Indexed by the radio group's item index in the order Crop, Soil, Timer, Site; a variable belongs
// to a group when its FileType equals the code.
const char* const GroupCodes[] = {"CF", "SF", "TD", "SD"};

const TRerunVar* VarOf(const QListWidgetItem* item)
{
    if (!item) return nullptr;
    const int i = item->data(VarRole).toInt();
    // A null item or an index outside the table gives null, so the meaning is left blank.
    return i >= 0 && i < VariableTable.Count() ? &VariableTable.Var(i) : nullptr;
}
}  // namespace

TFormSelect::TFormSelect(QWidget* aOwner, const QString& aCaption) : QDialog(aOwner)
{
    setObjectName("FormSelect");
    setWindowTitle("Select variables " + aCaption);
    rgSelectGroup = new TRadioGroup("rgSelectGroup", " Select group ", {"&Crop", "&Soil", "&Timer", "S&ite"}, 4);
    SrcList = new QListWidget;
    SrcList->setObjectName("SrcList");
    auto* srcLabel = new QLabel("&Variables:");
    srcLabel->setBuddy(SrcList);
    IncludeBtn = new QPushButton(">");
    IncludeBtn->setObjectName("IncludeBtn");
    IncludeBtn->setFixedWidth(32);
    DstList = new QListWidget;
    DstList->setObjectName("DstList");
    DstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DstLabel = new QLabel("Use in " + aCaption);
    DstLabel->setObjectName("DstLabel");
    btnRemove = new QPushButton("&Remove");
    btnRemove->setObjectName("btnRemove");
    lblMeaning = new QLabel("Meaning:");
    lblMeaning->setObjectName("lblMeaning");
    lblMeaning->setWordWrap(true);
    lblMeaning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMeaning->setMinimumHeight(lblMeaning->fontMetrics().height() * 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lists = new QGridLayout;
    lists->addWidget(srcLabel, 0, 0);
    lists->addWidget(DstLabel, 0, 2);
    lists->addWidget(SrcList, 1, 0);
    lists->addWidget(IncludeBtn, 1, 1, Qt::AlignVCenter);
    lists->addWidget(DstList, 1, 2);
    lists->addWidget(btnRemove, 2, 2, Qt::AlignLeft);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgSelectGroup);
    layout->addLayout(lists, 1);
    layout->addWidget(new QLabel("Meaning:"));
    layout->addWidget(lblMeaning);
    layout->addWidget(buttons);
    resize(467, 314);

    connect(rgSelectGroup, &TRadioGroup::clicked, this, [this] { rgSelectGroupClick(); });
    connect(SrcList, &QListWidget::currentRowChanged, this, [this] { UpdateMeaning(); });
    connect(IncludeBtn, &QPushButton::clicked, this, [this] { IncludeBtnClick(); });
    // A double-click on a source entry includes it, and one on a chosen entry removes it.
    connect(SrcList, &QListWidget::itemDoubleClicked, this, [this] { IncludeBtnClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(DstList, &QListWidget::itemDoubleClicked, this, [this] { btnRemoveClick(); });
}

void TFormSelect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show resets to group 0; reopening keeps the group, the lists and the chosen
    // entries.
    if (m_activated) return;
    m_activated = true;
    rgSelectGroup->SetItemIndex(0);
    rgSelectGroupClick();
    SetButtons();
}

void TFormSelect::rgSelectGroupClick()
{
    const int group = rgSelectGroup->ItemIndex();
    SrcList->clear();
    // With no group selected (index -1) the source list stays empty.
    if (group >= 0 && group < 4) {
        std::vector<int> members;
        for (int i = 0; i < VariableTable.Count(); ++i)
            if (VariableTable.Var(i).FileType() == GroupCodes[group]) members.push_back(i);
        // The list is sorted by name; equal names keep the table's order.
        std::stable_sort(members.begin(), members.end(), [](int a, int b) {
            // Sorting compares the displayed names, ignoring case.
            return QString::compare(FromFileText(VariableTable.Key(a)), FromFileText(VariableTable.Key(b)),
                                    Qt::CaseInsensitive) < 0;
        });
        for (int i : members) {
            auto* item = new QListWidgetItem(FromFileText(VariableTable.Key(i)), SrcList);
            item->setData(VarRole, i);
        }
    }
    // The first row is made current so its meaning shows; an empty list leaves no current item and
    // UpdateMeaning clears the text.
    if (SrcList->count() > 0) SrcList->setCurrentRow(0);
    UpdateMeaning();
    SrcList->setFocus();
    SetButtons();
}

void TFormSelect::UpdateMeaning()
{
    const TRerunVar* var = VarOf(SrcList->currentItem());
    lblMeaning->setText(var ? FromFileText(var->Meaning()) : QString());
}

void TFormSelect::IncludeBtnClick()
{
    const QListWidgetItem* item = SrcList->currentItem();
    // The current entry must also be selected; a variable already in DstList is added again.
    if (item && item->isSelected()) {
        auto* copy = new QListWidgetItem(item->text(), DstList);
        copy->setData(VarRole, item->data(VarRole));
    }
    SetButtons();
}

void TFormSelect::btnRemoveClick()
{
    QListWidgetItem* item = DstList->currentItem();
    // takeItem hands the item back and delete frees it; only the current item goes, whatever else
    // is selected.
    if (item && item->isSelected()) delete DstList->takeItem(DstList->row(item));
    SetButtons();
}

void TFormSelect::SetButtons()
{
    // The buttons follow the lists' counts, not their selections.
    IncludeBtn->setEnabled(SrcList->count() > 0);
    btnRemove->setEnabled(DstList->count() > 0);
}

TRerunVarList TFormSelect::Chosen() const
{
    TRerunVarList chosen;
    for (int i = 0; i < DstList->count(); ++i) {
        const int v = DstList->item(i)->data(VarRole).toInt();
        // Entries whose index is outside the table are skipped.
        if (v >= 0 && v < VariableTable.Count()) chosen.push_back({VariableTable.Key(v), VariableTable.Var(v)});
    }
    return chosen;
}
