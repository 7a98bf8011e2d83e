/*
 * Builds and runs the graph view's two check lists, one of run names and one of weather labels.
 * SetTables gathers the distinct names from every table of the given files, refills both lists
 * keeping earlier check marks, makes the default choice only when both lists were empty, then
 * reapplies the filters. m_filling is set across the refill so the item changes it causes neither
 * update the count nor emit selectionChanged. Each item keeps its raw name in Qt::UserRole; checks
 * are looked up by that name, while filters match the shown text. ChosenTables counts the tables
 * whose run and year are both checked.
 */
#include "results/GraphSelection.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

#include "results/ResultText.h"
#include "textio/StrUtils.h"

namespace {

// The raw name Fill stored, which every check lookup compares against rather than the shown text.
std::string Bytes(const QListWidgetItem* item) { return item->data(Qt::UserRole).toByteArray().toStdString(); }

// Years in their order: numbers by value, other labels after them as text.
bool YearBefore(const std::string& a, const std::string& b)
{
    // Numbers come first and compare by value, so {"avg", "10", "9"} sorts to "9", "10", "avg",
    // where plain text order would put "10" before "9".
    const bool na = IsInteger(a), nb = IsInteger(b);
    if (na != nb) return na;
    if (na) return StrToIntOrZero(a) < StrToIntOrZero(b);
    return a < b;
}

}  // namespace

TGraphSelection::TGraphSelection(QWidget* parent) : QWidget(parent)
{
    setObjectName("GraphSelection");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    // Builds one caption, filter, list and All/None row, and wires them; filter and list are
    // references so the member pointers are set here.
    auto group = [&](const QString& caption, const char* filterName, const char* listName, const char* allName,
                     const char* noneName, QLineEdit*& filter, QListWidget*& list) {
        auto* head = new QLabel(caption, this);
        layout->addWidget(head);
        filter = new QLineEdit(this);
        filter->setObjectName(filterName);
        filter->setPlaceholderText("Filter");
        filter->setClearButtonEnabled(true);
        layout->addWidget(filter);
        list = new QListWidget(this);
        list->setObjectName(listName);
        list->setUniformItemSizes(true);
        list->setMinimumHeight(40);
        head->setBuddy(list);
        layout->addWidget(list, 1);
        auto* row = new QHBoxLayout;
        auto* all = new QPushButton("All", this);
        all->setObjectName(allName);
        all->setToolTip("Check every run or year the filter shows");
        auto* none = new QPushButton("None", this);
        none->setObjectName(noneName);
        none->setToolTip("Uncheck every run or year the filter shows");
        for (QPushButton* b : {all, none}) {
            b->setAutoDefault(false);
            row->addWidget(b);
        }
        layout->addLayout(row);
        // The lambdas capture this pointer copy, so each connection works on the list it was built
        // with.
        QListWidget* l = list;
        // Filtering only hides items and leaves check marks alone, so no selectionChanged is
        // needed.
        connect(filter, &QLineEdit::textChanged, this, [l](const QString& t) { Filter(l, t); });
        // CheckVisible blocks the list's signals, so the itemChanged handler stays silent; the
        // count and a single selectionChanged follow here.
        connect(all, &QPushButton::clicked, this, [this, l] {
            CheckVisible(l, true);
            ShowCount();
            emit selectionChanged();
        });
        connect(none, &QPushButton::clicked, this, [this, l] {
            CheckVisible(l, false);
            ShowCount();
            emit selectionChanged();
        });
        // Skipped while m_filling, so a refill or Choose does not emit once per item.
        connect(list, &QListWidget::itemChanged, this, [this] {
            if (m_filling) return;
            ShowCount();
            emit selectionChanged();
        });
    };
    // setBuddy in the lambda sends the "&" shortcut of each caption to its list.
    group("&Runs:", "edRunFilter", "lbRuns", "BtnRunsAll", "BtnRunsNone", edRunFilter, lbRuns);
    group("&Years:", "edYearFilter", "lbYears", "BtnYearsAll", "BtnYearsNone", edYearFilter, lbYears);
    lblChosen = new QLabel(this);
    lblChosen->setObjectName("lblChosen");
    lblChosen->setWordWrap(true);
    layout->addWidget(lblChosen);
}

// Rebuilds the list from scratch: a name is checked only when it is in checked, so new names start
// unchecked and vanished names drop out. Callers set m_filling first.
void TGraphSelection::Fill(QListWidget* list, const std::vector<std::string>& names,
                           const std::unordered_set<std::string>& checked)
{
    list->clear();
    for (const std::string& n : names) {
        auto* item = new QListWidgetItem(FromFileText(n));
        item->setData(Qt::UserRole, QByteArray::fromStdString(n));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(checked.count(n) ? Qt::Checked : Qt::Unchecked);
        list->addItem(item);
    }
}

void TGraphSelection::SetTables(const std::vector<const std::vector<TGraphTable>*>& files)
{
    // Also true after an earlier call that found no tables, so the default choice is made again
    // then.
    const bool first = lbRuns->count() == 0 && lbYears->count() == 0;
    // Read before Fill clears the lists, or every earlier mark would be lost.
    const auto runsBefore = Runs(), yearsBefore = Years();
    m_files = files;
    std::vector<std::string> runs, years;
    std::unordered_set<std::string> seenRuns, seenYears;
    for (const auto* f : m_files)
        if (f)
            for (const TGraphTable& t : *f) {
                // insert().second is true only on first sight, so each list has no duplicates and
                // keeps first-seen order.
                if (seenRuns.insert(t.RunName).second) runs.push_back(t.RunName);
                if (seenYears.insert(t.Weather).second) years.push_back(t.Weather);
            }
    // stable_sort keeps file order among labels that compare equal, such as "07" and "7".
    std::stable_sort(years.begin(), years.end(), YearBefore);
    m_filling = true;
    Fill(lbRuns, runs, runsBefore);
    Fill(lbYears, years, yearsBefore);
    // Fill makes new, unhidden items, so the filters are applied again after it.
    if (first) DefaultChoice();
    Filter(lbRuns, edRunFilter->text());
    Filter(lbYears, edYearFilter->text());
    m_filling = false;
    // SetTables emits no selectionChanged itself; only the count is refreshed.
    ShowCount();
}

void TGraphSelection::DefaultChoice()
{
    // The default looks only at the first file's tables; without any, nothing is checked.
    if (m_files.empty() || !m_files.front() || m_files.front()->empty()) return;
    const std::vector<TGraphTable>& tables = *m_files.front();
    const std::string& run = tables.front().RunName;
    const std::string& year = tables.front().Weather;
    std::unordered_set<std::string> runs, years;
    for (const TGraphTable& t : tables)
        if (t.RunName == run) years.insert(t.Weather);
    // If the first run covers 61 years, only its 40 earliest by YearBefore are checked.
    if (years.size() > 1) {
        // The first run over its years, the earliest ones when there are too many.
        runs.insert(run);
        std::vector<std::string> sorted(years.begin(), years.end());
        std::sort(sorted.begin(), sorted.end(), YearBefore);
        if (sorted.size() > MaxDefaultSeries) sorted.resize(MaxDefaultSeries);
        years = std::unordered_set<std::string>(sorted.begin(), sorted.end());
    } else {
        // Every run of the first year, the first ones in the file when there are too many.
        years = {year};
        // Runs are taken in the order first met in the file until MaxDefaultSeries distinct ones
        // are held.
        for (const TGraphTable& t : tables)
            if (t.Weather == year && runs.size() < MaxDefaultSeries) runs.insert(t.RunName);
    }
    Choose(runs, years);
}

void TGraphSelection::Choose(const std::unordered_set<std::string>& runs, const std::unordered_set<std::string>& years)
{
    // The previous flag is kept, so a call from SetTables stays silent and leaves m_filling set; a
    // direct call emits once at the end.
    const bool filling = m_filling;
    m_filling = true;
    // Every item not named is unchecked, hidden ones too; names absent from the lists are ignored.
    for (int i = 0; i < lbRuns->count(); ++i)
        lbRuns->item(i)->setCheckState(runs.count(Bytes(lbRuns->item(i))) ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < lbYears->count(); ++i)
        lbYears->item(i)->setCheckState(years.count(Bytes(lbYears->item(i))) ? Qt::Checked : Qt::Unchecked);
    m_filling = filling;
    if (!filling) {
        ShowCount();
        emit selectionChanged();
    }
}

// Hidden items count as well, so a filter never changes what is drawn.
std::unordered_set<std::string> TGraphSelection::Checked(const QListWidget* list)
{
    std::unordered_set<std::string> names;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) names.insert(Bytes(list->item(i)));
    return names;
}

std::unordered_set<std::string> TGraphSelection::Runs() const { return Checked(lbRuns); }
std::unordered_set<std::string> TGraphSelection::Years() const { return Checked(lbYears); }

std::size_t TGraphSelection::ChosenTables() const
{
    const auto runs = Runs(), years = Years();
    std::size_t n = 0;
    for (const auto* f : m_files)
        if (f)
            for (const TGraphTable& t : *f)
                n += runs.count(t.RunName) && years.count(t.Weather);
    return n;
}

void TGraphSelection::ShowCount()
{
    lblChosen->setText(QString("Runs %1/%2, years %3/%4")
                           .arg(Runs().size())
                           .arg(lbRuns->count())
                           .arg(Years().size())
                           .arg(lbYears->count()));
}

void TGraphSelection::Filter(QListWidget* list, const QString& text)
{
    // A blank filter shows every item; otherwise a case-insensitive substring of the shown text is
    // required.
    const QString t = text.trimmed();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setHidden(!t.isEmpty() && !list->item(i)->text().contains(t, Qt::CaseInsensitive));
}

void TGraphSelection::CheckVisible(QListWidget* list, bool on)
{
    // The blocker restores signals when it leaves scope, even on an early exit.
    const QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden()) list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}
