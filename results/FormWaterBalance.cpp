/*
 * Builds the water-balance dialog: two stacked-bar charts, whole system and root zone, share one
 * grid cell, with a column of buttons laid over them. The constructor makes each chart through
 * MakeChart, which hands back that chart's series, value axis and depth effect. On the first
 * non-spontaneous show, BuildCharts finds the balance in OutputData whose run name, run year and
 * rain year all match. It then makes eleven bar sets, seven for the whole chart and four for the
 * root chart, fills each with an INIT + IN and a FINAL + OUT value, and fits both axes. The
 * buttons swap the visible chart, turn the depth effect on or off for both charts, and print
 * whichever chart is shown.
 */
#include "results/FormWaterBalance.h"

#include <QGridLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <stdexcept>

#include "output/DetailedOutput.h"
#include "results/ChartOutput.h"
#include "results/ChartPrinter.h"
#include "results/ChartView.h"
#include "results/DepthEffect.h"
#include "results/ResultText.h"
#include "textio/Dialogs.h"
#include "textio/StrUtils.h"
#include "ui/WindowPlacement.h"

namespace {

// The legend names of one series; With is used only when the balance was read with groundwater and
// the entry is not null.
struct TSeriesTitle {
    const char* Without;
    const char* With;  // with groundwater; nullptr: the same
};

// The index is shared with the rows of BalancePairs and with m_series: entries 0 to 6 go to the
// whole-system chart, 7 to 10 to the root-zone chart.
const TSeriesTitle titles[11] = {
    {"init max root zone - final max root zone", "init within 10 m - final within 10 m"},
    {"init surf storage - final surf storage", nullptr},
    {"irrigation - evap water surface", nullptr},
    {"rainfall - evap soil surface", nullptr},
    {"transpiration", nullptr},
    {"surface runoff", nullptr},
    {"lost to deep soil", "lost to drains"},
    {"initial water stock - final water stock", nullptr},
    {"infiltration - evap soil surface", nullptr},
    {"added by root growth - transpiration", nullptr},
    {"perculation", "capillary rise - perculation"},
};

// Distinct colours within each chart.
const QRgb colours[7] = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0x17becf, 0xd62728, 0x9467bd, 0x8c564b};

// The standard conversion: "." as decimal separator, and anything else is an error.
double Value(const Str16& text)
{
    double v = 0;
    // Blanks around the number are trimmed before parsing; on failure the message quotes the
    // untrimmed text.
    if (!TryStrToFloat(TrimBlanks(text.view()), v))
        throw std::runtime_error("'" + text.str() + "' is not a valid floating point value");
    return v;
}

// The value pairs (INIT + IN, FINAL + OUT) of the eleven series; a missing value is 0.
void BalancePairs(const TWaterBalance& b, const Str16* pairs[11][2])
{
    // Static so that its address stays valid after return, since pairs keeps pointers to it; it
    // fills the INIT + IN side of series that have none.
    static const Str16 zero("0");
    const Str16* p[11][2] = {
        {&b.InitMaxRootZone, &b.FinalMaxRootZone},
        {&b.InitSurfStorage, &b.FinalSurfStorage},
        {&b.Irrigation, &b.EvapWaterSurface},
        {&b.Rainfall, &b.EvapSoilSurface},
        {&zero, &b.Transpiration},
        {&zero, &b.SurfaceRunoff},
        {&zero, &b.LostToDeepSoil},
        {&b.InitialWaterStock, &b.FinalWaterStock},
        {&b.Infiltration, &b.EvapSoilSurfaceRoot},
        {&b.AddedByRootGrowth, &b.TranspirationRoot},
        {&b.CapillaryRise, &b.Perculation},
    };
    // Copies the 22 pointers row by row into the caller's array; all except zero point into b, so
    // b must outlive every use of pairs.
    std::copy(&p[0][0], &p[0][0] + 22, &pairs[0][0]);
}

// Sums each bar's positive values and its negative values apart, over categories 0 and 1; a set
// with fewer values counts 0. Example: values 3, -1 and 2 in category 0 and 4, 0 and 0 in category
// 1 give top 5 and bottom -1, so the range is -1 to 5.25 before nice numbers. With nothing
// positive the top is 1.
void FitAxis(QValueAxis* axis, const QList<QBarSet*>& sets)
{
    double top = 0, bottom = 0;
    for (int i = 0; i < 2; ++i) {
        double up = 0, down = 0;
        for (const QBarSet* s : sets) {
            const double v = i < s->count() ? s->at(i) : 0;
            (v > 0 ? up : down) += v;
        }
        top = std::max(top, up);
        bottom = std::min(bottom, down);
    }
    axis->setRange(bottom, top > 0 ? top * 1.05 : 1);
    axis->applyNiceNumbers();
}

}  // namespace

TFormWaterBalance::TFormWaterBalance(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormWaterBalance");
    setWindowTitle("Water balance");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("helpContext", 231);
    // Wider than the design so that the legend's long names fit beside the bars.
    resize(760, 470);
    setMinimumSize(680, 424);
    RememberPlacement(*this, "WaterBalance", QSize(900, 600));

    ChartWaterBalanceWhole =
        MakeChart("ChartWaterBalanceWhole", "WHOLE SYSTEM", 19, m_whole, m_wholeAxis, m_wholeDepth);
    ChartWaterBalanceRoot = MakeChart("ChartWaterBalanceRoot", "ROOT ZONE", 16, m_root, m_rootAxis, m_rootDepth);
    // Both views sit in the same grid cell, so visibility alone decides which chart is seen; the
    // whole system shows first.
    ChartWaterBalanceRoot->hide();

    auto* buttons = new QWidget(this);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, buttons);
        b->setObjectName(name);
        b->setFixedSize(90, 26);
        // Without auto-default, pressing Enter in the dialog does not trigger whichever button has
        // focus.
        b->setAutoDefault(false);
        column->addWidget(b);
        return b;
    };
    BtnChart = button("Root Zone", "BtnChart");
    Btn3D = button("3-D", "Btn3D");
    BtnPrint = button("Print...", "BtnPrint");
    BtnClose = button("Close", "BtnClose");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(ChartWaterBalanceWhole, 0, 0);
    // Same cell as the whole chart, laid one over the other.
    grid->addWidget(ChartWaterBalanceRoot, 0, 0);
    // The buttons stand over the charts' right side.
    grid->addWidget(buttons, 0, 0, Qt::AlignRight | Qt::AlignTop);
    buttons->setContentsMargins(0, 8, 8, 0);
    // Raised so that the buttons are drawn above the chart views that share their cell.
    buttons->raise();

    // Three-dimensional at start.
    m_wholeDepth->SetEnabled(true);
    // IsThreeD reads only the whole chart's effect, so both effects must be kept in step, as
    // Btn3DClick does.
    m_rootDepth->SetEnabled(true);

    connect(BtnChart, &QPushButton::clicked, this, &TFormWaterBalance::BtnChartClick);
    connect(Btn3D, &QPushButton::clicked, this, &TFormWaterBalance::Btn3DClick);
    connect(BtnPrint, &QPushButton::clicked, this, &TFormWaterBalance::BtnPrintClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TFormWaterBalance::~TFormWaterBalance() = default;

// The chart goes to the returned view, which takes ownership of it; the series, axes and depth
// effect passed back are children of that chart.
QChartView* TFormWaterBalance::MakeChart(const char* name, const QString& title, int titlePixels,
                                         QStackedBarSeries*& series, QValueAxis*& axis, TDepthEffect*& depth)
{
    auto* chart = new TTitledChart;
    chart->SetLeftTitle(title, titlePixels);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setBackgroundVisible(false);
    QFont small = chart->legend()->font();
    small.setPixelSize(11);
    chart->legend()->setFont(small);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    // Room on the right for the buttons above the legend.
    QMargins m = chart->margins();
    m.setRight(8);
    chart->setMargins(m);
    series = new QStackedBarSeries(chart);
    series->setLabelsVisible(false);
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis(chart);
    chart->addAxis(categories, Qt::AlignBottom);
    axis = new QValueAxis(chart);
    axis->setTitleText("(cm)");
    axis->setLabelFormat("%g");
    chart->addAxis(axis, Qt::AlignLeft);
    // The category axis must be attached before the value axis, because BuildCharts finds it as
    // the front of attachedAxes.
    series->attachAxis(categories);
    series->attachAxis(axis);
    depth = new TDepthEffect(chart, series);
    auto* view = new QChartView(chart, this);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// The whole chart's flag stands for both charts.
bool TFormWaterBalance::IsThreeD() const { return m_wholeDepth->IsEnabled(); }

void TFormWaterBalance::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore, and never build. m_built
    // is set before building, so a build that throws is not retried on later shows.
    if (m_built || event->spontaneous()) return;
    m_built = true;
    try {
        BuildCharts();
    } catch (const std::exception& e) {
        // The error is reported here rather than thrown out of the event handler.
        ShowError(e.what());
    }
}

void TFormWaterBalance::BuildCharts()
{
    // Set here too, so a direct call before the window is shown stops a second build at show time.
    m_built = true;
    // Clearing deletes the bar sets of an earlier build before new ones are made.
    m_whole->clear();
    m_root->clear();
    const TRunOutput* data = OutputData ? &OutputData->Data : nullptr;
    const TWaterBalance* found = nullptr;
    if (data)
        for (const auto& e : data->BalanceList)
            if (e.Object.RunName == RunName && e.Object.RunYear == RunYear && e.Object.RainYear == RainYear) {
                found = &e.Object;
                break;
            }
    // The titles follow the layout the balance was read with.
    const bool gw = found ? found->Groundwater : data && data->HasGroundwater;
    for (int i = 0; i < 11; ++i) {
        const char* title = gw && titles[i].With ? titles[i].With : titles[i].Without;
        m_series[i] = new QBarSet(title);
        // Series 7 to 10 reuse colours 0 to 3, so colours differ within each chart.
        m_series[i]->setColor(colours[i < 7 ? i : i - 7]);
        m_series[i]->setBorderColor(QColor(colours[i < 7 ? i : i - 7]).darker(120));
        (i < 7 ? m_whole : m_root)->append(m_series[i]);
    }
    static_cast<QBarCategoryAxis*>(m_whole->attachedAxes().front())->setCategories({"INIT + IN", "FINAL + OUT"});
    static_cast<QBarCategoryAxis*>(m_root->attachedAxes().front())->setCategories({"INIT + IN", "FINAL + OUT"});
    setWindowTitle(FromFileText("Waterbalance - " + RunName + ", " + RunYear + ", " + RainYear));
    const bool hasWhole = data && data->HasWaterBalance;
    const bool hasRoot = data && data->HasRootZone;
    // The switch button appears only when the file has both balances.
    BtnChart->setVisible(hasWhole && hasRoot);
    if (hasWhole) {
        BtnChart->setText("Root Zone");
        ShowWhole(true);
    } else {
        // With neither balance both charts stay hidden.
        ChartWaterBalanceWhole->hide();
        ChartWaterBalanceRoot->setVisible(hasRoot);
    }
    // With no matching balance the sets stay empty, so the bars are empty and each axis falls back
    // to 0 to 1.
    if (found) {
        const Str16* pairs[11][2];
        BalancePairs(*found, pairs);
        for (int i = 0; i < 11; ++i) {
            const bool present = i < 7 ? hasWhole : hasRoot;
            // A chart the file lacks gets zeros without parsing; for example row 4 gives 0 for
            // INIT + IN and transpiration for FINAL + OUT.
            m_series[i]->append(present ? Value(*pairs[i][0]) : 0.0);
            m_series[i]->append(present ? Value(*pairs[i][1]) : 0.0);
        }
    }
    // Fitted after filling, since FitAxis reads the sets' values.
    FitAxis(m_wholeAxis, m_whole->barSets());
    FitAxis(m_rootAxis, m_root->barSets());
    m_wholeDepth->Update();
    m_rootDepth->Update();
}

void TFormWaterBalance::ShowWhole(bool whole)
{
    ChartWaterBalanceWhole->setVisible(whole);
    ChartWaterBalanceRoot->setVisible(!whole);
}

void TFormWaterBalance::BtnChartClick()
{
    // The button's caption is the state: "Root Zone" means the whole system is showing now.
    const bool toRoot = BtnChart->text() == "Root Zone";
    BtnChart->setText(toRoot ? "Whole System" : "Root Zone");
    ShowWhole(!toRoot);
}

void TFormWaterBalance::Btn3DClick()
{
    // Flips both charts from the whole chart's state.
    const bool on = !IsThreeD();
    m_wholeDepth->SetEnabled(on);
    m_rootDepth->SetEnabled(on);
}

void TFormWaterBalance::BtnPrintClick()
{
    // Prints the root chart unless it was hidden, otherwise the whole chart.
    QChart* chart = (!ChartWaterBalanceRoot->isHidden() ? ChartWaterBalanceRoot : ChartWaterBalanceWhole)->chart();
    try {
        PrintGraph(
            [chart](QPainter& painter, const QRectF& page) {
                // Leaves a 5% margin on every side; a 1000 by 700 page draws into the rectangle
                // from (50, 35) to (950, 665).
                RenderChart(chart, painter,
                            page.adjusted(page.width() * 0.05, page.height() * 0.05, -page.width() * 0.05,
                                          -page.height() * 0.05));
            },
            QPageLayout::Landscape, GraphPdfName("water balance"));
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}
