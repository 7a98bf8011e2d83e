/*
 * Keeps up to two chart descriptions and turns the tables of their files into series on a chart it
 * does not own. A draw runs in order: BeginDraw empties the chart and sets its title. ReadSeries
 * fills m_plotted from each chart's file, optionally only from selected tables, and indexes a file
 * the first time it is needed. BuildSeries makes one line or bar series per plotted entry and
 * keeps it in m_built at the same index. SetAxes adds the observations and sets the axis titles,
 * ranges and bottom labels. The bottom labels are rebuilt whenever that axis's range or the
 * chart's geometry changes, and read-outs map a chart position back to the nearest plotted or
 * observed point.
 */
#include "results/SmTable.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QDate>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "results/ChartOutput.h"
#include "results/ChartPrinter.h"
#include "results/ChartView.h"
#include "results/GraphObserved.h"
#include "observed/ObservedData.h"
#include "results/ResultText.h"
#include "textio/Dialogs.h"

namespace {

// Empty until the first UseOpenGL call; from then on it holds the detected choice, or whatever
// SetUseOpenGL stored, for the rest of the process.
std::optional<bool> forcedOpenGL;

// The environment variable decides first: a first character of '1' turns OpenGL on, and any other
// value turns it off. Headless platforms, and a context that cannot be created or made current,
// also give false; otherwise the renderer string decides.
bool DetectOpenGL()
{
    if (const char* env = std::getenv("SEMORA_CHART_OPENGL")) return env[0] == '1';
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal" || platform == "vnc") return false;
    QOpenGLContext context;
    if (!context.create()) return false;
    // A context must be current on some surface before glGetString answers, and an offscreen
    // surface needs no window.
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

}  // namespace

// Distinct colours for any number of series: steps of the golden angle round the colour wheel.
QColor TSmTable::SeriesColour(std::size_t i)
{
    static const QColor first[] = {QColor(31, 119, 180),  QColor(214, 39, 40),   QColor(44, 160, 44),
                                   QColor(255, 127, 14),  QColor(148, 103, 189), QColor(140, 86, 75),
                                   QColor(227, 119, 194), QColor(23, 190, 207),  QColor(188, 189, 34)};
    // The nine fixed colours come first. Index 9 gives hue fmod(9 × 137.508, 360) = 157 with value
    // 170 (odd index), and index 10 gives hue 295 with value 215, so neighbours also differ in
    // brightness.
    if (i < std::size(first)) return first[i];
    const int hue = static_cast<int>(std::fmod(i * 137.508, 360.0));
    return QColor::fromHsv(hue, 200, i % 2 ? 170 : 215);
}

namespace {

// 1, 2 or 5 times a power of ten, at least raw.
double NiceStep(double raw)
{
    // Zero, negative and NaN inputs all fall back to a step of 1.
    if (!(raw > 0)) return 1;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    // Worked: raw 37 gives mag 10; 10 and 20 fall short, so the step is 50. Raw 95 passes 50 as
    // well and returns 100.
    for (double f : {1.0, 2.0, 5.0})
        if (f * mag >= raw) return f * mag;
    return 10 * mag;
}

}  // namespace

qsizetype RemoveSeriesQuickly(QChart* chart, qsizetype count)
{
    // Emptied and cut from their axes first, and taken from the end, a chart of thousands of
    // series lets them go many times faster than removeAllSeries.
    const QList<QAbstractSeries*> all = chart->series();
    qsizetype removed = 0;
    // Walks back from the last series; a count above the number of series stops at the first one,
    // leaving none.
    for (qsizetype i = all.size() - 1; i >= 0 && removed < count; --i, ++removed) {
        QAbstractSeries* s = all[i];
        for (QAbstractAxis* a : s->attachedAxes())
            s->detachAxis(a);
        if (auto* xy = qobject_cast<QXYSeries*>(s)) xy->clear();
        chart->removeSeries(s);
        delete s;
    }
    return all.size() - removed;
}

bool TSmTable::UseOpenGL()
{
    // Detection runs only once, on the first call, unless SetUseOpenGL has already chosen.
    if (!forcedOpenGL) forcedOpenGL = DetectOpenGL();
    return *forcedOpenGL;
}

void TSmTable::SetUseOpenGL(bool on) { forcedOpenGL = on; }

TSmTable::TSmTable(QObject* form, QChart* chart)
    : FForm(form), FChart(chart), m_bottom(new QCategoryAxis), m_left(new QValueAxis), m_right(new QValueAxis)
{
    // Chart 1 starts active on the left axis, chart 2 inactive on the right.
    FChartInfo[0].FActive = true;
    FChartInfo[1].FActive = false;
    FChartInfo[0].FYAxis = TYAxis::Left;
    FChartInfo[1].FYAxis = TYAxis::Right;
    m_bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    FChart->addAxis(m_bottom, Qt::AlignBottom);
    FChart->addAxis(m_left, Qt::AlignLeft);
    FChart->addAxis(m_right, Qt::AlignRight);
    // %g keeps the tick labels short by dropping trailing zeros.
    for (QValueAxis* a : {m_left, m_right})
        a->setLabelFormat("%g");
    // The lambdas capture this. FChart as context ties them to the chart's life, and the
    // destructor cuts them if this object goes first.
    m_connections[0] = QObject::connect(m_bottom, &QValueAxis::rangeChanged, FChart,
                                        [this](qreal min, qreal max) { UpdateBottomLabels(min, max); });
    // A new size of the chart makes room for more or fewer labels.
    m_connections[1] = QObject::connect(
        FChart, &QGraphicsWidget::geometryChanged, FChart,
        [this] { UpdateBottomLabels(m_bottom->min(), m_bottom->max()); }, Qt::QueuedConnection);
}

TSmTable::~TSmTable()
{
    // The chart may outlive this keeper of its labels.
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
}

void TSmTable::Reset(const std::string& FullName, int Nr)
{
    // Any reset empties the whole chart, including the series and observations of both charts.
    FreeSeries();
    TChartInfo& c = FChartInfo[Nr - 1];
    c.FColumnNames.clear();
    c.FColumnUnits.clear();
    c.FColumnDesc.clear();
    c.FFullName = FullName;
    // The old file's index is dropped, so the next selected ReadSeries indexes the new file.
    m_index[Nr - 1].reset();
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
    // An unknown description leaves the Y column as it was.
    const int i = c.IndexOfDesc(Desc);
    if (i >= 0) c.FYColumn = c.FColumnNames[i];
}

std::string TSmTable::GetXColumnDesc(int Nr) const
{
    const TChartInfo& c = FChartInfo[Nr - 1];
    // Gives empty text when the X column names no added column; the two getters below do the same
    // for Y.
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
    // Right becomes Left, and any other axis becomes Right.
    c.FYAxis = c.FYAxis == TYAxis::Right ? TYAxis::Left : TYAxis::Right;
}

void TSmTable::SetActive(int Nr, bool Active) { FChartInfo[Nr - 1].FActive = Active; }

void TSmTable::FreeSeries()
{
    // Removes every series on the chart, including any not made here, then forgets all bookkeeping
    // so that the parallel lists stay empty together.
    RemoveSeriesQuickly(FChart, FChart->series().size());
    m_built.clear();
    m_plotted.clear();
    m_observed.clear();
    m_observedOwner.clear();
    m_observedBuilt.clear();
    m_errorBars.clear();
}

void TSmTable::Draw()
{
    TBusyCursor busy;
    BeginDraw();
    // Whatever was read before a failure is still shown.
    try {
        ReadSeries();
    } catch (...) {
        // BuildSeries and SetAxes run on both paths, so the chart and its axes match m_plotted
        // before the exception moves on.
        BuildSeries(0, m_plotted.size());
        SetAxes();
        throw;
    }
    BuildSeries(0, m_plotted.size());
    SetAxes();
}

void TSmTable::BeginDraw()
{
    FreeSeries();
    // A titled chart shows the title at its left; any other chart gets the ordinary title.
    if (auto* titled = dynamic_cast<TTitledChart*>(FChart))
        titled->SetLeftTitle(FromFileText(FTitle));
    else
        FChart->setTitle(FromFileText(FTitle));
}

void TSmTable::SetSelection(std::unordered_set<std::string> runs, std::unordered_set<std::string> weathers)
{
    m_selection = TSelection{std::move(runs), std::move(weathers)};
}

const std::vector<TGraphTable>* TSmTable::Index(int Nr) const
{
    const auto& i = m_index[Nr - 1];
    // Null until SetIndex or a selected ReadSeries stores an index, and null again after Reset.
    return i ? &*i : nullptr;
}

bool TSmTable::IndexFile(const std::string& fileName, std::vector<TGraphTable>& out, const TProgressFn& progress)
{
    return IndexChartFile(fileName, out, progress);
}

void TSmTable::SetIndex(int Nr, std::vector<TGraphTable> index) { m_index[Nr - 1] = std::move(index); }

std::vector<std::uint64_t> TSmTable::SelectedOffsets(int Nr) const
{
    std::vector<std::uint64_t> offsets;
    const auto& index = m_index[Nr - 1];
    // No index or no selection gives no offsets. A table counts only when both its run and its
    // weather are chosen, and offsets keep index order.
    if (!index || !m_selection) return offsets;
    for (const TGraphTable& t : *index)
        if (m_selection->Runs.count(t.RunName) && m_selection->Weathers.count(t.Weather)) offsets.push_back(t.Offset);
    return offsets;
}

std::size_t TSmTable::SelectedTables() const
{
    std::size_t n = 0;
    for (int nr = 1; nr <= 2; ++nr)
        if (FChartInfo[nr - 1].FActive) n += SelectedOffsets(nr).size();
    return n;
}

bool TSmTable::ReadSeries(const TProgressFn& progress)
{
    // Each read starts from nothing, and chart 1's series come before chart 2's.
    m_plotted.clear();
    for (int nr = 1; nr <= 2; ++nr) {
        TChartInfo& c = FChartInfo[nr - 1];
        if (!m_selection) {
            // Without a selection, each chart goes to ReadChartSeries before any check of its
            // active flag or file name.
            ReadChartSeries(c, nr, FUnitOffset, FBottomAxisTitle, m_plotted);
            continue;
        }
        // With a selection, inactive charts and charts without a file are skipped.
        if (!c.FActive || c.FFullName.empty()) continue;
        if (!m_index[nr - 1]) {
            std::vector<TGraphTable> index;
            // Indexed on first need, without progress, and kept until the next Reset of this
            // chart.
            IndexChartFile(c.FFullName, index);
            m_index[nr - 1] = std::move(index);
        }
        // A false from chart 1 returns at once, so chart 2 is not read.
        if (!ReadChartSeriesAt(c, nr, FUnitOffset, FBottomAxisTitle, m_plotted, SelectedOffsets(nr), progress))
            return false;
    }
    return true;
}

void TSmTable::KeepPlotted(std::size_t n)
{
    // An n at or above the current size leaves the list as it is.
    if (n < m_plotted.size()) m_plotted.resize(n);
}

double TSmTable::PointX(const TPlotSeries& p, std::size_t k) const
{
    // Falls back to the raw X when the series has no first year, even on a date axis.
    if (m_dateAxis && p.FirstYear != 0) return p.DateSerial(k);
    return p.X[k];
}

void TSmTable::BuildSeries(std::size_t from, std::size_t to)
{
    const bool gl = UseOpenGL();
    // Bars of the several tables stand side by side within their day.
    const std::size_t barTables =
        static_cast<std::size_t>(std::count_if(m_plotted.begin(), m_plotted.end(), [](const TPlotSeries& p) { return p.Bars; }));
    // The tables are counted over all of m_plotted, not only [from, to), so each slot keeps its
    // place when the build comes in batches. The bars share 0.8 of a day: with two bar tables each
    // is 0.4 wide, the first from x − 0.4 to x and the second from x to x + 0.4, leaving 0.2
    // between days.
    const double barWidth = barTables ? 0.8 / static_cast<double>(barTables) : 0;
    // A build from 0 restarts the slots; a later batch carries on from where the previous one
    // stopped.
    if (from == 0) m_barsBuilt = 0;
    std::size_t& bar = m_barsBuilt;
    for (std::size_t i = from; i < to && i < m_plotted.size(); ++i) {
        const TPlotSeries& p = m_plotted[i];
        const QColor colour = SeriesColour(i);
        QList<QPointF> points;
        if (p.Bars) {
            // A filled outline of bars at the points' own days; no value marks.
            const double left = -0.4 + static_cast<double>(bar++) * barWidth;
            points.reserve(static_cast<qsizetype>(4 * p.Y.size()));
            for (std::size_t k = 0; k < p.Y.size(); ++k) {
                const double x = PointX(p, k);
                // Four corners per bar trace the outline from the baseline up, across and back
                // down.
                points << QPointF(x + left, 0) << QPointF(x + left, p.Y[k]) << QPointF(x + left + barWidth, p.Y[k])
                       << QPointF(x + left + barWidth, 0);
            }
            auto* upper = new QLineSeries(FForm);
            upper->replace(points);
            auto* area = new QAreaSeries(upper);
            area->setParent(FForm);
            // Parenting the line to the area makes it go whenever the area is deleted.
            upper->setParent(area);
            area->setName(FromFileText(p.Title));
            area->setColor(colour);
            area->setBorderColor(colour);
            area->setPointLabelsVisible(false);
            FChart->addSeries(area);
            area->attachAxis(m_bottom);
            area->attachAxis(AxisY(p.Axis));
            m_built.push_back(area);
            continue;
        }
        auto* s = new QLineSeries(FForm);
        s->setName(FromFileText(p.Title));
        s->setPen(QPen(colour, 2));
        // Only line series are asked to use OpenGL; the bar areas and the observation series are
        // not.
        s->setUseOpenGL(gl);
        points.reserve(static_cast<qsizetype>(p.Y.size()));
        for (std::size_t k = 0; k < p.Y.size(); ++k)
            points.append(QPointF(PointX(p, k), p.Y[k]));
        s->replace(points);
        FChart->addSeries(s);
        s->attachAxis(m_bottom);
        s->attachAxis(AxisY(p.Axis));
        // m_built keeps the same index as m_plotted, which ChartSeries and ReadoutAt rely on.
        m_built.push_back(s);
    }
}

QString TSmTable::XText(double x) const
{
    if (m_dateAxis) {
        int y = 0, m = 0, d = 0;
        CivilFromDays(std::llround(x), y, m, d);
        // On a date axis x is rounded to a whole day serial and shown as a calendar date.
        return QDate(y, m, d).toString("d MMM yyyy");
    }
    // Days counted on past the end of a year read as the days of the next year, as the tables
    // write them (the year of the first table drawn decides how long the year is).
    const long long day = std::llround(x);
    // With no label year, or for days before 1, the rounded day number is shown as it stands.
    if (m_labelYear == 0 || day < 1) return QString::number(day);
    int y = 0, m = 0, d = 0;
    // Worked: with a 365-day label year, day 366 becomes 1 January of the next year and reads 1,
    // and day 400 reads 35.
    CivilFromDays(DaysToNewYear(m_labelYear) + day - 1, y, m, d);
    return QString::number(QDate(y, m, d).dayOfYear());
}

void TSmTable::BuildObserved()
{
    // Each SetAxes calls this, so the previous observed points and error bars leave the chart
    // first.
    for (auto* list : {&m_observedBuilt, &m_errorBars}) {
        for (QAbstractSeries* s : *list) {
            FChart->removeSeries(s);
            delete s;
        }
        list->clear();
    }
    m_observed.clear();
    m_observedOwner.clear();
    if (!m_observedData) return;
    m_observed = MatchObservations(*m_observedData, m_plotted, m_observedOwner);
    for (std::size_t i = 0; i < m_observed.size(); ++i) {
        const TPlotSeries& o = m_observed[i];
        // Each observation set takes the colour of the plotted series its owner index names.
        const QColor colour = SeriesColour(m_observedOwner[i]);
        QValueAxis* axis = AxisY(o.Axis);
        // Error bars first, so that the points stand over them; they have no legend entry.
        for (std::size_t k = 0; k < o.SD.size(); ++k) {
            // An SD that is not finite, NaN included, draws no bar.
            if (!std::isfinite(o.SD[k])) continue;
            auto* bar = new QLineSeries(FForm);
            bar->setName(FromFileText(o.Title) + " SD");
            bar->setPen(QPen(colour.darker(130), 1.5));
            const double x = PointX(o, k);
            bar->append(x, o.Y[k] - o.SD[k]);
            bar->append(x, o.Y[k] + o.SD[k]);
            FChart->addSeries(bar);
            bar->attachAxis(m_bottom);
            bar->attachAxis(axis);
            // Hides every legend marker of the bar, so the legend lists only the points.
            for (QLegendMarker* m : FChart->legend()->markers(bar))
                m->setVisible(false);
            m_errorBars.push_back(bar);
        }
        auto* points = new QScatterSeries(FForm);
        points->setName(FromFileText(o.Title));
        points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        points->setMarkerSize(9);
        points->setColor(colour);
        points->setBorderColor(colour.darker(160));
        for (std::size_t k = 0; k < o.Y.size(); ++k)
            points->append(PointX(o, k), o.Y[k]);
        FChart->addSeries(points);
        points->attachAxis(m_bottom);
        points->attachAxis(axis);
        m_observedBuilt.push_back(points);
    }
}

void TSmTable::SetAxes()
{
    // The observations are built first, so that their values and error bars count in the vertical
    // ranges below.
    BuildObserved();
    m_left->setTitleText({});
    m_right->setTitleText({});
    const TChartInfo& c1 = FChartInfo[0];
    const TChartInfo& c2 = FChartInfo[1];
    if (c1.FActive && !c1.FAxisTitle.empty()) AxisY(c1.FYAxis)->setTitleText(FromFileText(c1.FAxisTitle));
    if (c2.FActive && !c2.FAxisTitle.empty()) {
        QValueAxis* a = AxisY(c2.FYAxis);
        const QString t = FromFileText(c2.FAxisTitle);
        // When both charts use the same axis, chart 2's title follows chart 1's after four spaces.
        a->setTitleText(a->titleText().isEmpty() ? t : a->titleText() + "    " + t);
    }
    for (TYAxis axis : {TYAxis::Left, TYAxis::Right}) {
        // Starting at +inf and −inf lets the first value set both ends. An axis with no values
        // keeps lo > hi and so keeps its old range.
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const TPlotSeries& p : m_plotted)
            if (p.Axis == axis)
                for (double v : p.Y) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
        // The observations and their error bars stand within the axis too.
        for (const TPlotSeries& o : m_observed)
            if (o.Axis == axis)
                for (std::size_t k = 0; k < o.Y.size(); ++k) {
                    const double sd = k < o.SD.size() && std::isfinite(o.SD[k]) ? o.SD[k] : 0;
                    lo = std::min(lo, o.Y[k] - sd);
                    hi = std::max(hi, o.Y[k] + sd);
                }
        if (lo > hi) continue;
        // A tenth above the largest value; also when that value is negative.
        double top = hi + 0.1 * std::fabs(hi);
        // Worked: hi 200 gives top 220, and hi −50 gives −45. When lo and hi are both 0, top would
        // equal lo, so the range becomes 0 to 1.
        if (top <= lo) top = lo + 1;
        QValueAxis* a = AxisY(axis);
        // Fixed ticks while the range changes: the last draw's interval over a far wider range
        // would make thousands of ticks.
        a->setTickType(QValueAxis::TicksFixed);
        a->setRange(lo, top);
        // Ticks at round numbers from 0, whatever the range's ends.
        a->setTickAnchor(0);
        // Worked: lo 0 and top 220 give a raw step of 44, so ticks fall every 50.
        a->setTickInterval(NiceStep((top - lo) / 5));
        a->setTickType(QValueAxis::TicksDynamic);
    }
    m_bottom->setTitleText(m_dateAxis ? QString("Date") : FromFileText(FBottomAxisTitle));
    // The first series with a known first year sets the year that the day labels count from.
    m_labelYear = 0;
    for (const TPlotSeries& p : m_plotted)
        if (p.FirstYear != 0) {
            m_labelYear = p.FirstYear;
            break;
        }
    // The bottom axis spans every point's own day.
    const bool anyBars = std::any_of(m_plotted.begin(), m_plotted.end(), [](const TPlotSeries& p) { return p.Bars; });
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const auto* list : {&m_plotted, &m_observed})
        for (const TPlotSeries& p : *list)
            for (std::size_t k = 0; k < p.X.size(); ++k) {
                const double x = PointX(p, k);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    // An empty chart keeps its old bottom range.
    if (lo <= hi) {
        if (anyBars) {
            lo -= 0.5;
            hi += 0.5;
        }
        // Bars add half a day on each side so the outer bars fit. A single day 5 gives 5 to 6
        // without bars and 4.5 to 5.5 with them.
        m_bottom->setRange(lo, std::max(hi, lo + 1));
    }
    // Labels are rebuilt even when the range stayed the same, since the date axis or the label
    // year may have changed.
    UpdateBottomLabels(m_bottom->min(), m_bottom->max());
}

// Labels at round days, or on a date axis at the first of a year or month, about as many as
// fit the plot's width whatever the zoom; each names the day it stands at.
void TSmTable::UpdateBottomLabels(double min, double max)
{
    // m_labelling stops a range change raised during the rebuild from starting another rebuild.
    // While reading runs beside the window, m_plotted is being filled and is left alone.
    if (m_labelling || m_readingBeside) return;
    m_labelling = true;
    for (const QString& l : m_bottom->categoriesLabels())
        m_bottom->remove(l);
    // Before the chart is first laid out its plot has no width yet: ten labels.
    const double width = FChart->plotArea().width();
    // Worked: a 300-pixel plot fits 6 day labels or 3.33 date labels. From 500 pixels up the cap
    // of 10 applies, and from 100 up to that point the floor is 2.
    const double fit = width < 100 ? 10.0 : std::clamp(width / (m_dateAxis ? 90.0 : 50.0), 2.0, 10.0);
    if (!m_plotted.empty() && max > min) {
        QStringList used;
        // add appends zero-width spaces to a repeated text until it is new, so a label reads the
        // same yet differs.
        auto add = [&](QString text, double at) {
            // Labels must differ.
            while (used.contains(text))
                text += QChar(0x200B);
            used << text;
            m_bottom->append(text, at);
        };
        // Worked: days 1 to 365 on a 300-pixel plot give 364/6 ≈ 60.7, so the step is 100 and
        // labels fall at 100, 200 and 300. The step is never under one day.
        const double step = NiceStep(std::max(1.0, (max - min) / fit));
        // On a date axis, steps of 28 days or more switch to month labels, and steps of 300 or
        // more to year labels.
        if (m_dateAxis && step >= 28) {
            int y0 = 0, m0 = 0, d0 = 0;
            CivilFromDays(static_cast<long long>(std::floor(min)), y0, m0, d0);
            const bool years = step >= 300;
            // Worked: a step of 100 days labels every ceil(100 / 30.44) = 4 months, and a step of
            // 1000 labels every 3 years.
            const int every = years ? std::max(1, static_cast<int>(std::ceil(step / 365.25)))
                                    : std::max(1, static_cast<int>(std::ceil(step / 30.44)));
            // Starts at 1 January or at the first of min's month, which can lie before min. Dates
            // before min are skipped but still fix where later labels fall.
            for (QDate d(y0, years ? 1 : m0, 1); ; d = years ? d.addYears(every) : d.addMonths(every)) {
                const double at = static_cast<double>(DaysToNewYear(d.year()) + d.dayOfYear() - 1);
                if (at > max) break;
                if (at >= min) add(d.toString(years ? "yyyy" : "MMM yyyy"), at);
            }
        } else {
            // Labels fall at multiples of the step, from the first one at or above min.
            for (double k = std::ceil(min / step) * step; k <= max; k += step)
                add(XText(k), k);
        }
    }
    m_labelling = false;
}

QString TSmTable::ReadoutAt(const QPointF& chartPos) const
{
    // Only a point within 12 pixels is read out, and each nearer point lowers the limit for the
    // rest.
    double best = 12.0;  // pixels
    QString text;
    // While reading runs beside the window, no read-out is given.
    if (m_readingBeside) return text;
    // The observations stand over the lines: on a tie the observation is read out.
    auto consider = [&](const TPlotSeries& p, QAbstractSeries* s, bool evenOnTie) {
        // Hidden series and series without points are passed over.
        if (!s->isVisible() || p.X.empty()) return;
        // The point of this series nearest along the bottom axis, by its own day.
        const double at = FChart->mapToValue(chartPos, s).x();
        std::size_t k = 0;
        // A linear search over the points; the first of equally near points wins.
        for (std::size_t j = 1; j < p.X.size(); ++j)
            if (std::fabs(PointX(p, j) - at) < std::fabs(PointX(p, k) - at)) k = j;
        const QPointF pos = FChart->mapToPosition(QPointF(PointX(p, k), p.Y[k]), s);
        const double d = std::hypot(pos.x() - chartPos.x(), pos.y() - chartPos.y());
        if (d < best || (evenOnTie && d <= best)) {
            best = d;
            text = FromFileText(p.Title) + "\n" + PointText(p, k) + ": " + QString::fromStdString(PlotNumber(p.Y[k]));
            // The SD follows as " ± value" when one is known and finite.
            if (k < p.SD.size() && std::isfinite(p.SD[k]))
                text += QString(" ") + QChar(0x00B1) + " " + QString::fromStdString(PlotNumber(p.SD[k]));
        }
    };
    // m_built and m_observedBuilt hold each chart series at the same index as its plotted or
    // observed entry.
    for (std::size_t i = 0; i < m_plotted.size(); ++i)
        consider(m_plotted[i], m_built[i], false);
    for (std::size_t i = 0; i < m_observed.size(); ++i)
        consider(m_observed[i], m_observedBuilt[i], true);
    return text;
}

QString TSmTable::PointText(const TPlotSeries& p, std::size_t k) const
{
    // p.Chart is 1 or 2 and picks the chart whose X column name leads the text.
    const std::string& x = FChartInfo[p.Chart - 1].FXColumn;
    QString text = FromFileText(x) + " " + FromFileText(p.Labels[k]);
    if (p.FirstYear != 0) {
        int y = 0, m = 0, d = 0;
        CivilFromDays(std::llround(p.DateSerial(k)), y, m, d);
        text += " (" + QDate(y, m, d).toString("d MMM yyyy") + ")";
    }
    return text;
}

void TSmTable::PrintOrientation(int aOrientation)
{
    QChart* chart = FChart;
    // The chart fills the middle 70% of the page's width and 52% of its height. An orientation of
    // 0 prints landscape and any other value prints portrait.
    PrintGraph(
        [chart](QPainter& painter, const QRectF& page) {
            // Margins of 15, 24, 15 and 24 percent (left, top, right, bottom).
            const QRectF target(page.x() + page.width() * 0.15, page.y() + page.height() * 0.24, page.width() * 0.70,
                                page.height() * 0.52);
            RenderChart(chart, painter, target);
        },
        aOrientation == 0 ? QPageLayout::Landscape : QPageLayout::Portrait, GraphPdfName("graph"));
}
