#pragma once
// The graph view's choice of what to draw in a large study: a checkable list of the run names
// and one of the years (weather labels) of its files, each with a filter and "All"/"None";
// a table is drawn when both its run and its year are checked. Also the legend beside the
// chart, which names every drawn series and scrolls.
#include <QWidget>
#include <string>
#include <unordered_set>
#include <vector>

#include "results/SmTableReader.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class TGraphSelection : public QWidget {
    Q_OBJECT
public:
    explicit TGraphSelection(QWidget* parent = nullptr);

    // The most series the first choice draws.
    static constexpr std::size_t MaxDefaultSeries = 40;

    // Lists the runs (in file order) and years (in order) of the tables of both files. Names
    // listed before keep their check marks; with none listed before, the first choice is
    // made: the first run's years when it has several, else every run of the first year, at
    // most MaxDefaultSeries tables either way.
    void SetTables(const std::vector<const std::vector<TGraphTable>*>& files);
    std::unordered_set<std::string> Runs() const;
    std::unordered_set<std::string> Years() const;
    // Tables of the files that the checked runs and years draw.
    std::size_t ChosenTables() const;
    // Checks exactly the given names (tests and pictures).
    void Choose(const std::unordered_set<std::string>& runs, const std::unordered_set<std::string>& years);

signals:
    void selectionChanged();

private:
    void Fill(QListWidget* list, const std::vector<std::string>& names, const std::unordered_set<std::string>& checked);
    void DefaultChoice();
    void ShowCount();
    static std::unordered_set<std::string> Checked(const QListWidget* list);
    static void Filter(QListWidget* list, const QString& text);
    static void CheckVisible(QListWidget* list, bool on);

    std::vector<const std::vector<TGraphTable>*> m_files;
    QLineEdit* edRunFilter;
    QListWidget* lbRuns;
    QLineEdit* edYearFilter;
    QListWidget* lbYears;
    QLabel* lblChosen;
    bool m_filling = false;
};
