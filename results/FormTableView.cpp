/*
 * Shows a chart comparing one output file with an optional second one: run and year lists on the
 * left, the chart in the middle, a legend list on the right, and a panel below for each file's
 * column, its on/off box, the axis buttons and saving. FTable (a TSmTable) holds each file's state
 * (its table index, active flag, Y column and observations) and builds the series into the chart.
 * The caller first calls Reset and FillComboBox, then Go, which calls Prepare to list the tables
 * and draw before exec. After that every change draws through Redraw, which reports errors and
 * does not throw. Changes of selection are gathered by a 250 ms single-shot timer, and large draws
 * read with progress and build the series in slices of 50, with the window painted in between.
 */
#include "results/FormTableView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QLegend>
#include <filesystem>

#include "core/SmFileDialogs.h"
#include "core/SmSession.h"
#include "observed/FitExport.h"
#include "observed/ObservedData.h"
#include "output/DetailedOutput.h"
#include "output/TableColumns.h"
#include "results/ChartOutput.h"
#include "results/ChartView.h"
#include "results/FormDetailedOutput.h"
#include "results/GraphColumns.h"
#include "results/GraphSelection.h"
#include "results/OLEExcel.h"
#include "results/ResultText.h"
#include "results/WorkProgress.h"
#include "textio/Dialogs.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "ui/QtFileDialogs.h"
#include "ui/WindowPlacement.h"

namespace fs = std::filesystem;

namespace {

// Only the last path part, so "/data/run1.out" is shown as "run1.out".
QString FileNamePart(const std::string& path) { return FromFileText(plat::PathText(plat::PathOf(path).filename())); }

// From this many tables a draw reads beside the window, with progress.
constexpr std::size_t ReadBesideFrom = 100;
// Series built between two paintings of the window while a large chart is made.
constexpr std::size_t BuildSlice = 50;

// The window has its own legend beside the chart; pictures and print-outs show the chart's.
class TChartLegendShown {
public:
    // The legend is shown for the life of this object and hidden again when it goes, even if the
    // export throws.
    explicit TChartLegendShown(QChart* chart) : m_chart(chart) { m_chart->legend()->setVisible(true); }
    ~TChartLegendShown() { m_chart->legend()->setVisible(false); }

private:
    QChart* m_chart;
};

// Asks for the size of a picture; false on Cancel.
bool AskPictureSize(QWidget* parent, QSize& size)
{
    QDialog d(parent);
    d.setWindowTitle("Picture size");
    auto* form = new QFormLayout(&d);
    auto* w = new QSpinBox(&d);
    auto* h = new QSpinBox(&d);
    for (QSpinBox* s : {w, h}) {
        // Each side is limited to 100 to 10000 px; a starting size outside that range is pulled
        // into it by setValue.
        s->setRange(100, 10000);
        s->setSuffix(" px");
    }
    w->setValue(size.width());
    h->setValue(size.height());
    form->addRow("Width:", w);
    form->addRow("Height:", h);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    form->addRow(buttons);
    if (d.exec() != QDialog::Accepted) return false;
    size = QSize(w->value(), h->value());
    return true;
}

}  // namespace

TFormTableView::TFormTableView(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormTableView");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // Wider than the first design: the run and year lists and the legend stand beside the chart.
    resize(960, 600);
    setMinimumSize(640, 420);
    RememberPlacement(*this, "TableView", QSize(1000, 680));

    m_chart = new TTitledChart;
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_chart->legend()->setShowToolTips(true);
    // Hidden in the window because lbLegend stands beside the chart; TChartLegendShown turns it on
    // for pictures and print-outs.
    m_chart->legend()->setVisible(false);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("GraphSplitter");
    split->setChildrenCollapsible(false);
    m_selection = new TGraphSelection(split);
    m_view = new TSmChartView(m_chart, split);
    m_view->setObjectName("Chart1");
    m_view->setMinimumWidth(260);
    lbLegend = new QListWidget(split);
    lbLegend->setObjectName("lbLegend");
    lbLegend->setUniformItemSizes(true);
    lbLegend->setSelectionMode(QAbstractItemView::NoSelection);
    lbLegend->setToolTip("Every series drawn, in the order of the chart");
    split->addWidget(m_selection);
    split->addWidget(m_view);
    split->addWidget(lbLegend);
    // The chart takes most of a change of width, the lists and the legend some of it.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 6);
    split->setStretchFactor(2, 1);
    m_selection->setMinimumWidth(140);
    lbLegend->setMinimumWidth(140);
    split->setSizes({150, 660, 150});
    // Made after the chart, which it fills; the readout lambda below reaches it through this.
    FTable = std::make_unique<TSmTable>(this, m_chart);
    m_view->SetReadout([this](const QPointF& p) { return FTable->ReadoutAt(p); });
    m_redrawTimer = new QTimer(this);
    m_redrawTimer->setSingleShot(true);
    m_redrawTimer->setInterval(250);
    connect(m_redrawTimer, &QTimer::timeout, this, &TFormTableView::Redraw);
    // Each selection change restarts the timer, so a burst of clicks draws once, 250 ms after the
    // last one.
    connect(m_selection, &TGraphSelection::selectionChanged, m_redrawTimer, qOverload<>(&QTimer::start));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split, 1);

    auto* panel = new QWidget(this);
    panel->setFixedHeight(121);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    auto columnList = [&](const char* name) {
        auto* box = new QComboBox(panel);
        box->setObjectName(name);
        box->setMaxVisibleItems(25);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(16);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return box;
    };
    auto fileLabel = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(name);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return l;
    };
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel("Output file 1:", panel));
    lblOutputFile1 = fileLabel("lblOutputFile1", {});
    row1->addWidget(lblOutputFile1, 1);
    grid->addLayout(row1, 0, 0);
    auto* row2 = new QHBoxLayout;
    BtnOutfile2 = new QPushButton("&Output file 2...", panel);
    BtnOutfile2->setObjectName("BtnOutfile2");
    row2->addWidget(BtnOutfile2);
    lblOutputFile2 = fileLabel("lblOutputFile2", "<none>");
    lblOutputFile2->setTextFormat(Qt::PlainText);
    row2->addWidget(lblOutputFile2, 1);
    grid->addLayout(row2, 0, 1);

    CheckBox1 = new QCheckBox(panel);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(true);
    CbColumns1 = columnList("CbColumns1");
    CheckBox2 = new QCheckBox(panel);
    CheckBox2->setObjectName("CheckBox2");
    CbColumns2 = columnList("CbColumns2");
    auto* lists1 = new QHBoxLayout;
    lists1->addWidget(CheckBox1);
    lists1->addWidget(CbColumns1, 1);
    grid->addLayout(lists1, 1, 0);
    auto* lists2 = new QHBoxLayout;
    lists2->addWidget(CheckBox2);
    lists2->addWidget(CbColumns2, 1);
    grid->addLayout(lists2, 1, 1);

    auto button = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    BtnYaxis1 = button("Y-Axis 1", "BtnYaxis1");
    BtnYaxis2 = button("Y-Axis 2", "BtnYaxis2");
    BtnZoomReset = button("Reset &zoom", "BtnZoomReset");
    BtnZoomReset->setToolTip(
        "Drag a rectangle with the left button to zoom, hold the right button to move, "
        "double click to reset");
    BtnSave = button("&Save", "BtnSave");
    BtnPrint = button("Print...", "BtnPrint");
    BtnClose = button("&Close", "BtnClose");
    CbDateAxis = new QCheckBox("&Dates", panel);
    CbDateAxis->setObjectName("CbDateAxis");
    CbDateAxis->setToolTip("Calendar dates along the bottom axis instead of day numbers");
    auto* left = new QHBoxLayout;
    left->addWidget(BtnYaxis1);
    left->addWidget(CbDateAxis);
    left->addStretch(1);
    left->addWidget(BtnZoomReset);
    grid->addLayout(left, 2, 0);
    auto* right = new QHBoxLayout;
    right->addWidget(BtnYaxis2);
    right->addStretch(1);
    right->addWidget(BtnSave);
    right->addWidget(BtnPrint);
    right->addWidget(BtnClose);
    grid->addLayout(right, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(panel);

    auto* menu = new QMenu(BtnSave);
    menu->setObjectName("SaveMenu");
    menu->addAction("Save chart as &picture (PNG, SVG, PDF)...", this, &TFormTableView::SaveChartClick);
    // A copy uses the size the chart has on screen; a saved picture asks for its size.
    menu->addAction("&Copy chart", this, [this] { CopyChart(m_view->size()); });
    menu->addSeparator();
    menu->addAction("Export data to C&SV...", this, &TFormTableView::ExportCsvClick);
    menu->addAction("Export data to &workbook", this, &TFormTableView::ExportWorkbook);
    BtnSave->setMenu(menu);

    // Column and checkbox changes draw at once, not through the timer.
    connect(CbColumns1, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        FTable->SetYColumnOnDesc(t.toStdString(), 1);
        Redraw();
    });
    connect(CbColumns2, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        FTable->SetYColumnOnDesc(t.toStdString(), 2);
        Redraw();
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        FTable->SetActive(1, on);
        Redraw();
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        FTable->SetActive(2, on);
        Redraw();
    });
    connect(CbDateAxis, &QCheckBox::toggled, this, [this](bool on) {
        FTable->SetDateAxis(on);
        Redraw();
    });
    connect(BtnYaxis1, &QPushButton::clicked, this, [this] { YAxisClick(BtnYaxis1, 1); });
    connect(BtnYaxis2, &QPushButton::clicked, this, [this] { YAxisClick(BtnYaxis2, 2); });
    connect(BtnZoomReset, &QPushButton::clicked, m_view, &TSmChartView::ResetZoom);
    connect(BtnOutfile2, &QPushButton::clicked, this, &TFormTableView::BtnOutfile2Click);
    connect(BtnPrint, &QPushButton::clicked, this, &TFormTableView::BtnPrintClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    setWindowTitle(FromFileText(FTitle));
}

TFormTableView::~TFormTableView()
{
    // The chart of a large draw is let go a slice at a time after the window has gone, so
    // that closing does not wait for thousands of series.
    FTable.reset();
    QChart* old = m_view->chart();
    if (old->series().size() <= static_cast<qsizetype>(BuildSlice)) return;
    // The view gets an empty chart so the old one is detached, and a timer with no parent removes
    // 10 series every 10 ms, then deletes the chart and itself.
    m_view->setChart(new QChart);
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [old, timer] {
        if (RemoveSeriesQuickly(old, 10) > 0) return;
        delete old;
        timer->deleteLater();
    });
    timer->start();
}

QChart* TFormTableView::Chart() const { return m_chart; }

void TFormTableView::Reset(const std::string& FullName)
{
    FFullName[0] = FullName;
    // A reset starts again with only the first file; the second one must be chosen anew.
    FFullName[1].clear();
    setWindowTitle(FromFileText(FTitle));
    if (CurrentSession) {
        lblOutputFile1->setText(FromFileText(CurrentSession->FileManager.SMXName()));
        lblOutputFile1->setToolTip(FromFileText(CurrentSession->FileManager.SMXFullName()));
    } else {
        lblOutputFile1->setText(FileNamePart(FullName));
        lblOutputFile1->setToolTip(FromFileText(FullName));
    }
    lblOutputFile2->setText("<none>");
    lblOutputFile2->setToolTip({});
    // Blocked so that clearing does not fire currentTextChanged, which would set a Y column and
    // redraw.
    for (QComboBox* b : {CbColumns1, CbColumns2}) {
        const QSignalBlocker block(b);
        b->clear();
    }
    FTable->Reset(FFullName[0], 1);
    // Resetting slot 2 with its cleared name leaves it with no file.
    FTable->Reset(FFullName[1], 2);
    std::string observed;
    if (CurrentSession) {
        try {
            observed = FindSessionObservedFile(CurrentSession->FileManager);
        } catch (const std::exception&) {
            // A folder that cannot be listed has no observations to show.
        }
    }
    // An empty name only clears the observations.
    SetObservedFile(observed);
}

void TFormTableView::SetObservedFile(const std::string& fileName)
{
    // Cleared before reading, so a failed read leaves neither observations nor a file name.
    m_observedFile.clear();
    FTable->SetObservedData(nullptr);
    if (fileName.empty()) return;
    try {
        FTable->SetObservedData(std::make_shared<const TObservedData>(ReadObservedFile(fileName)));
        m_observedFile = fileName;
    } catch (const std::exception& e) {
        ShowError(std::string(e.what()) + "\nThe graph is drawn without observations.");
    }
}

void TFormTableView::SetTitle(const std::string& title)
{
    FTitle = title;
    FTable->SetTitle(title);
    setWindowTitle(FromFileText(title));
}

void TFormTableView::FillComboBox(int Nr, int OutType)
{
    QComboBox* box = Columns(Nr);
    const QSignalBlocker block(box);
    box->clear();
    // Nr is 1 or 2 and indexes FFullName[Nr - 1]; a slot without a file keeps an empty list.
    if (FFullName[Nr - 1].empty()) return;
    for (const TGraphColumn& c : GraphColumns(OutType))
        AddColumn(Nr, c.Name, c.Unit, c.Selectable, c.Description);
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

void TFormTableView::AddColumn(int Nr, const std::string& Name, const std::string& Units, bool Selectable,
                               const std::string& Description)
{
    // Every column goes to the table, but only selectable ones reach the list, so list positions
    // need not match column order.
    FTable->AddColumn(Name, Units, Description, Nr);
    if (Selectable) {
        QComboBox* box = Columns(Nr);
        const QSignalBlocker block(box);
        box->addItem(FromFileText(Description));
    }
}

void TFormTableView::SetYColumnsAndDraw()
{
    FTable->SetYColumnOnDesc(CbColumns1->currentText().toStdString(), 1);
    FTable->SetYColumnOnDesc(CbColumns2->currentText().toStdString(), 2);
    // Cancelling the listing of file 1 ends the whole draw; cancelling file 2 only switches it
    // off.
    if (!EnsureIndex(1)) throw EGraphCancelled();
    if (!EnsureIndex(2)) {
        // Without its list of tables the second file is not drawn.
        const QSignalBlocker block(CheckBox2);
        CheckBox2->setChecked(false);
        FTable->SetActive(2, false);
    }
    ListTables();
    DrawChosen();
}

void TFormTableView::Prepare() { SetYColumnsAndDraw(); }

bool TFormTableView::EnsureIndex(int Nr)
{
    const std::string& file = FFullName[Nr - 1];
    // The index is built once for each file and kept across redraws; a slot without a file needs
    // none.
    if (file.empty() || FTable->Index(Nr)) return true;
    std::vector<TGraphTable> index;
    const bool done = RunWithProgress(this, "Listing the runs of " + FileNamePart(file) + "...",
                                      [&](const TWorkProgress& progress) {
                                          return TSmTable::IndexFile(file, index, progress);
                                      });
    if (!done) return false;
    FTable->SetIndex(Nr, std::move(index));
    return true;
}

void TFormTableView::ListTables()
{
    const QSignalBlocker block(m_selection);
    // Blocked so that filling the lists does not send selectionChanged and schedule a second draw.
    m_selection->SetTables({FTable->Index(1), FTable->Index(2)});
}

void TFormTableView::DrawChosen()
{
    TBusyCursor busy;
    FTable->SetSelection(m_selection->Runs(), m_selection->Years());
    FTable->BeginDraw();
    auto finish = [this] {
        FTable->SetAxes();
        FillLegend();
    };
    try {
        // From 100 tables on, the series are read with progress; TBeside sets the reading-beside
        // flag for that time and clears it on leaving, even after an exception.
        if (FTable->SelectedTables() >= ReadBesideFrom) {
            struct TBeside {
                TSmTable& table;
                explicit TBeside(TSmTable& t) : table(t) { table.SetReadingBeside(true); }
                ~TBeside() { table.SetReadingBeside(false); }
            } beside(*FTable);
            RunWithProgress(this, "Reading the chosen runs...",
                            [this](const TWorkProgress& progress) { return FTable->ReadSeries(progress); });
        } else
            FTable->ReadSeries();
    } catch (...) {
        // Whatever was read before a failure is still shown.
        FTable->BuildSeries(0, FTable->Plotted().size());
        finish();
        throw;
    }
    const std::size_t n = FTable->Plotted().size();
    // Up to 50 series are built at once. 130 series are built as 0–50, 50–100 and 100–130, with
    // progress at 0, 50, 100 and then 130.
    if (n <= BuildSlice) {
        FTable->BuildSeries(0, n);
        finish();
        return;
    }
    // Built a slice at a time, the window painted in between.
    QProgressDialog progress("Drawing the chart...", "Cancel", 0, static_cast<int>(n), this);
    progress.setObjectName("WorkProgress");
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(200);
    std::size_t built = 0;
    while (built < n) {
        progress.setValue(static_cast<int>(built));
        // Cancel stops after the slice that was built, and KeepPlotted(built) keeps only those
        // series: a cancel at 100 of 130 keeps 100.
        if (progress.wasCanceled()) break;
        const std::size_t to = std::min(n, built + BuildSlice);
        FTable->BuildSeries(built, to);
        built = to;
    }
    progress.setValue(static_cast<int>(n));
    FTable->KeepPlotted(built);
    finish();
}

void TFormTableView::FillLegend()
{
    lbLegend->clear();
    const auto& plotted = FTable->Plotted();
    QStringList names;
    names.reserve(static_cast<qsizetype>(plotted.size()));
    // Plotted series come first and observations after, so observation i is legend item
    // plotted.size() + i.
    for (const TPlotSeries& p : plotted)
        names << FromFileText(p.Title);
    const auto& observed = FTable->Observed();
    for (const TPlotSeries& o : observed)
        names << FromFileText(o.Title);
    lbLegend->addItems(names);
    // A narrow legend cuts long names short; the tip gives them whole.
    for (int i = 0; i < lbLegend->count(); ++i)
        lbLegend->item(i)->setToolTip(names[i]);
    for (std::size_t i = 0; i < plotted.size(); ++i) {
        QPixmap swatch(14, 14);
        // Each plotted series gets the swatch of SeriesColour for its index.
        swatch.fill(TSmTable::SeriesColour(i));
        lbLegend->item(static_cast<int>(i))->setIcon(QIcon(swatch));
    }
    // Observations have a dot, in the colour of their series.
    for (std::size_t i = 0; i < observed.size(); ++i) {
        QPixmap swatch(14, 14);
        swatch.fill(Qt::transparent);
        QPainter painter(&swatch);
        painter.setRenderHint(QPainter::Antialiasing);
        // ObservedOwner(i) is the index of the series the observation belongs to, so its dot takes
        // that series' colour.
        const QColor colour = TSmTable::SeriesColour(FTable->ObservedOwner(i));
        painter.setPen(colour.darker(160));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(2.5, 2.5, 9, 9));
        painter.end();
        lbLegend->item(static_cast<int>(plotted.size() + i))->setIcon(QIcon(swatch));
    }
}

int TFormTableView::Go()
{
    // An exception from Prepare, such as a cancelled listing of file 1, leaves Go before exec, so
    // the window never opens; Redraw catches its errors instead.
    Prepare();
    return exec();
}

void TFormTableView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show made by the program; a spontaneous show, such as a restore, changes
    // nothing.
    if (m_shown || event->spontaneous()) return;
    m_shown = true;
    if (!FFullName[0].empty()) {
        {
            const QSignalBlocker block(CbColumns1);
            // The first column is chosen without signals; setChecked only sends toggled, and so
            // draws, when the state changes.
            CbColumns1->setCurrentIndex(CbColumns1->count() > 0 ? 0 : -1);
        }
        CheckBox1->setChecked(true);
    } else {
        // Without a first file, unchecking turns slot 1 off and draws through the toggled handler.
        CheckBox1->setChecked(false);
    }
}

// Errors of a redraw after the window is open are reported, and the window stays.
void TFormTableView::Redraw()
{
    // A change made while a large draw paints the window draws when that draw is done.
    if (m_drawing) {
        // The timer tries again 250 ms later, so the change is drawn once the current draw has
        // ended.
        m_redrawTimer->start();
        return;
    }
    // This draw covers any change still waiting on the timer.
    m_redrawTimer->stop();
    m_drawing = true;
    try {
        DrawChosen();
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    m_drawing = false;
}

void TFormTableView::YAxisClick(QPushButton* button, int Nr)
{
    // The caption alternates between the two axes, and ChangeVertAxis(Nr) moves file Nr's series
    // to the other axis.
    button->setText(button->text() == "Y-Axis 1" ? "Y-Axis 2" : "Y-Axis 1");
    FTable->ChangeVertAxis(Nr);
    Redraw();
}

ISmFileDialogs& TFormTableView::FileDialogs()
{
    // Dialogs set from outside come first; otherwise one Qt instance is made on first use and kept
    // by the window.
    if (!m_fileDialogs) {
        if (!m_qtFileDialogs) m_qtFileDialogs = std::make_unique<TQtFileDialogs>(this);
        m_fileDialogs = m_qtFileDialogs.get();
    }
    return *m_fileDialogs;
}

std::string TFormTableView::OutputDir() const
{
    // Without a session, dialogs start in the process's current directory.
    return CurrentSession ? CurrentSession->FileManager.OutPath() : plat::PathText(fs::current_path());
}

void TFormTableView::BtnOutfile2Click()
{
    TSmFileDialogOptions options;
    options.Title = "Open File...";
    options.Filter = "Output Files (*.out)|*.out";
    options.InitialDir = OutputDir();
    std::string fileName;
    if (!FileDialogs().OpenFile(options, fileName)) return;
    // A name without an extension gets ".out".
    if (plat::PathOf(fileName).extension().empty()) fileName += ".out";
    try {
        FFullName[1] = fileName;
        lblOutputFile2->setText(FileNamePart(fileName));
        lblOutputFile2->setToolTip(FromFileText(fileName));
        {
            const QSignalBlocker block(CheckBox2);
            CheckBox2->setChecked(true);
        }
        FTable->SetActive(2, true);
        FTable->Reset(FFullName[1], 2);
        int kind = 1;
        // A non-empty title without "Potential" takes file 2 as water-limited: its first water
        // table decides on kind 2 with groundwater or 3 without; otherwise the kind stays 1.
        if (!FTitle.empty() && FTitle.find("Potential") == std::string::npos) {
            TDetailedOutput second(fileName);
            second.ReadOutputFile(plat::PathText(dx::ResolveCase(fileName)));
            const TRunOutput& d = second.Data;
            // The layout of the file's own tables decides, as in the detailed output window.
            const bool gw = d.WaterList.empty() ? d.HasGroundwater
                                                : RunHasGroundwater(d.WaterList.front().Object, d.HasGroundwater);
            kind = gw ? 2 : 3;
        }
        FillComboBox(2, kind);
        SetYColumnsAndDraw();
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

void TFormTableView::BtnPrintClick()
{
    try {
        TChartLegendShown legend(m_chart);
        FTable->PrintLandscape();
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

void TFormTableView::SaveChart(const std::string& fileName, QSize size)
{
    TChartLegendShown legend(m_chart);
    SaveChartImage(m_chart, fileName, size);
}

void TFormTableView::CopyChart(QSize size)
{
    TChartLegendShown legend(m_chart);
    CopyChartToClipboard(m_chart, size);
}

std::string TFormTableView::XColumnName() const { return FTable->ChartInfo(1).FXColumn; }

void TFormTableView::ExportCsv(const std::string& fileName)
{
    WriteGridCsv(TPlotGrid(FTable->Plotted(), XColumnName(), &FTable->Observed()), fileName);
}

void TFormTableView::ExportWorkbook()
{
    try {
        TBusyCursor busy;
        // A workbook set from outside is used; otherwise the window's own is made once and reused
        // by later exports.
        TOLEExcel* book = m_workbook;
        if (!book) {
            if (!m_ownWorkbook) m_ownWorkbook = std::make_unique<TOLEExcel>(ResultWorkbookName("graph"));
            book = m_ownWorkbook.get();
        }
        if (!book->IsCreated()) book->CreateExcelInstance();
        book->CreateNewSheet("Graph");
        // The title and both file names go in rows from cell 1,1, and the data starts at row 4.
        book->StringListToExcelAt({"TITLE:", FTitle, "FILE 1:", FFullName[0], "FILE 2:", FFullName[1]}, 1, 1);
        book->StringGridToExcelAt(TPlotGrid(FTable->Plotted(), XColumnName(), &FTable->Observed()), 4);
        book->SetVisible(true);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

void TFormTableView::SaveChartClick()
{
    TSmFileDialogOptions options;
    options.Title = "Save chart as picture";
    options.Filter = "Pictures (*.png *.svg *.pdf)|*.png;*.svg;*.pdf";
    options.InitialDir = OutputDir();
    options.FileName = (CurrentSession ? CurrentSession->FileManager.SMXName() : std::string("SMX")) + " graph.png";
    options.OverwritePrompt = true;
    std::string fileName;
    if (!FileDialogs().SaveFile(options, fileName)) return;
    const std::string ext = dx::UpperCase(plat::PathText(plat::PathOf(fileName).extension()));
    // Other extensions, or none, become ".png", so "chart.jpg" is saved as "chart.png".
    if (ext != ".PNG" && ext != ".SVG" && ext != ".PDF")
        fileName = plat::PathText(plat::PathOf(fileName).replace_extension(".png"));
    QSize size = m_view->size();
    // Cancelling the size dialog saves nothing.
    if (!AskPictureSize(this, size)) return;
    try {
        TBusyCursor busy;
        SaveChart(fileName, size);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

void TFormTableView::ExportCsvClick()
{
    TSmFileDialogOptions options;
    options.Title = "Export data";
    options.Filter = "Comma-separated values (*.csv)|*.csv";
    options.InitialDir = OutputDir();
    options.FileName = (CurrentSession ? CurrentSession->FileManager.SMXName() : std::string("SMX")) + " graph.csv";
    options.OverwritePrompt = true;
    std::string fileName;
    if (!FileDialogs().SaveFile(options, fileName)) return;
    // The check ignores case, so "data.CSV" is kept and "data.txt" becomes "data.csv".
    if (dx::UpperCase(plat::PathText(plat::PathOf(fileName).extension())) != ".CSV")
        fileName = plat::PathText(plat::PathOf(fileName).replace_extension(".csv"));
    try {
        ExportCsv(fileName);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}
