/*
 * Compares observed field data from a CSV file with the simulated detailed output and shows the
 * fit statistics, a ranking of runs and the observations that were not compared. Compare rebuilds
 * the shared result m_fit through CompareFiles, then refills the statistics grid, the notes and
 * the variable list, and ranks again. FillRanking ranks the runs with RankRuns by the chosen
 * statistic of the chosen variable, or of the mean over all variables. The CSV and workbook
 * exports both read m_fit or the grids, so they follow the last comparison. AddFitTableAction adds
 * a menu entry that opens the window for the session's output and observed files.
 */
#include "results/FormFitTable.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/SmFileDialogs.h"
#include "core/SmSession.h"
#include "observed/FitExport.h"
#include "observed/ObservedData.h"
#include "results/FormDetailedOutput.h"
#include "textio/Dialogs.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "ui/QtFileDialogs.h"

namespace fs = std::filesystem;

namespace {

// Decodes the bytes as UTF-8 only when they encode back to the same bytes; otherwise they are read
// as Latin-1, so a lone 0xE9 byte shows as "é".
QString Q(const std::string& s)
{
    const QByteArray bytes = QByteArray::fromStdString(s);
    QString u = QString::fromUtf8(bytes);
    return u.toUtf8() == bytes ? u : QString::fromLatin1(bytes);
}

// Six significant digits, so 0.123456789 shows as "0.123457"; an empty value shows as "undefined".
QString StatText(const std::optional<double>& v)
{
    return v ? QString::number(*v, 'g', 6) : QString("undefined");
}

// Cells cannot be edited because the editable flag is left out; numbers are right-aligned.
QTableWidgetItem* Cell(const QString& text, bool number = false)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Undefined values are greyed out and get a tooltip that gives the usual reasons.
QTableWidgetItem* StatCell(const std::optional<double>& v)
{
    QTableWidgetItem* item = Cell(StatText(v), true);
    if (!v) {
        item->setForeground(Qt::gray);
        item->setToolTip("Undefined for these data: too few pairs, or no spread of the values");
    }
    return item;
}

// The statistics offered for ranking, in the order of the box; N is not offered, and the first
// entry is the default.
const std::vector<TFitStat>& RankStats()
{
    static const std::vector<TFitStat> stats{TFitStat::RelativeRMSE, TFitStat::RMSE, TFitStat::Bias,
                                             TFitStat::R2,           TFitStat::NSE,  TFitStat::Willmott};
    return stats;
}

}  // namespace

// All widgets are built first because Compare, called last, fills them. The window opens with
// results or with the problem already stated.
TFormFitTable::TFormFitTable(std::string outputFile, std::string observedFile, QWidget* parent)
    : QDialog(parent),
      m_output(std::move(outputFile)),
      m_observed(std::move(observedFile)),
      m_excel(ResultWorkbookName("fit"))
{
    setObjectName("FormFitTable");
    setWindowTitle("Fit to observations");
    setProperty("helpContext", 0);
    resize(980, 620);
    setMinimumSize(560, 380);

    m_files = new QLabel(this);
    m_files->setObjectName("FilesLabel");
    m_files->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_files->setWordWrap(true);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName("FitGrid");
    QStringList heads{"Variable", "Level", "Run"};
    // After the three fixed columns comes one column per AllFitStats entry, in the same order
    // FillFitGrid fills them from column 3.
    for (TFitStat s : AllFitStats()) heads << Q(FitStatCaption(s));
    m_grid->setColumnCount(heads.size());
    m_grid->setHorizontalHeaderLabels(heads);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);

    m_stat = new QComboBox(this);
    m_stat->setObjectName("RankStatBox");
    // The enum is stored as int item data, which FillRanking and ExportCsv cast back.
    for (TFitStat s : RankStats()) m_stat->addItem(Q(FitStatCaption(s)), int(s));
    m_variable = new QComboBox(this);
    m_variable->setObjectName("RankVariableBox");
    m_variable->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_rankMessage = new QLabel(this);
    m_rankMessage->setObjectName("RankMessageLabel");
    m_rankMessage->setWordWrap(true);
    m_rankMessage->hide();
    m_rank = new QTableWidget(this);
    m_rank->setObjectName("RankGrid");
    m_rank->setColumnCount(3);
    m_rank->setHorizontalHeaderLabels({"Rank", "Run", "Value"});
    m_rank->verticalHeader()->hide();
    m_rank->horizontalHeader()->setStretchLastSection(true);
    m_rank->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);

    m_warnings = new QPlainTextEdit(this);
    m_warnings->setObjectName("WarningsMemo");
    m_warnings->setReadOnly(true);
    m_warnings->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_observedButton = new QPushButton("&Observed data...", this);
    m_observedButton->setObjectName("ObservedButton");
    m_exportButton = new QPushButton("&Export to CSV...", this);
    m_exportButton->setObjectName("ExportButton");
    m_workbookButton = new QPushButton("Export to &workbook", this);
    m_workbookButton->setObjectName("WorkbookButton");
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("CloseButton");

    auto* rankBox = new QWidget(this);
    auto* rankLayout = new QVBoxLayout(rankBox);
    rankLayout->setContentsMargins(0, 0, 0, 0);
    auto* rankHead = new QHBoxLayout;
    rankHead->addWidget(new QLabel("Rank runs by", rankBox));
    rankHead->addWidget(m_stat);
    rankHead->addWidget(new QLabel("of", rankBox));
    rankHead->addWidget(m_variable);
    rankHead->addStretch(1);
    rankLayout->addLayout(rankHead);
    rankLayout->addWidget(m_rankMessage);
    rankLayout->addWidget(m_rank, 1);

    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(rankBox);
    auto* warnBox = new QWidget(this);
    auto* warnLayout = new QVBoxLayout(warnBox);
    warnLayout->setContentsMargins(0, 0, 0, 0);
    warnLayout->addWidget(new QLabel("Not compared", warnBox));
    warnLayout->addWidget(m_warnings, 1);
    lower->addWidget(warnBox);
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 2);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_grid);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_observedButton);
    buttons->addWidget(m_exportButton);
    buttons->addWidget(m_workbookButton);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_files);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // Either box ranks again when it changes; Compare blocks m_variable while it refills it, then
    // ranks once.
    connect(m_stat, &QComboBox::currentIndexChanged, this, [this] { FillRanking(); });
    connect(m_variable, &QComboBox::currentIndexChanged, this, [this] { FillRanking(); });
    connect(m_observedButton, &QPushButton::clicked, this, &TFormFitTable::ObservedClick);
    connect(m_exportButton, &QPushButton::clicked, this, &TFormFitTable::ExportClick);
    connect(m_workbookButton, &QPushButton::clicked, this, &TFormFitTable::ExportWorkbook);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    Compare();
}

TFormFitTable::~TFormFitTable() { m_excel.SetVisible(false); }

// Returns the injected dialogs, or Qt dialogs created on first use.
ISmFileDialogs& TFormFitTable::FileDialogs()
{
    if (!m_fileDialogs) {
        if (!m_qtFileDialogs) m_qtFileDialogs = std::make_unique<TQtFileDialogs>(this);
        m_fileDialogs = m_qtFileDialogs.get();
    }
    return *m_fileDialogs;
}

void TFormFitTable::SetObservedFile(const std::string& fileName)
{
    m_observed = fileName;
    Compare();
}

// Returns true only when no error occurred and at least one row was compared. m_fit is reset
// first, so a failed comparison leaves empty grids rather than the previous result.
bool TFormFitTable::Compare()
{
    m_fit = TFitResult{};
    QString problem;
    if (m_observed.empty()) {
        problem = "No observed data: put a file <session>obs.csv beside the session's files, or choose one with "
                  "Observed data...";
    } else {
        try {
            SetBusyCursor();
            m_fit = CompareFiles(m_output, m_observed);
            SetNormalCursor();
        } catch (const std::exception& e) {
            SetNormalCursor();
            problem = Q(e.what());
        }
    }
    // The label shows rich text, so paths are HTML-escaped to keep characters such as '<' from
    // being read as markup.
    m_files->setText("<b>Observed:</b> " + (m_observed.empty() ? QString("(none)") : Q(m_observed).toHtmlEscaped()) +
                     "<br><b>Simulated:</b> " + Q(m_output).toHtmlEscaped() +
                     (m_fit.Level.empty() ? QString() : " (" + Q(m_fit.Level) + ")"));
    FillFitGrid();
    QStringList lines;
    if (!problem.isEmpty()) lines << problem;
    for (const std::string& w : m_fit.Warnings) lines << Q(w);
    // When there is neither a problem nor a warning, a positive note takes the place of an empty
    // box.
    m_warnings->setPlainText(lines.isEmpty() ? QString("Every observation was compared.") : lines.join('\n'));

    const QSignalBlocker block(m_variable);
    const QString previous = m_variable->currentData().toString();
    m_variable->clear();
    // The first entry has empty data, which asks RankRuns for the mean over all variables.
    m_variable->addItem("all (mean)", QString());
    for (const TFitRow& r : m_fit.Rows)
        if (m_variable->findData(Q(r.Variable)) < 0) m_variable->addItem(Q(r.Variable), Q(r.Variable));
    // With one variable (count 2), that variable is chosen instead of the mean. Otherwise the
    // earlier choice comes back if still present; if not, the box stays on its first entry, "all
    // (mean)".
    if (m_variable->count() == 2) m_variable->setCurrentIndex(1);
    else if (const int i = m_variable->findData(previous); i >= 0) m_variable->setCurrentIndex(i);
    FillRanking();
    m_exportButton->setEnabled(!m_fit.Rows.empty());
    m_workbookButton->setEnabled(!m_fit.Rows.empty());
    return problem.isEmpty() && !m_fit.Rows.empty();
}

void TFormFitTable::FillFitGrid()
{
    m_grid->setRowCount(int(m_fit.Rows.size()));
    for (int i = 0; i < int(m_fit.Rows.size()); ++i) {
        const TFitRow& r = m_fit.Rows[std::size_t(i)];
        // A row with an empty run name holds the pooled statistics and gets the pooled caption in
        // bold.
        QTableWidgetItem* run = Cell(r.Run.empty() ? QString(PooledRunCaption) : Q(r.Run));
        if (r.Run.empty()) {
            QFont bold = run->font();
            bold.setBold(true);
            run->setFont(bold);
        }
        m_grid->setItem(i, 0, Cell(Q(r.Variable)));
        m_grid->setItem(i, 1, Cell(FitLevelName(r.Level)));
        m_grid->setItem(i, 2, run);
        int c = 3;
        for (TFitStat s : AllFitStats())
            m_grid->setItem(i, c++, s == TFitStat::N ? Cell(QString::number(r.Stats.N), true)
                                                     : StatCell(FitStatValue(r.Stats, s)));
    }
}

// The grid is cleared first, so an empty result or a failed ranking leaves no old rows. When
// RankRuns throws, its message is shown above the grid instead.
void TFormFitTable::FillRanking()
{
    m_rank->setRowCount(0);
    m_rankMessage->clear();
    m_rankMessage->hide();
    if (m_fit.Rows.empty()) return;
    const TFitStat stat = TFitStat(m_stat->currentData().toInt());
    const std::string variable = m_variable->currentData().toString().toStdString();
    std::vector<TRunScore> ranking;
    try {
        ranking = RankRuns(m_fit, stat, variable);
    } catch (const std::exception& e) {
        m_rankMessage->setText(Q(e.what()));
        m_rankMessage->show();
        return;
    }
    // The value column is named after the chosen statistic; ranks start at 1.
    m_rank->setHorizontalHeaderLabels({"Rank", "Run", Q(FitStatCaption(stat))});
    m_rank->setRowCount(int(ranking.size()));
    for (int i = 0; i < int(ranking.size()); ++i) {
        m_rank->setItem(i, 0, Cell(QString::number(i + 1), true));
        m_rank->setItem(i, 1, Cell(Q(ranking[std::size_t(i)].Run)));
        m_rank->setItem(i, 2, StatCell(ranking[std::size_t(i)].Score));
    }
}

// The fit table is always written. The ranking follows after a blank line only when RankRuns
// succeeds for the current choices. A write failure is reported and gives false.
bool TFormFitTable::ExportCsv(const std::string& fileName)
{
    std::ostringstream os;
    WriteFitCsv(m_fit, os);
    const TFitStat stat = TFitStat(m_stat->currentData().toInt());
    try {
        const std::vector<TRunScore> ranking =
            RankRuns(m_fit, stat, m_variable->currentData().toString().toStdString());
        os << '\n';
        WriteRankingCsv(ranking, stat, os);
    } catch (const std::exception&) {
        // No ranking for this choice: the table alone.
    }
    try {
        dx::WriteFileAtomic(fileName, os.str());
    } catch (const std::exception& e) {
        ShowError("The fit table could not be written to " + fileName + ": " + e.what());
        return false;
    }
    return true;
}

void TFormFitTable::ExportWorkbook()
{
    try {
        // Unlike the detailed output window, every click asks for an instance and adds new sheets.
        m_excel.CreateExcelInstance();
        m_excel.CreateNewSheet("Fit");
        // What the grids show, cell by cell, headings first.
        const auto copyGrid = [this](const QTableWidget* grid) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                m_excel.SetCell(c + 1, 1, grid->horizontalHeaderItem(c)->text().toStdString());
                for (int r = 0; r < grid->rowCount(); ++r)
                    if (const QTableWidgetItem* item = grid->item(r, c))
                        m_excel.SetCell(c + 1, r + 2, item->text().toStdString());
            }
        };
        copyGrid(m_grid);
        m_excel.CreateNewSheet("Ranking");
        m_excel.SetCell(1, 1, "Observed: " + m_observed);
        m_excel.SetCell(1, 2, "Ranked by " + m_stat->currentText().toStdString() + " of " +
                                  m_variable->currentText().toStdString());
        // When no ranking is shown, its message takes the place of the table; otherwise the
        // headings go at index 4 and the rows from 5, below the two heading lines.
        if (m_rank->rowCount() == 0) m_excel.SetCell(1, 3, m_rankMessage->text().toStdString());
        else {
            for (int c = 0; c < m_rank->columnCount(); ++c) {
                m_excel.SetCell(c + 1, 4, m_rank->horizontalHeaderItem(c)->text().toStdString());
                for (int r = 0; r < m_rank->rowCount(); ++r)
                    m_excel.SetCell(c + 1, r + 5, m_rank->item(r, c)->text().toStdString());
            }
        }
        m_excel.SetVisible(true);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

void TFormFitTable::ObservedClick()
{
    TSmFileDialogOptions options;
    options.Title = "Observed data";
    options.Filter = "Observed data (*.csv)|*.csv";
    // The dialog starts in the current observed file's folder, or in the output file's folder when
    // no observed file is set. A cancel keeps the current comparison.
    options.InitialDir = m_observed.empty() ? dx::ExtractFilePath(m_output) : dx::ExtractFilePath(m_observed);
    std::string fileName;
    if (!FileDialogs().OpenFile(options, fileName)) return;
    SetObservedFile(fileName);
}

void TFormFitTable::ExportClick()
{
    TSmFileDialogOptions options;
    options.Title = "Export the fit table";
    options.Filter = "Comma-separated values (*.csv)|*.csv";
    options.InitialDir = dx::ExtractFilePath(m_output);
    // Without a session the name defaults to "SMX fit.csv".
    options.FileName = (CurrentSession ? CurrentSession->FileManager.SMXName() : std::string("SMX")) + " fit.csv";
    options.OverwritePrompt = true;
    std::string fileName;
    if (!FileDialogs().SaveFile(options, fileName)) return;
    // The extension check ignores case, so "FIT.CSV" is kept and "fit.txt" becomes "fit.csv".
    if (dx::UpperCase(plat::PathText(plat::PathOf(fileName).extension())) != ".CSV")
        fileName = plat::PathText(plat::PathOf(fileName).replace_extension(".csv"));
    ExportCsv(fileName);
}

QAction* AddFitTableAction(QMenu* menu, QWidget* parent)
{
    QAction* action = menu->addAction("&Fit to observations...");
    action->setObjectName("FitTable1");
    action->setStatusTip("Observed field data against the simulation: fit statistics and runs ranked by fit");
    QObject::connect(action, &QAction::triggered, parent, [parent] {
        try {
            // Without detailed output, an info message is shown and no window opens.
            if (!CurrentSession || !CurrentSession->FileManager.DetailedOutputAvailable()) {
                ShowInfo("No Detailed results available.");
                return;
            }
            const TSmFileManager& fm = CurrentSession->FileManager;
            // Absolute paths keep both files fixed if the current folder changes later. An empty
            // observed name makes the window open with its "No observed data" note.
            const std::string output =
                plat::PathText(fs::absolute(dx::ResolveCase(fm.OutFullName())).lexically_normal());
            const std::string observed = FindSessionObservedFile(fm);
            TFormFitTable window(
                output, observed.empty() ? std::string() : plat::PathText(fs::absolute(plat::PathOf(observed))),
                parent);
            window.exec();
        } catch (const std::exception& e) {
            ShowError(e.what());
        }
    });
    return action;
}
