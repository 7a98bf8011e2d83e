/*
 * Draws the depth faces as polygon items parented to the chart and rebuilds them all from scratch
 * on each Update. Update runs when SetEnabled is called and whenever the chart's plot area
 * changes, and it deletes the previous faces first. Corners come from mapToPosition against the
 * series, so the faces follow axis ranges and window size.
 */
#include "results/DepthEffect.h"

#include <QBrush>
#include <QGraphicsPolygonItem>
#include <QPen>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QStackedBarSeries>

TDepthEffect::TDepthEffect(QChart* chart, QStackedBarSeries* series, double depth)
    : QObject(chart), m_chart(chart), m_series(series), m_depth(depth)
{
    connect(chart, &QChart::plotAreaChanged, this, &TDepthEffect::Update);
}

void TDepthEffect::SetEnabled(bool on)
{
    m_enabled = on;
    Update();
}

int TDepthEffect::FaceCount() const { return static_cast<int>(m_faces.size()); }

void TDepthEffect::Clear()
{
    for (QGraphicsPolygonItem* f : m_faces)
        delete f;
    m_faces.clear();
}

void TDepthEffect::Update()
{
    Clear();
    // When disabled, or while the series is not in a chart, nothing is drawn and the earlier faces
    // are already deleted.
    if (!m_enabled || !m_series->chart()) return;
    const QList<QBarSet*> sets = m_series->barSets();
    if (sets.isEmpty()) return;
    const double half = m_series->barWidth() / 2;
    // The number of categories comes from the first set; shorter sets count as 0 for the
    // categories they lack.
    const int count = static_cast<int>(sets.front()->count());
    auto at = [&](double x, double y) { return m_chart->mapToPosition(QPointF(x, y), m_series); };
    // This is the on-screen width of one bar in pixels, measured between the bar's edges around
    // category 0.
    const double barPixels = at(half, 0).x() - at(-half, 0).x();
    // Scene y grows downward, so the negative y lifts the back edge. For example, a 40 px bar at
    // depth 0.3 gives an offset of 12 px right and 7.2 px up.
    const QPointF off(m_depth * barPixels, -0.6 * m_depth * barPixels);
    auto face = [&](const QPolygonF& poly, const QColor& colour) {
        auto* item = new QGraphicsPolygonItem(poly, m_chart);
        item->setBrush(colour);
        item->setPen(QPen(colour.darker(130), 0.5));
        item->setZValue(5);
        m_faces.push_back(item);
    };
    for (int i = 0; i < count; ++i) {
        const double x0 = i - half, x1 = i + half;
        double up = 0, down = 0;
        QBarSet* topSet = nullptr;
        for (QBarSet* s : sets) {
            const double v = i < s->count() ? s->at(i) : 0;
            if (v == 0) continue;
            // Positive values stack upward on up and negative ones downward on down, as stacked
            // bars do. For example, 3, -2, 4 gives segments 0..3, 0..-2 and 3..7.
            double& base = v > 0 ? up : down;
            const double a = base, b = base + v;
            base = b;
            const QPointF lo = at(x1, a), hi = at(x1, b);
            // Each side face runs along the bar's right edge, in a darker shade of its set's
            // colour.
            face(QPolygonF({hi, hi + off, lo + off, lo}), s->color().darker(135));
            if (v > 0) topSet = s;
        }
        // A top face is drawn only over a positive stack, at its top, in a lighter shade of the
        // last set that added to it.
        if (topSet) {
            const QPointF l = at(x0, up), r = at(x1, up);
            face(QPolygonF({l, l + off, r + off, r}), topSet->color().lighter(115));
        }
    }
}
