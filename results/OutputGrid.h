#pragma once
// Grids over the output readers' tables: a table model that reads the reader's lines in place
// (it keeps no copy), and a view with whole-row selection, resizable columns and copying of
// the selection as tab-separated text.
#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <vector>

#include "output/RowTable.h"
#include "results/OLEExcel.h"
#include "textio/Str16.h"

class TOutputTableModel : public QAbstractTableModel, public IStringGrid {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // One list per heading row, one name per column; the first row sets the column count.
    void SetHeadings(const std::vector<QStringList>& rows);
    // Column c shows Value[valueOf[c]]; by default Value[c + 1].
    void SetValueColumns(std::vector<int> valueOf);
    // Rows of a reader's table, read in place until the next call; nullptr shows none.
    void SetRows(const TRowTable* rows);
    // Rows from single lines (a means block); each pointer may be null for an empty row.
    void SetLines(std::vector<const TOutputLine*> lines);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The grid as an export sees it: the heading rows fixed above the body.
    int ColCount() const override { return columnCount(); }
    int RowCount() const override { return FixedRows() + rowCount(); }
    int FixedCols() const override { return 0; }
    int FixedRows() const override { return static_cast<int>(m_headings.size()); }
    std::string Cell(int col, int row) const override;

    // The text shown in a body cell.
    QString Text(int col, int row) const;

private:
    const TOutputLine* Line(int row) const;

    std::vector<QStringList> m_headings;
    std::vector<int> m_valueOf;
    const TRowTable* m_rows = nullptr;
    std::vector<const TOutputLine*> m_lines;
};

class TOutputGrid : public QTableView {
    Q_OBJECT
public:
    explicit TOutputGrid(const QString& objectName, QWidget* parent = nullptr);

    TOutputTableModel* Model() const { return m_model; }
    // Every column at least this wide (wider where its heading or values would not fit); a
    // width of 0 hides the column.
    void SetColumnWidths(const std::vector<int>& widths);
    void SetDefaultColumnWidth(int width);
    // The selected cells as lines of tab-separated text, the rows and columns in grid order.
    QString SelectionText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int FittingWidth(int column, int width) const;
    TOutputTableModel* m_model;
};
