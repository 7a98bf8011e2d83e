#pragma once
// The summary output window: the year tables of the potential and water-limited runs with the
// model's means, and the long-term statistics, from the session's three summary files. Reads
// them when created; the caller shows it modally.
#include <QDialog>
#include <memory>

#include "output/SummaryOutput.h"
#include "results/OLEExcel.h"

class QTabWidget;
class TStatisticsTab;
class TYearTab;

class TFormOutputSummary : public QDialog {
    Q_OBJECT
public:
    explicit TFormOutputSummary(QWidget* parent = nullptr);
    ~TFormOutputSummary() override;

    const TSummaryOutput& OutputData() const { return *m_output; }
    TOLEExcel& Excel() { return m_excel; }

    void ExcelClick();

private:
    // The four filling steps; each reports its own failure and keeps what it filled.
    void ShowPotentialRun(int index);
    void ShowWaterLimitedRun(int index);
    void FillHeaderLabels();
    void FillStatistics();

    std::unique_ptr<TSummaryOutput> m_output;
    bool created = false;
    TOLEExcel m_excel;
    QTabWidget* m_pages;
    TYearTab* tsPotential;
    TYearTab* tsWaterlimited;
    TStatisticsTab* tsSummary;
};
