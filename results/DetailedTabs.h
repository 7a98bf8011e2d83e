#pragma once
// The four tabs of the detailed output window: the potential and water-limited tables, the
// water balance and the nutrient summary. Each shows one run or empties its fields.
#include <QWidget>
#include <string>
#include <vector>

#include "output/DetailedOutput.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TOutputGrid;

// The potential tab (waterLimited false) or the water-limited tab.
class TRunTab : public QWidget {
    Q_OBJECT
public:
    TRunTab(bool waterLimited, QWidget* parent = nullptr);

    // Shows the run; nullptr empties every value and keeps only the grid's headings.
    void ShowPotential(const TPotentialOutput* run);
    // Shows the water-limited run with the headings of its layout.
    void ShowWaterLimited(const TWaterLimitedOutput* run, bool groundwater);
    // The header panel's captions and values in pairs, for an export.
    std::vector<std::string> HeaderPairs() const;

    TOutputGrid* Grid() const { return m_grid; }
    QPushButton* ExcelButton() const { return m_excel; }

private:
    void ShowHeader(const TPotentialOutput* run);
    void ShowSummary(const TPotentialOutput* run);

    bool m_waterLimited;
    std::vector<std::pair<QString, QLabel*>> m_header;  // caption, value label
    QLabel* m_info[3] = {};
    std::vector<QLabel*> m_summary;
    TOutputGrid* m_grid;
    QPushButton* m_excel;
};

class TBalanceTab : public QWidget {
    Q_OBJECT
public:
    explicit TBalanceTab(QWidget* parent = nullptr);
    // Labels for the layout first (with or without groundwater), then the balance or empty fields.
    void ShowBalance(const TWaterBalance* balance, bool groundwater);

private:
    QLineEdit* Field(const char* name);
    QGroupBox* m_whole;
    QLabel* m_init;
    QLabel* m_final;
    QLabel* m_lost;
    QLabel* m_capillaryLabel;
    QLineEdit* m_capillary;
    std::vector<QLineEdit*> m_fields;
};

class TNutrientsTab : public QWidget {
    Q_OBJECT
public:
    explicit TNutrientsTab(QWidget* parent = nullptr);
    void ShowNutrients(const TNutrients* nutrients);

private:
    QLabel* m_bas[3] = {};
    QLabel* m_rec[3] = {};
    QLineEdit* m_fields[8][3] = {};
};
