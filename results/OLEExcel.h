#pragma once
// Spreadsheet export: one workbook per result window, kept in memory. Making it visible writes
// it as an .xlsx file (through a temporary file and a rename) and opens it with the desktop's
// opener. A cell whose text spells a number is written as a number, every other as text.
#include <QDateTime>
#include <QFont>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What an export reads from a grid: cells counted from 0, column first; the fixed rows and
// columns are the grid's headings.
class IStringGrid {
public:
    virtual ~IStringGrid() = default;
    virtual int ColCount() const = 0;
    virtual int RowCount() const = 0;
    virtual int FixedCols() const = 0;
    virtual int FixedRows() const = 0;
    virtual std::string Cell(int col, int row) const = 0;
};

class TOLEExcel {
public:
    struct TSheet {
        std::string Name;
        std::map<std::pair<int, int>, std::string> Cells;  // (row, column) from 1
        std::map<std::pair<int, int>, bool> TitleCells;    // cells written with the header font
    };
    // Opens a written workbook; false when there is no opener or no spreadsheet application.
    using TOpener = std::function<bool(const std::string& fileName)>;

    // fileName: where Visible writes the workbook (the folder must exist).
    explicit TOLEExcel(std::string fileName = {});

    void CreateExcelInstance();
    bool IsCreated() const { return FExcelCreated; }
    // Adds a worksheet named aName + "1", or the next number not used yet, and writes to it.
    void CreateNewSheet(const std::string& aName);

    void StringGridToExcel(const IStringGrid& grid) { StringGridToExcelAt(grid, 0); }
    void StringGridToExcelAt(const IStringGrid& grid, int StartRow);
    // Label/value pairs, two to a row: item i at (Row + i / 2, Col + i % 2).
    void StringListToExcelAt(const std::vector<std::string>& list, int Row, int Col);
    void SetCell(int ACol, int ARow, const std::string& Value);
    std::string GetCell(int ACol, int ARow) const;
    void SetDateCell(int ACol, int ARow, const QDateTime& Value);
    // An invalid date when there is no workbook or the cell holds no date.
    QDateTime GetDateCell(int ACol, int ARow) const;

    // True writes the workbook and opens it; false leaves any file written as it is.
    void SetVisible(bool value);

    bool IgnoreFont() const { return FIgnoreFont; }
    void SetIgnoreFont(bool value) { FIgnoreFont = value; }
    void SetTitleFont(const QFont& font) { FTitleFont = font; }
    void SetCellFont(const QFont& font) { FCellFont = font; }

    const std::string& FileName() const { return m_fileName; }
    // The file Visible wrote last; empty before.
    const std::string& WrittenFile() const { return m_written; }
    const std::vector<TSheet>& Sheets() const { return m_sheets; }

    // The opener every workbook uses; tests install their own. Returns the one before.
    static TOpener SetOpener(TOpener opener);

private:
    void Write(int row, int col, const std::string& text, bool title);
    // The workbook's name, or "NAME (2).xlsx", ... when a spreadsheet application holds it open.
    std::string FreeFileName() const;
    void SaveAs(const std::string& target) const;

    bool FExcelCreated = false;
    bool FIgnoreFont = true;
    QFont FTitleFont;
    QFont FCellFont;
    std::string m_fileName;
    std::string m_written;
    std::vector<TSheet> m_sheets;
    int FWorkSheet = -1;  // index of the sheet written to
};

// Opens the file with the application registered for .xlsx files: through xdg-open where the
// desktop names one (false otherwise), through the shell on Windows.
bool OpenWithSpreadsheetApplication(const std::string& fileName);
