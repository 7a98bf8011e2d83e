#pragma once
// The editor of one rerun variable whose value is a table of number pairs (x1,y1,x2,y2,...),
// one pair per row of a two-column grid.
#include <QDialog>
#include <string>

class QLabel;
class QTableWidget;
class TRerunVar;

class TFormEditRerun : public QDialog {
    Q_OBJECT
public:
    static constexpr int Rows = 15;

    explicit TFormEditRerun(QWidget* parent = nullptr);

    // The variable to edit, in place: its name and meaning, its pairs into the grid.
    void SetValue(TRerunVar* aRerunVar);
    void SetRerunVar(TRerunVar* aRerunVar) { m_var = aRerunVar; }

    void LoadGrid();
    // Every filled cell a number, each rewritten with five decimals; otherwise "Invalid input"
    // on the first cell that is not, which becomes the current cell.
    bool CheckFormatInvoer();
    // The complete rows into the variable's value; false (nothing stored) when the check fails.
    bool StoreGrid();

    QLabel* lblName;
    QLabel* lblMeaning;
    QTableWidget* SGValues;

public slots:
    // OK: stored and a valid set, else the dialog stays open.
    void accept() override;
    // Cancel or the close box: the variable gets back the value it had when the editor opened,
    // also when a refused set had already been stored.
    void reject() override;

private:
    QString CellText(int row, int col) const;
    void SetCellText(int row, int col, const QString& text);

    TRerunVar* m_var = nullptr;
    std::string m_original;
};
