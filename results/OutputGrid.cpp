/*
 * Shows output values in a read-only table view. TOutputTableModel reads either a row table
 * (SetRows) or a list of output line pointers (SetLines); setting one clears the other, and each
 * setter resets the model so views re-read everything. The heading rows become multi-line
 * horizontal headers, and m_valueOf maps each column to the value index read from a row. Cell
 * gives the heading rows first and then the values, shifted by FixedRows. TOutputGrid fits column
 * widths to font and headings and copies the selection as tab-separated text.
 */
#include "results/OutputGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <map>
#include <set>

void TOutputTableModel::SetHeadings(const std::vector<QStringList>& rows)
{
    beginResetModel();
    m_headings = rows;
    endResetModel();
}

void TOutputTableModel::SetValueColumns(std::vector<int> valueOf)
{
    beginResetModel();
    m_valueOf = std::move(valueOf);
    endResetModel();
}

void TOutputTableModel::SetRows(const TRowTable* rows)
{
    beginResetModel();
    // Only the pointer is kept, so the table must stay alive while the model shows it.
    m_rows = rows;
    m_lines.clear();
    endResetModel();
}

void TOutputTableModel::SetLines(std::vector<const TOutputLine*> lines)
{
    beginResetModel();
    m_rows = nullptr;
    m_lines = std::move(lines);
    endResetModel();
}

// No bounds check; callers pass rows below rowCount.
const TOutputLine* TOutputTableModel::Line(int row) const { return m_lines[static_cast<std::size_t>(row)]; }

int TOutputTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    // A row table, when set, takes precedence over the line list.
    return m_rows ? static_cast<int>(m_rows->size()) : static_cast<int>(m_lines.size());
}

int TOutputTableModel::columnCount(const QModelIndex& parent) const
{
    // The first heading row fixes the column count; with no headings there are no columns.
    if (parent.isValid() || m_headings.empty()) return 0;
    return static_cast<int>(m_headings.front().size());
}

QString TOutputTableModel::Text(int col, int row) const
{
    // With no mapping, column 0 reads value 1; with m_valueOf {3, 5}, column 1 reads value 5. An
    // index outside 1..Count, such as a mapped 0, leaves the cell blank.
    const int k = static_cast<std::size_t>(col) < m_valueOf.size() ? m_valueOf[col] : col + 1;
    if (k < 1 || k > TOutputLine::Count) return {};
    Str16 value;
    if (m_rows) {
        value = m_rows->Value(static_cast<std::size_t>(row), k);
    } else {
        const TOutputLine* line = Line(row);
        // A null line shows as an empty row.
        if (!line) return {};
        value = line->Value[k];
    }
    const std::string_view v = value.view();
    // Values are padded to 8 characters by the readers; the grid aligns them itself.
    return QString::fromLatin1(v.data(), static_cast<qsizetype>(v.size())).trimmed();
}

QVariant TOutputTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return Text(index.column(), index.row());
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TOutputTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    QStringList lines;
    for (const QStringList& row : m_headings)
        lines << row.value(section);
    return lines.join('\n');
}

std::string TOutputTableModel::Cell(int col, int row) const
{
    // Rows below FixedRows are heading rows; row FixedRows is the first value row.
    if (row < FixedRows()) return m_headings[static_cast<std::size_t>(row)].value(col).toStdString();
    return Text(col, row - FixedRows()).toStdString();
}

TOutputGrid::TOutputGrid(const QString& objectName, QWidget* parent)
    : QTableView(parent), m_model(new TOutputTableModel(this))
{
    setObjectName(objectName);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed row heights let the view lay out long tables without measuring every row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
}

int TOutputGrid::FittingWidth(int column, int width) const
{
    // The widths were chosen for small fonts: a column is widened to show its heading and a
    // value of seven digits whole.
    const QFontMetrics fm(font());
    // At least seven zeros plus 8 pixels of padding; each heading line needs its width plus 10.
    int need = fm.horizontalAdvance("0000000") + 8;
    for (const QString& line : m_model->headerData(column, Qt::Horizontal).toString().split('\n'))
        need = std::max(need, QFontMetrics(horizontalHeader()->font()).horizontalAdvance(line) + 10);
    // Never narrower than the width asked for.
    return std::max(width, need);
}

void TOutputGrid::SetDefaultColumnWidth(int width)
{
    horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Every column is shown again, undoing hiding by SetColumnWidths.
        setColumnHidden(c, false);
        setColumnWidth(c, FittingWidth(c, width));
    }
}

void TOutputGrid::SetColumnWidths(const std::vector<int>& widths)
{
    for (int c = 0; c < static_cast<int>(widths.size()) && c < m_model->columnCount(); ++c) {
        // A width of 0 hides the column; a negative width shows it with its width unchanged;
        // columns beyond widths are left as they are.
        setColumnHidden(c, widths[c] == 0);
        if (widths[c] > 0) setColumnWidth(c, FittingWidth(c, widths[c]));
    }
}

QString TOutputGrid::SelectionText() const
{
    // Ordered containers put lines in row order and fields in column order, whatever order the
    // selection was made in.
    std::map<int, std::set<int>> cells;  // row -> columns
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (!isColumnHidden(i.column())) cells[i.row()].insert(i.column());
    QStringList lines;
    for (const auto& [row, cols] : cells) {
        QStringList fields;
        for (int c : cols)
            fields << m_model->Text(c, row);
        lines << fields.join('\t');
    }
    // Each line ends in a newline, the last included; an empty selection gives empty text.
    return lines.isEmpty() ? QString() : lines.join('\n') + '\n';
}

void TOutputGrid::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        QApplication::clipboard()->setText(SelectionText());
        event->accept();
        return;
    }
    // Every key but the copy sequence gets the view's usual handling.
    QTableView::keyPressEvent(event);
}
