#include "results/OLEExcel.h"

#include <xlsxwriter.h>

#include <QDesktopServices>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/Shell.h"

namespace fs = std::filesystem;

namespace {

TOLEExcel::TOpener& Opener()
{
    static TOLEExcel::TOpener opener = OpenWithSpreadsheetApplication;
    return opener;
}

bool SheetNameUsed(const std::vector<TOLEExcel::TSheet>& sheets, const std::string& name)
{
    // Spreadsheet applications compare sheet names without regard to case.
    for (const auto& s : sheets)
        if (dx::SameText(s.Name, name)) return true;
    return false;
}

// A cell's text as the number it spells: an optional sign, digits with at most one ".", an
// optional exponent, and blanks around (the model pads its columns). Anything else, a decimal
// comma, "1.#INF" or a run name among them, stays text.
bool NumberCell(const std::string& text, double& value)
{
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    const std::size_t e = text.find_last_not_of(' ') + 1;
    if (text[b] == '+') ++b;
    if (b >= e) return false;
    const char first = text[b] == '-' && b + 1 < e ? text[b + 1] : text[b];
    if (!(first == '.' || (first >= '0' && first <= '9'))) return false;
    const char* end = text.data() + e;
    const auto [ptr, ec] = std::from_chars(text.data() + b, end, value, std::chars_format::general);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

lxw_format* MakeFormat(lxw_workbook* wb, const QFont& font)
{
    lxw_format* f = workbook_add_format(wb);
    const std::string name = font.family().toStdString();
    if (!name.empty()) format_set_font_name(f, name.c_str());
    if (font.pointSizeF() > 0) format_set_font_size(f, font.pointSizeF());
    if (font.bold()) format_set_bold(f);
    if (font.italic()) format_set_italic(f);
    if (font.underline()) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (font.strikeOut()) format_set_font_strikeout(f);
    return f;
}

}  // namespace

TOLEExcel::TOLEExcel(std::string fileName) : m_fileName(std::move(fileName)) {}

TOLEExcel::TOpener TOLEExcel::SetOpener(TOpener opener)
{
    TOpener before = std::move(Opener());
    Opener() = opener ? std::move(opener) : TOpener(OpenWithSpreadsheetApplication);
    return before;
}

void TOLEExcel::CreateExcelInstance()
{
    // A new instance starts a new, empty workbook, as a new application would.
    m_sheets.clear();
    FWorkSheet = -1;
    FExcelCreated = true;
}

void TOLEExcel::CreateNewSheet(const std::string& aName)
{
    if (!FExcelCreated) CreateExcelInstance();
    // Names are numbered from 1; spreadsheet names stop at 31 characters, far beyond any caption.
    for (int n = 1;; ++n) {
        const std::string name = aName + std::to_string(n);
        if (name.size() > 31) throw ESmError("Worksheet name too long: " + name);
        if (!SheetNameUsed(m_sheets, name)) {
            m_sheets.push_back({name, {}, {}});
            FWorkSheet = static_cast<int>(m_sheets.size()) - 1;
            return;
        }
    }
}

void TOLEExcel::Write(int row, int col, const std::string& text, bool title)
{
    if (!FExcelCreated || FWorkSheet < 0) return;
    TSheet& sheet = m_sheets[FWorkSheet];
    sheet.Cells[{row, col}] = text;
    if (!FIgnoreFont) sheet.TitleCells[{row, col}] = title;
}

void TOLEExcel::StringGridToExcelAt(const IStringGrid& grid, int StartRow)
{
    const int cols = grid.ColCount(), rows = grid.RowCount();
    const int fixedCols = std::min(grid.FixedCols(), cols), fixedRows = std::min(grid.FixedRows(), rows);
    for (int c = 0; c < fixedCols; ++c)
        for (int r = 0; r < rows; ++r)
            Write(StartRow + r + 1, c + 1, grid.Cell(c, r), true);
    for (int r = 0; r < fixedRows; ++r)
        for (int c = 0; c < cols; ++c)
            Write(StartRow + r + 1, c + 1, grid.Cell(c, r), true);
    for (int r = fixedRows; r < rows; ++r)
        for (int c = fixedCols; c < cols; ++c)
            Write(StartRow + r + 1, c + 1, grid.Cell(c, r), false);
}

void TOLEExcel::StringListToExcelAt(const std::vector<std::string>& list, int Row, int Col)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        Write(Row + static_cast<int>(i / 2), Col + static_cast<int>(i % 2), list[i], false);
}

void TOLEExcel::SetCell(int ACol, int ARow, const std::string& Value) { Write(ARow, ACol, Value, false); }

std::string TOLEExcel::GetCell(int ACol, int ARow) const
{
    if (!FExcelCreated || FWorkSheet < 0) return {};
    const auto& cells = m_sheets[FWorkSheet].Cells;
    const auto it = cells.find({ARow, ACol});
    return it == cells.end() ? std::string() : it->second;
}

namespace {
// The user's short date and time format, with the century kept: "17.05.11" would read back
// as 1911.
QString DateCellFormat()
{
    QString format = QLocale::system().dateTimeFormat(QLocale::ShortFormat);
    if (!format.contains("yyyy")) format.replace("yy", "yyyy");
    return format;
}
}  // namespace

void TOLEExcel::SetDateCell(int ACol, int ARow, const QDateTime& Value)
{
    // The apostrophe keeps a spreadsheet from turning the text into a number.
    Write(ARow, ACol, "'" + QLocale::system().toString(Value, DateCellFormat()).toStdString(), false);
}

QDateTime TOLEExcel::GetDateCell(int ACol, int ARow) const
{
    QString text = QString::fromStdString(GetCell(ACol, ARow));
    if (text.startsWith('\'')) text.remove(0, 1);
    return QLocale::system().toDateTime(text, DateCellFormat());
}

std::string TOLEExcel::FreeFileName() const
{
    const fs::path target = plat::PathOf(m_fileName);
    const fs::path dir = target.parent_path();
    const std::string stem = plat::PathText(target.stem()), ext = plat::PathText(target.extension());
    // LibreOffice marks a document it holds open with ".~lock.NAME#" beside it, Excel with "~$NAME".
    auto locked = [&](const fs::path& p) {
        const std::string name = plat::PathText(p.filename());
        return dx::FileExists(dir / plat::PathOf(".~lock." + name + "#")) ||
               dx::FileExists(dir / plat::PathOf("~$" + name));
    };
    if (!locked(target)) return plat::PathText(target);
    for (int n = 2;; ++n) {
        const fs::path p = dir / plat::PathOf(stem + " (" + std::to_string(n) + ")" + ext);
        if (!locked(p)) return plat::PathText(p);
    }
}

namespace {
// The workbook library prints its numbers (cell values, column widths, font sizes) with the C
// library, which would write "8,43" under a decimal-comma locale and spoil the file. The
// program keeps "C" for numbers from start-up on, so this acts only where something changed
// it since: "C" for the save, then the locale there was.
class TCNumericLocale {
public:
    TCNumericLocale()
    {
        const char* now = std::setlocale(LC_NUMERIC, nullptr);
        if (!now || std::strcmp(now, "C") == 0) return;
        m_old = now;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~TCNumericLocale()
    {
        if (!m_old.empty()) std::setlocale(LC_NUMERIC, m_old.c_str());
    }
    TCNumericLocale(const TCNumericLocale&) = delete;
    TCNumericLocale& operator=(const TCNumericLocale&) = delete;

private:
    std::string m_old;
};
}  // namespace

void TOLEExcel::SaveAs(const std::string& target) const
{
    const TCNumericLocale cNumbers;
    // Written beside the target and renamed over it, so an export that fails leaves the last one whole.
    const std::string temp = target + ".tmp";
    lxw_workbook* wb = workbook_new(temp.c_str());
    if (!wb) throw ESmError("Cannot write the workbook " + target);
    lxw_format* titleFormat = FIgnoreFont ? nullptr : MakeFormat(wb, FTitleFont);
    lxw_format* cellFormat = FIgnoreFont ? nullptr : MakeFormat(wb, FCellFont);
    for (const TSheet& sheet : m_sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.Name.c_str());
        if (!ws) continue;
        for (const auto& [at, text] : sheet.Cells) {
            lxw_format* format = nullptr;
            if (!FIgnoreFont) {
                const auto t = sheet.TitleCells.find(at);
                format = t != sheet.TitleCells.end() && t->second ? titleFormat : cellFormat;
            }
            const auto row = static_cast<lxw_row_t>(at.first - 1);
            const auto col = static_cast<lxw_col_t>(at.second - 1);
            // Numbers as numbers, so that sums and charts work on them.
            double number = 0;
            if (NumberCell(text, number))
                worksheet_write_number(ws, row, col, number, format);
            else
                worksheet_write_string(ws, row, col, text.c_str(), format);
        }
    }
    if (m_sheets.empty()) workbook_add_worksheet(wb, nullptr);  // a workbook needs one sheet
    const lxw_error err = workbook_close(wb);
    std::error_code ec;
    if (err != LXW_NO_ERROR) {
        fs::remove(plat::PathOf(temp), ec);
        throw ESmError("Cannot write the workbook " + target + ": " + lxw_strerror(err));
    }
    fs::rename(plat::PathOf(temp), plat::PathOf(target), ec);
    if (ec) {
        // The clean-up has its own error code, so the message keeps the rename's cause.
        std::error_code removeEc;
        fs::remove(plat::PathOf(temp), removeEc);
        throw ESmError("Cannot write the workbook " + target + ": " + ec.message());
    }
}

void TOLEExcel::SetVisible(bool value)
{
    if (!value || !FExcelCreated || m_fileName.empty()) return;
    const std::string target = FreeFileName();
    SaveAs(target);
    m_written = target;
    if (!Opener()(target)) ShowInfo("No spreadsheet application could be started. The workbook is " + target);
}

bool OpenWithSpreadsheetApplication(const std::string& fileName)
{
#ifdef Q_OS_WIN
    // The shell opens the file with the application associated with .xlsx files and says
    // when there is none.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(fileName)));
#else
    if (QStandardPaths::findExecutable("xdg-open").isEmpty()) return false;
    // xdg-open starts even where nothing opens the file, so ask which application would.
    QProcess query;
    query.start("xdg-mime", {"query", "default", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"});
    if (!query.waitForFinished(5000) || query.exitCode() != 0) return false;
    if (query.readAllStandardOutput().trimmed().isEmpty()) return false;
    OpenDocument(fileName);
    return true;
#endif
}
