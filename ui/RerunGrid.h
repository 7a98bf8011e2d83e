#pragma once
// The grid of the Reruns tab: one row per rerun, one column per variable, the variable names
// in the header. A table model over the cells' text, so that a thousand reruns of twenty
// variables load, scroll and store at once.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <string>
#include <vector>

class TSmRerun;

class TRerunGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The rerun step of loading: names and types of the first rerun's variables, every value.
    void Load(const TSmRerun& rerun);
    // The rerun step of storing: every cell's text into its variable (the header is not read).
    void Store(TSmRerun& rerun) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A table variable ("S" type) is edited in its own editor, never typed into the cell.
    bool IsTableColumn(int column) const;
    // The cell's text as the file's bytes.
    const std::string& Cell(int row, int column) const;
    // Writes a block of cells from (row, column) on; what lies beyond the grid is dropped.
    void SetCells(int row, int column, const std::vector<std::vector<std::string>>& block);

private:
    std::size_t At(int row, int column) const
    {
        return static_cast<std::size_t>(row) * m_names.size() + static_cast<std::size_t>(column);
    }
    int m_rows = 0;
    std::vector<std::string> m_names;
    std::vector<std::string> m_types;
    std::vector<std::string> m_cells;  // row by row
};

// Editors that hand every keystroke to the model at once, as the cell's text: a command that
// stores the controls sees what is typed without the editor being closed first.
class TLiveCommitDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Also sees the editors' events first (for keys the editor would take), when set.
    void SetEditorFilter(QObject* filter) { m_filter = filter; }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QObject* m_filter = nullptr;
};

class TRerunGrid : public QTableView {
    Q_OBJECT
public:
    explicit TRerunGrid(QWidget* parent = nullptr);

    TRerunGridModel* Model() const { return m_model; }
    // The grid's own counting: row 0 is the header row, so rerun r is row r + 1.
    int Row() const;
    int Col() const;
    // Makes (row, col) of the grid's counting the current cell when it exists.
    void SetCell(int row, int col);

    // The selected cells as tab-separated lines.
    QString SelectionText() const;
    // Fills the cells from the current one on, one line per rerun and one tab-separated piece
    // per variable; lines or pieces beyond the grid are dropped. The number of lines that found
    // no rerun is returned.
    int PasteText(const QString& text);
    // The rows a text would fill from the current cell on.
    static int LineCount(const QString& text);

signals:
    // A mouse button was pressed on the cells (the current cell does not move for the right one).
    void rightButtonPressed();
    // A block is about to be pasted that needs more reruns than the grid has below the current cell.
    void pasteNeedsRows(int missing, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Copy and paste of blocks; true when the key was one of them.
    bool BlockKey(QKeyEvent* event);
    void Paste();

    TRerunGridModel* m_model;
};
