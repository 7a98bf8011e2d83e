/*
 * Paints a Qt chart into an image, an SVG or PDF file or the clipboard, and lays plotted series
 * out as text cells for CSV export. RenderChart is the one painting path: it switches OpenGL
 * series to software drawing, resizes the chart to the requested layout size, hides other
 * top-level items of the scene, renders the chart's rectangle and restores size, items and series
 * afterwards. SaveChartImage picks the format from the extension, writes "<name>.tmp" and then
 * commits it over the target. TPlotGrid keeps pointers into the series vectors it is given, so
 * those must outlive it.
 */
#include "results/ChartOutput.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QtCharts/QChart>
#include <QtCharts/QXYSeries>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "textio/Paths.h"
#include "textio/Platform.h"

namespace {

// Software-drawn for the time of a painting: accelerated series do not paint into the scene.
class TSoftwareSeries {
public:
    explicit TSoftwareSeries(QChart* chart)
    {
        // Only series that were switched are recorded, so the destructor turns back on just those.
        for (QAbstractSeries* s : chart->series())
            if (s->useOpenGL()) {
                s->setUseOpenGL(false);
                m_switched.push_back(s);
            }
    }
    ~TSoftwareSeries()
    {
        for (QAbstractSeries* s : m_switched)
            s->setUseOpenGL(true);
    }

private:
    std::vector<QAbstractSeries*> m_switched;
};

std::string Lower(std::string s)
{
    // Lowercasing lets ".PNG" or ".Pdf" match the extensions tested below.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void Relayout(QChart* chart)
{
    // Activating the layout applies a new size before the chart is painted.
    if (QGraphicsLayout* l = chart->layout()) l->activate();
}

}  // namespace

void RenderChart(QChart* chart, QPainter& painter, const QRectF& target, QSize layoutSize)
{
    QGraphicsScene* scene = chart->scene();
    if (!scene) return;
    TSoftwareSeries software(chart);
    const QSizeF before = chart->size();
    if (layoutSize.isValid() && layoutSize != before.toSize()) {
        chart->resize(layoutSize);
        Relayout(chart);
    }
    std::vector<QGraphicsItem*> hidden;
    // Only visible top-level items are hidden, since children follow their parent, and only those
    // are shown again afterwards.
    for (QGraphicsItem* item : scene->items())
        if (!item->parentItem() && item != chart && item->isVisible()) {
            item->hide();
            hidden.push_back(item);
        }
    scene->render(&painter, target, chart->sceneBoundingRect(), Qt::KeepAspectRatio);
    for (QGraphicsItem* item : hidden)
        item->show();
    // The chart returns to its on-screen size even when only the layout size changed it.
    if (chart->size() != before) {
        chart->resize(before);
        Relayout(chart);
    }
}

QImage ChartImage(QChart* chart, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A white fill gives the picture an opaque background where the chart does not paint.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    RenderChart(chart, p, QRectF(QPointF(0, 0), size), size);
    return image;
}

void SaveChartImage(QChart* chart, const std::string& fileName, QSize size)
{
    // A zero or negative size is refused before any file is touched.
    if (!size.isValid() || size.isEmpty()) throw std::runtime_error("The size of the picture is not valid.");
    const std::string ext = Lower(plat::PathText(plat::PathOf(fileName).extension()));
    // The target is replaced only after the whole picture is written to this temporary file.
    const std::string temp = fileName + ".tmp";
    const QString qtemp = QString::fromStdString(temp);
    if (ext == ".png") {
        if (!ChartImage(chart, size).save(qtemp, "PNG")) throw std::runtime_error("Cannot write the file " + fileName);
    } else if (ext == ".svg") {
        QSvgGenerator svg;
        svg.setFileName(qtemp);
        svg.setSize(size);
        svg.setResolution(96);  // CSS pixels: viewers show it at the size chosen
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(chart->title());
        QPainter p;
        if (!p.begin(&svg)) throw std::runtime_error("Cannot write the file " + fileName);
        RenderChart(chart, p, QRectF(QPointF(0, 0), size), size);
        p.end();
    } else if (ext == ".pdf") {
        // One point per pixel, so the page has the size chosen.
        QPdfWriter pdf(qtemp);
        pdf.setResolution(72);
        // ExactMatch keeps the page at exactly the chosen size instead of a near standard size.
        pdf.setPageSize(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (!p.begin(&pdf)) throw std::runtime_error("Cannot write the file " + fileName);
        RenderChart(chart, p, QRectF(QPointF(0, 0), size), size);
        p.end();
    } else {
        throw std::runtime_error("Charts are saved as .png, .svg or .pdf files, not as " + fileName);
    }
    // A missing temporary file means nothing was written, and the target is left as it was.
    if (!std::filesystem::exists(plat::PathOf(temp))) throw std::runtime_error("Cannot write the file " + fileName);
    dx::CommitReplace(plat::PathOf(temp), plat::PathOf(fileName));
}

void CopyChartToClipboard(QChart* chart, QSize size) { QApplication::clipboard()->setImage(ChartImage(chart, size)); }

TPlotGrid::TPlotGrid(const std::vector<TPlotSeries>& series, std::string xName,
                     const std::vector<TPlotSeries>* observed)
    : m_xName(std::move(xName)), m_withObserved(observed && !observed->empty())
{
    // One row per Y value of each series; observed series follow the simulated ones and are left
    // out when the list is null or empty.
    for (const TPlotSeries& s : series)
        m_series.push_back(&s);
    if (m_withObserved)
        for (const TPlotSeries& s : *observed)
            m_series.push_back(&s);
    for (std::size_t s = 0; s < m_series.size(); ++s)
        for (std::size_t k = 0; k < m_series[s]->Y.size(); ++k)
            m_rows.emplace_back(s, k);
}

std::string TPlotGrid::Cell(int col, int row) const
{
    // Row 0 holds headers, column 1 titled with the x name; data rows start at 1 and map to
    // m_rows[row - 1].
    if (row == 0) {
        static const char* heads[] = {"Series", nullptr, "Date", "Value", "Kind", "SD"};
        return col == 1 ? m_xName : std::string(heads[col]);
    }
    const auto [si, k] = m_rows[static_cast<std::size_t>(row - 1)];
    const TPlotSeries& s = *m_series[si];
    switch (col) {
        case 4: return s.Observed ? "observed" : "simulated";
        // SD is empty when the series has none for this point or the value is not finite.
        case 5: return k < s.SD.size() && std::isfinite(s.SD[k]) ? PlotNumber(s.SD[k]) : std::string();
        case 0: return s.Title;
        case 1: return k < s.Labels.size() ? s.Labels[k] : std::string();
        case 2: {
            // No date without a first year or an X value; otherwise the date serial is rounded to
            // whole days and written as year-month-day, e.g. "2001-03-04".
            if (s.FirstYear == 0 || k >= s.X.size()) return {};
            int y = 0, m = 0, d = 0;
            CivilFromDays(static_cast<long long>(std::llround(s.DateSerial(k))), y, m, d);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
            return buf;
        }
        case 3: return PlotNumber(s.Y[k]);
        default: return {};
    }
}

std::string PlotNumber(double value)
{
    char buf[64];
    // to_chars gives the shortest text that reads back to the same double, with a point whatever
    // the locale; e.g. 0.1 gives "0.1" and 1e21 gives "1e+21".
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

void WriteGridCsv(const IStringGrid& grid, const std::string& fileName)
{
    auto quoted = [](const std::string& s) {
        // A cell with a comma, quote, CR or LF is quoted with inner quotes doubled: a"b becomes
        // "a""b".
        if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
        std::string q = "\"";
        for (char c : s) {
            if (c == '"') q += '"';
            q += c;
        }
        return q + "\"";
    };
    std::string text;
    for (int r = 0; r < grid.RowCount(); ++r) {
        for (int c = 0; c < grid.ColCount(); ++c) {
            if (c > 0) text += ',';
            text += quoted(grid.Cell(c, r));
        }
        // Rows end with CR LF; the whole text is built first and written in one atomic step.
        text += "\r\n";
    }
    dx::WriteFileAtomic(fileName, text);
}
