#pragma once
// The table and graph view: one column of the detailed output file plotted for every run it
// holds, optionally with a second output file laid over it. Created, reset and shown modally by
// the detailed output window for each graph request.
#include <QDialog>
#include <QSize>
#include <memory>
#include <stdexcept>
#include <string>

#include "results/SmTable.h"

class ISmFileDialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class TGraphSelection;
class TOLEExcel;
class TSmChartView;
class TTitledChart;

// The user cancelled the listing of a file's tables while the view was being opened.
class EGraphCancelled : public std::runtime_error {
public:
    EGraphCancelled() : std::runtime_error("The graph was cancelled.") {}
};

class TFormTableView : public QDialog {
    Q_OBJECT
public:
    explicit TFormTableView(QWidget* parent = nullptr);
    ~TFormTableView() override;

    // The calling protocol: Reset, SetTitle, SetHelpContext, FillComboBox, SetUnitOffset, Go.
    void Reset(const std::string& FullName);
    void SetTitle(const std::string& title);
    void SetHelpContext(int context) { setProperty("helpContext", context); }
    void SetUnitOffset(int offset) { FTable->SetUnitOffset(offset); }
    void FillComboBox(int Nr, int OutType);
    void AddColumn(int Nr, const std::string& Name, const std::string& Units, bool Selectable,
                   const std::string& Description);
    // Draws and shows the window modally; Prepare is the drawing alone: it lists the file's
    // tables (beside the window, with progress; EGraphCancelled when the user cancels), makes
    // the first choice of runs and years and draws it.
    void Prepare();
    int Go();

    void SetFileDialogs(ISmFileDialogs* dialogs) { m_fileDialogs = dialogs; }
    // The workbook the data export adds its worksheet to (not owned); a workbook of its own
    // when none is given.
    void SetWorkbook(TOLEExcel* workbook) { m_workbook = workbook; }

    // The field observations drawn beside the series: the session's "<session>obs.csv",
    // found by Reset, or the file given here (empty for none). A faulty file is reported and
    // nothing of it is drawn.
    void SetObservedFile(const std::string& fileName);
    const std::string& ObservedFile() const { return m_observedFile; }

    TSmTable& Table() { return *FTable; }
    TGraphSelection* Selection() const { return m_selection; }
    QListWidget* Legend() const { return lbLegend; }
    // Draws the runs and years checked now (the lists' changes draw after a short pause).
    void Redraw();
    TSmChartView* ChartView() const { return m_view; }
    QChart* Chart() const;
    const std::string& FullName(int Nr) const { return FFullName[Nr - 1]; }

    void BtnOutfile2Click();
    void BtnPrintClick();
    // Beyond printing: pictures of the chart and its data.
    void SaveChart(const std::string& fileName, QSize size);
    void CopyChart(QSize size);
    void ExportCsv(const std::string& fileName);
    void ExportWorkbook();
    void SaveChartClick();
    void ExportCsvClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetYColumnsAndDraw();
    // Lists chart Nr's tables beside the window once per file; false when cancelled.
    bool EnsureIndex(int Nr);
    void ListTables();
    // The draw of the chosen tables: read beside the window and built in slices, with
    // progress and Cancel when there are many. Throws as TSmTable::Draw.
    void DrawChosen();
    void FillLegend();
    void YAxisClick(QPushButton* button, int Nr);
    QComboBox* Columns(int Nr) const { return Nr == 1 ? CbColumns1 : CbColumns2; }
    ISmFileDialogs& FileDialogs();
    std::string OutputDir() const;
    std::string XColumnName() const;

    std::string FFullName[2];
    std::string FTitle;
    std::string m_observedFile;
    TTitledChart* m_chart;
    TSmChartView* m_view;
    std::unique_ptr<TSmTable> FTable;
    bool m_shown = false;
    bool m_drawing = false;
    TGraphSelection* m_selection;
    QListWidget* lbLegend;
    QCheckBox* CbDateAxis;
    QTimer* m_redrawTimer;
    ISmFileDialogs* m_fileDialogs = nullptr;
    std::unique_ptr<ISmFileDialogs> m_qtFileDialogs;
    TOLEExcel* m_workbook = nullptr;
    std::unique_ptr<TOLEExcel> m_ownWorkbook;

    QLabel* lblOutputFile1;
    QLabel* lblOutputFile2;
    QPushButton* BtnOutfile2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QComboBox* CbColumns1;
    QComboBox* CbColumns2;
    QPushButton* BtnYaxis1;
    QPushButton* BtnYaxis2;
    QPushButton* BtnZoomReset;
    QPushButton* BtnSave;
    QPushButton* BtnPrint;
    QPushButton* BtnClose;
};
