#include "results/SmTable.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "results/ChartOutput.h"
#include "results/ChartPrinter.h"
#include "results/ChartView.h"
#include "results/ResultText.h"
#include "textio/Dialogs.h"

namespace {

std::optional<bool> forcedOpenGL;

bool DetectOpenGL()
{
    if (const char* env = std::getenv("SEMORA_CHART_OPENGL")) return env[0] == '1';
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal" || platform == "vnc") return false;
    QOpenGLContext context;
    if (!context.create()) return false;
    QOffscreenSurface surface;
    surface.create();
    if (!context.makeCurrent(&surface)) return false;
    const QString renderer =
        QString::fromLatin1(reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)));
    context.doneCurrent();
    // A software rasteriser draws no faster than the chart's own painting.
    return !renderer.contains("llvmpipe", Qt::CaseInsensitive) && !renderer.contains("softpipe", Qt::CaseInsensitive) &&
           !renderer.contains("swrast", Qt::CaseInsensitive);
}

// Distinct colours for any number of series: steps of the golden angle round the colour wheel.
QColor SeriesColour(std::size_t i)
{
    static const QColor first[] = {QColor(31, 119, 180),  QColor(214, 39, 40),   QColor(44, 160, 44),
                                   QColor(255, 127, 14),  QColor(148, 103, 189), QColor(140, 86, 75),
                                   QColor(227, 119, 194), QColor(23, 190, 207),  QColor(188, 189, 34)};
    if (i < std::size(first)) return first[i];
    const int hue = static_cast<int>(std::fmod(i * 137.508, 360.0));
    return QColor::fromHsv(hue, 200, i % 2 ? 170 : 215);
}

// 1, 2 or 5 times a power of ten, at least raw.
double NiceStep(double raw)
{
    if (!(raw > 0)) return 1;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * mag >= raw) return f * mag;
    return 10 * mag;
}

}  // namespace

bool TSmTable::UseOpenGL()
{
    if (!forcedOpenGL) forcedOpenGL = DetectOpenGL();
    return *forcedOpenGL;
}

void TSmTable::SetUseOpenGL(bool on) { forcedOpenGL = on; }

TSmTable::TSmTable(QObject* form, QChart* chart)
    : FForm(form), FChart(chart), m_bottom(new QCategoryAxis), m_left(new QValueAxis), m_right(new QValueAxis)
{
    FChartInfo[0].FActive = true;
    FChartInfo[1].FActive = false;
    FChartInfo[0].FYAxis = TYAxis::Left;
    FChartInfo[1].FYAxis = TYAxis::Right;
    m_bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    FChart->addAxis(m_bottom, Qt::AlignBottom);
    FChart->addAxis(m_left, Qt::AlignLeft);
    FChart->addAxis(m_right, Qt::AlignRight);
    for (QValueAxis* a : {m_left, m_right})
        a->setLabelFormat("%g");
    QObject::connect(m_bottom, &QValueAxis::rangeChanged, FChart,
                     [this](qreal min, qreal max) { UpdateBottomLabels(min, max); });
}

TSmTable::~TSmTable() = default;

void TSmTable::Reset(const std::string& FullName, int Nr)
{
    FreeSeries();
    TChartInfo& c = FChartInfo[Nr - 1];
    c.FColumnNames.clear();
    c.FColumnUnits.clear();
    c.FColumnDesc.clear();
    c.FFullName = FullName;
}

void TSmTable::AddColumn(const std::string& Name, const std::string& Units, const std::string& Desc, int Nr)
{
    TChartInfo& c = FChartInfo[Nr - 1];
    c.FColumnNames.push_back(Name);
    c.FColumnUnits.push_back(Units);
    c.FColumnDesc.push_back(Desc);
}

void TSmTable::SetYColumnOnDesc(const std::string& Desc, int nr)
{
    TChartInfo& c = FChartInfo[nr - 1];
    const int i = c.IndexOfDesc(Desc);
    if (i >= 0) c.FYColumn = c.FColumnNames[i];
}

std::string TSmTable::GetXColumnDesc(int Nr) const
{
    const TChartInfo& c = FChartInfo[Nr - 1];
    const int i = c.IndexOfName(c.FXColumn);
    return i < 0 ? std::string() : c.FColumnDesc[i];
}

std::string TSmTable::GetYColumnDesc(int Nr) const
{
    const TChartInfo& c = FChartInfo[Nr - 1];
    const int i = c.IndexOfName(c.FYColumn);
    return i < 0 ? std::string() : c.FColumnDesc[i];
}

std::string TSmTable::GetYColumnUnit(int Nr) const
{
    const TChartInfo& c = FChartInfo[Nr - 1];
    const int i = c.IndexOfName(c.FYColumn);
    return i < 0 ? std::string() : c.FColumnUnits[i];
}

void TSmTable::ChangeVertAxis(int Nr)
{
    TChartInfo& c = FChartInfo[Nr - 1];
    c.FYAxis = c.FYAxis == TYAxis::Right ? TYAxis::Left : TYAxis::Right;
}

void TSmTable::SetActive(int Nr, bool Active) { FChartInfo[Nr - 1].FActive = Active; }

void TSmTable::FreeSeries()
{
    FChart->removeAllSeries();
    m_built.clear();
    m_plotted.clear();
    m_labels.clear();
}

void TSmTable::Draw()
{
    TBusyCursor busy;
    FreeSeries();
    if (auto* titled = dynamic_cast<TTitledChart*>(FChart))
        titled->SetLeftTitle(FromFileText(FTitle));
    else
        FChart->setTitle(FromFileText(FTitle));
    // Whatever was read before a failure is still shown.
    try {
        for (int nr = 1; nr <= 2; ++nr)
            ReadChartSeries(FChartInfo[nr - 1], nr, FUnitOffset, FBottomAxisTitle, m_plotted);
    } catch (...) {
        BuildSeries();
        SetAxes();
        throw;
    }
    BuildSeries();
    SetAxes();
}

void TSmTable::BuildSeries()
{
    const bool gl = UseOpenGL();
    QBarSeries* bars[2] = {nullptr, nullptr};
    std::size_t longest = 0;
    for (std::size_t i = 0; i < m_plotted.size(); ++i) {
        const TPlotSeries& p = m_plotted[i];
        const QColor colour = SeriesColour(i);
        if (p.Bars) {
            // The tables of one chart share one bar series, so that their bars stand side by side.
            QBarSeries*& b = bars[p.Chart - 1];
            if (!b) {
                b = new QBarSeries(FForm);
                b->setLabelsVisible(false);
                b->setBarWidth(0.9);
            }
            auto* set = new QBarSet(FromFileText(p.Title), b);
            QList<qreal> values(p.Y.begin(), p.Y.end());
            set->append(values);
            set->setColor(colour);
            set->setBorderColor(colour);
            b->append(set);
            m_built.push_back(b);
        } else {
            auto* s = new QLineSeries(FForm);
            s->setName(FromFileText(p.Title));
            s->setPen(QPen(colour, 2));
            s->setUseOpenGL(gl);
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(p.Y.size()));
            for (std::size_t k = 0; k < p.Y.size(); ++k)
                points.append(QPointF(static_cast<qreal>(k), p.Y[k]));
            s->replace(points);
            FChart->addSeries(s);
            s->attachAxis(m_bottom);
            s->attachAxis(AxisY(p.Axis));
            m_built.push_back(s);
        }
        if (p.Labels.size() > longest) {
            for (std::size_t k = longest; k < p.Labels.size(); ++k)
                m_labels.push_back(p.Labels[k]);
            longest = p.Labels.size();
        }
    }
    for (int nr = 0; nr < 2; ++nr)
        if (bars[nr]) {
            FChart->addSeries(bars[nr]);
            bars[nr]->attachAxis(m_bottom);
            bars[nr]->attachAxis(AxisY(FChartInfo[nr].FYAxis));
        }
}

void TSmTable::SetAxes()
{
    m_left->setTitleText({});
    m_right->setTitleText({});
    const TChartInfo& c1 = FChartInfo[0];
    const TChartInfo& c2 = FChartInfo[1];
    if (c1.FActive && !c1.FAxisTitle.empty()) AxisY(c1.FYAxis)->setTitleText(FromFileText(c1.FAxisTitle));
    if (c2.FActive && !c2.FAxisTitle.empty()) {
        QValueAxis* a = AxisY(c2.FYAxis);
        const QString t = FromFileText(c2.FAxisTitle);
        a->setTitleText(a->titleText().isEmpty() ? t : a->titleText() + "    " + t);
    }
    for (TYAxis axis : {TYAxis::Left, TYAxis::Right}) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const TPlotSeries& p : m_plotted)
            if (p.Axis == axis)
                for (double v : p.Y) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
        if (lo > hi) continue;
        // A tenth above the largest value; also when that value is negative.
        double top = hi + 0.1 * std::fabs(hi);
        if (top <= lo) top = lo + 1;
        QValueAxis* a = AxisY(axis);
        a->setRange(lo, top);
        // Ticks at round numbers from 0, whatever the range's ends.
        a->setTickType(QValueAxis::TicksDynamic);
        a->setTickAnchor(0);
        a->setTickInterval(NiceStep((top - lo) / 5));
    }
    m_bottom->setTitleText(FromFileText(FBottomAxisTitle));
    const bool anyBars = std::any_of(m_plotted.begin(), m_plotted.end(), [](const TPlotSeries& p) { return p.Bars; });
    const double n = static_cast<double>(m_labels.size());
    if (n > 0) m_bottom->setRange(anyBars ? -0.5 : 0.0, anyBars ? n - 0.5 : std::max(1.0, n - 1));
    UpdateBottomLabels(m_bottom->min(), m_bottom->max());
}

// Labels at whole point numbers, about ten of them whatever the zoom.
void TSmTable::UpdateBottomLabels(double min, double max)
{
    if (m_labelling) return;
    m_labelling = true;
    for (const QString& l : m_bottom->categoriesLabels())
        m_bottom->remove(l);
    if (!m_labels.empty() && max > min) {
        const double step = NiceStep(std::max(1.0, (max - min) / 10.0));
        const long long last =
            std::min<long long>(static_cast<long long>(std::floor(max)), static_cast<long long>(m_labels.size()) - 1);
        QStringList used;
        for (long long k = static_cast<long long>(std::ceil(std::max(0.0, min) / step) * step); k <= last;
             k += static_cast<long long>(step)) {
            QString text = FromFileText(m_labels[static_cast<std::size_t>(k)]);
            // Labels must differ; a repeated day (a new year) gets an invisible mark.
            while (used.contains(text))
                text += QChar(0x200B);
            used << text;
            m_bottom->append(text, static_cast<qreal>(k));
        }
    }
    m_labelling = false;
}

QString TSmTable::ReadoutAt(const QPointF& chartPos) const
{
    double best = 12.0;  // pixels
    QString text;
    for (std::size_t i = 0; i < m_plotted.size(); ++i) {
        QAbstractSeries* s = m_built[i];
        if (!s->isVisible()) continue;
        const TPlotSeries& p = m_plotted[i];
        const long long k = std::llround(FChart->mapToValue(chartPos, s).x());
        if (k < 0 || k >= static_cast<long long>(p.Y.size())) continue;
        const QPointF at = FChart->mapToPosition(QPointF(static_cast<qreal>(k), p.Y[k]), s);
        const double d = std::fabs(at.y() - chartPos.y());
        if (d < best) {
            best = d;
            const std::string& x = FChartInfo[p.Chart - 1].FXColumn;
            text = FromFileText(p.Title) + "\n" + FromFileText(x) + " " + FromFileText(p.Labels[k]) + ": " +
                   QString::fromStdString(PlotNumber(p.Y[k]));
        }
    }
    return text;
}

void TSmTable::PrintOrientation(int aOrientation)
{
    QChart* chart = FChart;
    PrintGraph(
        [chart](QPainter& painter, const QRectF& page) {
            // Margins of 15, 24, 15 and 24 percent (left, top, right, bottom).
            const QRectF target(page.x() + page.width() * 0.15, page.y() + page.height() * 0.24, page.width() * 0.70,
                                page.height() * 0.52);
            RenderChart(chart, painter, target);
        },
        aOrientation == 0 ? QPageLayout::Landscape : QPageLayout::Portrait, GraphPdfName("graph"));
}
