#pragma once
// The summary output window: the year tables of the potential and water-limited runs with the
// model's means, and the long-term statistics, from the session's three summary files. Reads
// them when created; the caller shows it modally.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/SummaryOutput.h"
#include "results/OLEExcel.h"

class QTabWidget;
class TStatisticsTab;
class TYearTab;

// The help context of the Potential tab; Water-limited and Summary follow in steps of 10.
inline constexpr int SummaryHelpContext = 251;

class TFormOutputSummary : public QDialog {
    Q_OBJECT
public:
    explicit TFormOutputSummary(QWidget* parent = nullptr);
    ~TFormOutputSummary() override;

    const TSummaryOutput& OutputData() const { return *m_output; }
    TOLEExcel& Excel() { return m_excel; }

    void ExcelClick();

private:
    // Runs a filling step that reads file; a failure is told once for the window, naming the file.
    void Step(const std::string& file, const std::function<void()>& step);
    void ReportUnread();
    // The potential ('p'), water-limited ('w') or statistics ('s') summary file.
    std::string SummaryFile(char kind) const;

    // The four filling steps; each keeps what it filled.
    void ShowPotentialRun(int index);
    void ShowWaterLimitedRun(int index);
    void FillHeaderLabels();
    void FillStatistics();

    std::unique_ptr<TSummaryOutput> m_output;
    bool created = false;
    bool m_filling = false;
    std::vector<std::string> m_unread;
    TOLEExcel m_excel;
    QTabWidget* m_pages;
    TYearTab* tsPotential;
    TYearTab* tsWaterlimited;
    TStatisticsTab* tsSummary;
};
