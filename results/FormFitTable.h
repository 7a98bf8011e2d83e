#pragma once
// The fit table: observed field data set against the output, with n, means, bias, RMSE,
// relative RMSE, R2, efficiency and index of agreement per variable and run and pooled, and the
// runs ranked by a chosen statistic. Shown modally from the Result menu; exports to CSV.
#include <QDialog>
#include <memory>
#include <string>

#include "observed/FitTable.h"
#include "results/OLEExcel.h"

class ISmFileDialogs;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TQtFileDialogs;

class TFormFitTable : public QDialog {
    Q_OBJECT
public:
    // outputFile: the detailed output file; observedFile: the observations, empty when none was
    // found (the window then asks for one).
    TFormFitTable(std::string outputFile, std::string observedFile, QWidget* parent = nullptr);
    ~TFormFitTable() override;

    // Reads both files afresh and fills the window; false when they could not be compared (the
    // reason is shown in the window).
    bool Compare();
    void SetObservedFile(const std::string& fileName);
    const std::string& ObservedFile() const { return m_observed; }
    const TFitResult& Fit() const { return m_fit; }
    // The fit table, an empty line, then the ranking; false (after an error box) when the file
    // could not be written.
    bool ExportCsv(const std::string& fileName);
    void SetFileDialogs(ISmFileDialogs* dialogs) { m_fileDialogs = dialogs; }
    // The table and the ranking as two worksheets of the window's workbook, which is then
    // written beside the output and opened.
    void ExportWorkbook();
    TOLEExcel& Workbook() { return m_excel; }

    void ObservedClick();
    void ExportClick();

private:
    void FillFitGrid();
    void FillRanking();
    ISmFileDialogs& FileDialogs();

    std::string m_output, m_observed;
    TFitResult m_fit;
    ISmFileDialogs* m_fileDialogs = nullptr;
    std::unique_ptr<TQtFileDialogs> m_qtFileDialogs;
    TOLEExcel m_excel;

    QLabel* m_files;
    QTableWidget* m_grid;
    QComboBox* m_stat;
    QComboBox* m_variable;
    QLabel* m_rankMessage;
    QTableWidget* m_rank;
    QPlainTextEdit* m_warnings;
    QPushButton* m_observedButton;
    QPushButton* m_exportButton;
    QPushButton* m_workbookButton;
};

// Adds "Fit to observations..." to the menu: the working session's output against the
// session's observed file (<session>obs.csv beside its files), in a TFormFitTable.
QAction* AddFitTableAction(QMenu* menu, QWidget* parent);
