#pragma once
// The detailed output window: one run of the session's detailed output file at a time, on
// four tabs (potential, water-limited, water balance, nutrients), chosen by run name, year and
// rain year. Reads the file when created; the caller shows it modally.
#include <QDialog>
#include <memory>
#include <string>
#include <unordered_set>

#include "output/DetailedOutput.h"
#include "results/OLEExcel.h"

class ISmFileDialogs;
class QComboBox;
class QPushButton;
class QTabWidget;
class TBalanceTab;
class TNutrientsTab;
class TRunTab;

// Where a result window's workbook goes: the output folder, named after the window and the session.
std::string ResultWorkbookName(const char* window);

class TFormDetailedOutput : public QDialog {
    Q_OBJECT
public:
    explicit TFormDetailedOutput(QWidget* parent = nullptr);
    ~TFormDetailedOutput() override;

    // The dialogs "&Open..." asks for a file (not owned); the Qt dialogs when never set.
    void SetFileDialogs(ISmFileDialogs* dialogs) { m_fileDialogs = dialogs; }

    const TDetailedOutput& OutputData() const { return *m_output; }
    TOLEExcel& Excel() { return m_excel; }

    // The graph view's output kind and title for the water-limited run shown (2 with
    // groundwater, 3 without), from the run's own table.
    int WaterLimitedOutputKind() const;
    QString WaterLimitedGraphTitle() const;

    void BtnOpenClick();
    void ExcelClick();
    // Opens the graph view or the water balance window for the active tab.
    void BtnGraphClick();

signals:
    // A chart window is about to be shown modally (for tests and pictures).
    void graphOpened(QDialog* window);

private:
    void pcOutputDetChange();
    void FillSelectorLists();
    void EmptySelectorLists();
    void SelectFirstEntries();
    void ShowSelection();
    bool ShownRunHasGroundwater() const;
    void AfterRead(const QString& caption);
    // Reads the file beside the window with progress and Cancel; false when cancelled.
    bool ReadFile(const std::string& fileName);
    void DetachTabs();

    std::unique_ptr<TDetailedOutput> m_output;
    bool created = false;
    TOLEExcel m_excel;
    ISmFileDialogs* m_fileDialogs = nullptr;
    std::unique_ptr<ISmFileDialogs> m_qtFileDialogs;
    const TWaterLimitedOutput* m_shownWater = nullptr;

    QComboBox* cbRunName;
    QComboBox* cbYear;
    QComboBox* cbRain;
    std::unordered_set<std::string> m_known[3];  // upper-case entries of the three lists
    QPushButton* BtnOpen;
    QPushButton* BtnGraph;
    QPushButton* OKBtn;
    QTabWidget* pcOutputDet;
    TRunTab* tsPotential;
    TRunTab* tsWaterLimited;
    TBalanceTab* tsWaterBalance;
    TNutrientsTab* tsNutrients;
};
