/*
 * Keeps the rerun values as a flat, row-by-row array of byte strings in a table model, and shows
 * them in a table view whose editors commit each keystroke. The view adds block copy and paste as
 * tab-separated text. Load reads names, types and values from a rerun set and Store writes the
 * cells back; in between, every edit goes through setData or SetCells. Paste first counts the rows
 * a block needs and, when pasteNeedsRows has a listener, leaves the paste to it so that reruns can
 * be added before PasteText runs.
 */
#include "ui/RerunGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <algorithm>

#include "reruns/SmRerun.h"
#include "ui/QtDialogs.h"

namespace {
// Returned by reference for any cell outside the grid, so Cell never hands out a dangling
// reference.
const std::string NoText;

std::vector<std::vector<std::string>> SplitBlock(const QString& text)
{
    // Carriage returns are dropped, lines are split on line feeds and pieces on tabs:
    // "a\tb\r\nc\n" gives [[a, b], [c]]. An empty text ends as no lines at all.
    QStringList lines = QString(text).remove('\r').split('\n');
    // A spreadsheet ends its block with a line break.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    std::vector<std::vector<std::string>> block;
    block.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) {
        std::vector<std::string> pieces;
        for (const QString& piece : line.split('\t'))
            pieces.push_back(piece.toStdString());
        block.push_back(std::move(pieces));
    }
    return block;
}

bool IsBlock(const QString& text) { return text.contains('\t') || text.contains('\n'); }
}  // namespace

// ---------------------------------------------------------------------------------------
// Model

void TRerunGridModel::Load(const TSmRerun& rerun)
{
    beginResetModel();
    m_names.clear();
    m_types.clear();
    m_cells.clear();
    // Every rerun is a row, but the columns come from the first rerun only. A later rerun with
    // fewer variables gets empty cells for the rest, and any extra variables it has are not shown.
    m_rows = static_cast<int>(rerun.RerunList.size());
    if (!rerun.RerunList.empty())
        for (const TRerunVarEntry& e : rerun.RerunList.front().Vars) {
            m_names.push_back(e.Var.Description());
            m_types.push_back(e.Var.VarType());
        }
    m_cells.reserve(static_cast<std::size_t>(m_rows) * m_names.size());
    for (const TRerunEntry& r : rerun.RerunList)
        for (std::size_t j = 0; j < m_names.size(); ++j)
            m_cells.push_back(j < r.Vars.size() ? r.Vars[j].Var.Value() : std::string());
    endResetModel();
}

void TRerunGridModel::Store(TSmRerun& rerun) const
{
    // Only the overlap of grid and rerun list is written, so variables outside it keep their
    // values and no index goes out of range when the list changed size since Load.
    const std::size_t rows = std::min(rerun.RerunList.size(), static_cast<std::size_t>(m_rows));
    for (std::size_t r = 0; r < rows; ++r) {
        TRerunVarList& vars = rerun.RerunList[r].Vars;
        const std::size_t cols = std::min(vars.size(), m_names.size());
        for (std::size_t j = 0; j < cols; ++j)
            vars[j].Var.SetValue(m_cells[r * m_names.size() + j]);
    }
}

int TRerunGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int TRerunGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

const std::string& TRerunGridModel::Cell(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= columnCount()) return NoText;
    return m_cells[At(row, column)];
}

QVariant TRerunGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return FromFileText(Cell(index.row(), index.column()));
}

bool TRerunGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_rows || index.column() >= columnCount())
        return false;
    std::string& cell = m_cells[At(index.row(), index.column())];
    const std::string text = value.toString().toStdString();
    // An unchanged text returns true without dataChanged, since the delegate commits on every
    // keystroke and many commits repeat the same text.
    if (cell == text) return true;
    cell = text;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void TRerunGridModel::SetCells(int row, int column, const std::vector<std::vector<std::string>>& block)
{
    // A block is clipped to the grid: 3 lines of 2 pieces set at (8, 5) in 10 rows and 6 columns
    // write only (8, 5) and (9, 5), and one dataChanged covers that rectangle. When nothing is
    // written, no signal is sent.
    if (row < 0 || column < 0) return;
    int lastRow = -1, lastCol = -1;
    for (std::size_t i = 0; i < block.size() && row + static_cast<int>(i) < m_rows; ++i) {
        const int r = row + static_cast<int>(i);
        for (std::size_t k = 0; k < block[i].size() && column + static_cast<int>(k) < columnCount(); ++k) {
            const int c = column + static_cast<int>(k);
            m_cells[At(r, c)] = block[i][k];
            lastRow = std::max(lastRow, r);
            lastCol = std::max(lastCol, c);
        }
    }
    if (lastRow >= 0) emit dataChanged(index(row, column), index(lastRow, lastCol), {Qt::DisplayRole, Qt::EditRole});
}

QVariant TRerunGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
    return FromFileText(m_names[static_cast<std::size_t>(section)]);
}

bool TRerunGridModel::IsTableColumn(int column) const
{
    if (column < 0 || column >= columnCount()) return false;
    const std::string& type = m_types[static_cast<std::size_t>(column)];
    // A type whose first letter is 'S' marks the column; an empty type never does.
    return !type.empty() && type.front() == 'S';
}

Qt::ItemFlags TRerunGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!IsTableColumn(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------------------------------
// Delegate

QWidget* TLiveCommitDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // createEditor is const, while the connection needs a non-const receiver for commitData.
        auto* self = const_cast<TLiveCommitDelegate*>(this);
        // textEdited fires only for the user's typing, so each keystroke makes the view write the
        // editor's text through setData, while the program's own setText does not commit.
        connect(line, &QLineEdit::textEdited, self, [self, line] { emit self->commitData(line); });
    }
    // The grid sees the editor's key presses before the editor does, so its eventFilter can take
    // block copy and paste.
    if (editor && m_filter) editor->installEventFilter(m_filter);
    return editor;
}

// ---------------------------------------------------------------------------------------
// View

TRerunGrid::TRerunGrid(QWidget* parent) : QTableView(parent), m_model(new TRerunGridModel(this))
{
    setModel(m_model);
    auto* delegate = new TLiveCommitDelegate(this);
    delegate->SetEditorFilter(this);
    setItemDelegate(delegate);
    // The editor is shown as soon as a cell becomes current.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    // Contiguous selection keeps the selected cells one rectangle, the shape SelectionText copies.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setDefaultSectionSize(80);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
}

int TRerunGrid::Row() const
{
    const QModelIndex current = currentIndex();
    // Row adds one to the model row and gives 0 when there is no current cell; Col gives the model
    // column as it is.
    return current.isValid() ? current.row() + 1 : 0;
}

int TRerunGrid::Col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

void TRerunGrid::SetCell(int row, int col)
{
    // Grid row r is model row r - 1, so row 0 gives an invalid index and leaves the current cell
    // as it is.
    const QModelIndex index = m_model->index(row - 1, col);
    if (index.isValid()) setCurrentIndex(index);
}

QString TRerunGrid::SelectionText() const
{
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty()) return {};
    // The bounding rectangle of the selection is copied. A cell inside it that is not selected
    // adds only its tab, so the lines keep their columns.
    int top = cells.front().row(), bottom = top, left = cells.front().column(), right = left;
    for (const QModelIndex& i : cells) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (c > left) text += '\t';
            if (selectionModel()->isSelected(m_model->index(r, c))) text += FromFileText(m_model->Cell(r, c));
        }
        text += '\n';
    }
    return text;
}

int TRerunGrid::LineCount(const QString& text) { return static_cast<int>(SplitBlock(text).size()); }

int TRerunGrid::PasteText(const QString& text)
{
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int col = current.isValid() ? current.column() : 0;
    const auto block = SplitBlock(text);
    m_model->SetCells(row, col, block);
    // The lines that found no rerun: 5 lines from model row 8 in a grid of 10 rows return 3.
    return std::max(0, row + static_cast<int>(block.size()) - m_model->rowCount());
}

void TRerunGrid::Paste()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) return;
    const QModelIndex current = currentIndex();
    const int missing = (current.isValid() ? current.row() : 0) + LineCount(text) - m_model->rowCount();
    // With a listener, the paste is handed over whole, with the number of rows missing; without
    // one, the block is pasted and its excess lines are dropped.
    if (missing > 0 && isSignalConnected(QMetaMethod::fromSignal(&TRerunGrid::pasteNeedsRows))) {
        emit pasteNeedsRows(missing, text);
        return;
    }
    PasteText(text);
}

bool TRerunGrid::BlockKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(SelectionText());
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return true;
    }
    return false;
}

void TRerunGrid::keyPressEvent(QKeyEvent* event)
{
    if (BlockKey(event)) return;
    QTableView::keyPressEvent(event);
}

void TRerunGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The editor is always shown on the current cell, also when the grid gets the focus back.
    const QModelIndex current = currentIndex();
    // A cell already in edit state or not editable is skipped, so focus coming back to an open
    // editor opens no second one.
    if (current.isValid() && state() != EditingState && (m_model->flags(current) & Qt::ItemIsEditable)) edit(current);
}

bool TRerunGrid::eventFilter(QObject* watched, QEvent* event)
{
    // In an open editor, copy and paste stay the editor's own unless they concern a block.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A single selected cell, or a text without tabs or line breaks, stays the editor's own
        // copy or paste, so the characters selected in the editor are what is copied.
        const bool copyBlock = key->matches(QKeySequence::Copy) && selectionModel()->selectedIndexes().size() > 1;
        const bool pasteBlock = key->matches(QKeySequence::Paste) && IsBlock(QApplication::clipboard()->text());
        if ((copyBlock || pasteBlock) && BlockKey(key)) return true;
    }
    return QTableView::eventFilter(watched, event);
}

bool TRerunGrid::viewportEvent(QEvent* event)
{
    const auto type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The current cell is the one edited, not the cell under the mouse.
        if (type == QEvent::MouseButtonPress) emit rightButtonPressed();
        // Both the press and the double click of the right button are swallowed, so neither moves
        // the current cell nor starts editing; only the press emits rightButtonPressed.
        return true;
    }
    return QTableView::viewportEvent(event);
}
