#pragma once
// The tabs of the summary output window: the year tables of the potential and water-limited
// runs with their means, and the long-term statistics.
#include <QWidget>
#include <string>
#include <vector>

#include "output/SummaryOutput.h"

class QComboBox;
class QLabel;
class QPushButton;
class TOutputGrid;

class TYearTab : public QWidget {
    Q_OBJECT
public:
    TYearTab(bool waterLimited, QWidget* parent = nullptr);

    // The years and means of run index; the header labels are greyed for runs after the first.
    void ShowRun(const TPotentialOutputSum& run, int index);
    // Header labels from the first potential run (and the groundwater line of the first
    // water-limited run, which may throw when there is none).
    void ShowHeader(const TPotentialOutputSum& first);
    void ShowGroundwater(const TPotentialOutputSum& firstWater);
    std::vector<std::string> HeaderPairs() const;

    QComboBox* RunList() const { return m_runs; }
    TOutputGrid* Grid() const { return m_grid; }
    QPushButton* ExcelButton() const { return m_excel; }

private:
    bool m_waterLimited;
    QLabel* m_weather;
    QLabel* m_crop;
    QLabel* m_soil;
    QLabel* m_rain;
    QLabel* m_groundwater = nullptr;
    QLabel* m_means;
    QComboBox* m_runs;
    TOutputGrid* m_grid;
    TOutputGrid* m_meanGrid;
    QPushButton* m_excel;
};

class TStatisticsTab : public QWidget {
    Q_OBJECT
public:
    explicit TStatisticsTab(QWidget* parent = nullptr);
    void ShowRows(const TRowTable& rows);

private:
    TOutputGrid* m_grid1;
    TOutputGrid* m_grid2;
};
