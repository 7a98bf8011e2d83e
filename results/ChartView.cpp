/*
 * Implements a chart that draws its own left-aligned title, and the interactive chart view. The
 * mouse handlers share the m_zooming and m_moving flags. A left press inside the plot area starts
 * a red band that moves stretch, and the release zooms into it. A right press pans with scroll
 * until it is released. m_zoomDepth counts zooms and pan steps, so IsZoomed and zoomChanged report
 * any departure from the reset view. The band, crosshair and tooltip box are made on first use and
 * belong to the scene, not the chart. With SetInteractive(false) every mouse handler except the
 * wheel and leave handlers defers to QChartView.
 */
#include "results/ChartView.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QWheelEvent>

// The title item is a child of the chart, so it is drawn and exported with it, with z 10 to sit
// above the series; each geometry change re-places it.
TTitledChart::TTitledChart() : m_title(new QGraphicsSimpleTextItem(this))
{
    m_title->setZValue(10);
    connect(this, &QChart::geometryChanged, this, &TTitledChart::PlaceTitle);
}

void TTitledChart::SetLeftTitle(const QString& title, int pixelSize)
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    m_title->setFont(f);
    m_title->setText(title);
    // Room above the plot for the title line.
    QMargins m = margins();
    // For example, a 14 px bold font about 17 px high gives a top margin of 25; an empty title
    // leaves the base margin of 8.
    m.setTop(title.isEmpty() ? 8 : 8 + QFontMetrics(f).height());
    setMargins(m);
    PlaceTitle();
}

QString TTitledChart::LeftTitle() const { return m_title->text(); }

// This is a fixed offset from the chart's top-left corner; the top margin set in SetLeftTitle
// keeps the plot below it.
void TTitledChart::PlaceTitle() { m_title->setPos(12, 6); }

TSmChartView::TSmChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent)
{
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    setMouseTracking(true);
    setDragMode(QGraphicsView::NoDrag);
}

void TSmChartView::SetReadout(TReadout readout) { m_readout = std::move(readout); }

// Goes from view pixels to scene to chart item coordinates, the system plotArea() and the readout
// callback use.
QPointF TSmChartView::ChartPos(const QPoint& viewPos) const { return chart()->mapFromScene(mapToScene(viewPos)); }

void TSmChartView::ResetZoom()
{
    chart()->zoomReset();
    // Clearing the depth makes IsZoomed false until the next zoom or pan step.
    m_zoomDepth = 0;
    emit zoomChanged();
}

bool TSmChartView::IsZoomed() const { return m_zoomDepth > 0; }

void TSmChartView::mousePressEvent(QMouseEvent* event)
{
    if (!m_interactive) return QChartView::mousePressEvent(event);
    const QPointF pos = ChartPos(event->pos());
    // Only left presses inside the plot area start a zoom; left presses elsewhere fall through to
    // QChartView.
    if (event->button() == Qt::LeftButton && chart()->plotArea().contains(pos)) {
        m_zooming = true;
        m_origin = pos;
        if (!m_band) {
            // Outside the chart, so that pictures of the chart leave it out.
            m_band = new QGraphicsRectItem;
            scene()->addItem(m_band);
            m_band->setPen(QPen(Qt::red, 1));
            m_band->setBrush(QColor(255, 0, 0, 30));
            m_band->setZValue(20);
        }
        // The band starts as an empty rectangle at the press point, mapped to scene coordinates
        // because the item lives in the scene.
        m_band->setRect(chart()->mapRectToScene(QRectF(pos, pos)));
        m_band->show();
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        m_moving = true;
        m_last = event->pos();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void TSmChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_interactive) return QChartView::mouseMoveEvent(event);
    const QPointF pos = ChartPos(event->pos());
    if (m_zooming) {
        // Normalizing keeps the width and height positive when dragging up or left, and the
        // intersection stops the band at the plot edges.
        m_band->setRect(chart()->mapRectToScene(QRectF(m_origin, pos).normalized().intersected(chart()->plotArea())));
    } else if (m_moving) {
        const QPoint d = event->pos() - m_last;
        m_last = event->pos();
        // The x delta is negated and y kept, so the plotted content follows the pointer in both
        // directions.
        chart()->scroll(-d.x(), d.y());
        // Each move event while panning counts as one step, so after any pan IsZoomed stays true
        // until ResetZoom.
        ++m_zoomDepth;
        emit zoomChanged();
    }
    // The readout keeps following the mouse during zoom and pan drags too.
    if (m_readout) ShowReadoutAt(pos);
    event->accept();
}

void TSmChartView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_interactive) return QChartView::mouseReleaseEvent(event);
    if (m_zooming && event->button() == Qt::LeftButton) {
        m_zooming = false;
        // Maps the band back to chart coordinates, which zoomIn expects.
        const QRectF r = chart()->mapRectFromScene(m_band->rect());
        m_band->hide();
        // A click without a drag is no zoom.
        if (r.width() > 4 && r.height() > 4) {
            // For example, a 3 by 50 pixel drag fails the 4 pixel test on its width and leaves the
            // axes unchanged.
            chart()->zoomIn(r);
            ++m_zoomDepth;
            emit zoomChanged();
        }
    } else if (m_moving && event->button() == Qt::RightButton) {
        m_moving = false;
        unsetCursor();
    }
    event->accept();
}

void TSmChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_interactive) return QChartView::mouseDoubleClickEvent(event);
    ResetZoom();
    event->accept();
}

// No scrolling by the mouse wheel: the wheel moves nothing.
void TSmChartView::wheelEvent(QWheelEvent* event) { event->accept(); }

void TSmChartView::leaveEvent(QEvent* event)
{
    // Hides the crosshair so it does not stay at the last position after the mouse has left.
    HideReadout();
    QChartView::leaveEvent(event);
}

void TSmChartView::ShowReadoutAt(const QPointF& chartPos)
{
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    // Outside the plot area, without a callback, or with empty text from the callback, everything
    // is hidden.
    const QString text = chart()->plotArea().contains(chartPos) && m_readout ? m_readout(chartPos) : QString();
    if (text.isEmpty()) {
        HideReadout();
        return;
    }
    // All four items are created together, so a non-null m_crossV means the others exist too,
    // which HideReadout relies on.
    if (!m_crossV) {
        const QPen pen(QColor(90, 90, 90), 1, Qt::DashLine);
        m_crossV = new QGraphicsLineItem;
        m_crossH = new QGraphicsLineItem;
        m_tipBox = new QGraphicsRectItem;
        m_tip = new QGraphicsSimpleTextItem(m_tipBox);
        for (QGraphicsItem* i : {static_cast<QGraphicsItem*>(m_crossV), static_cast<QGraphicsItem*>(m_crossH),
                                 static_cast<QGraphicsItem*>(m_tipBox)})
            scene()->addItem(i);
        for (QGraphicsLineItem* l : {m_crossV, m_crossH}) {
            l->setPen(pen);
            l->setZValue(15);
        }
        m_tipBox->setBrush(QColor(255, 255, 225));
        m_tipBox->setPen(QPen(QColor(120, 120, 120)));
        m_tipBox->setZValue(16);
    }
    const QPointF p = chart()->mapToScene(chartPos);
    m_crossV->setLine(p.x(), plot.top(), p.x(), plot.bottom());
    m_crossH->setLine(plot.left(), p.y(), plot.right(), p.y());
    m_tip->setText(text);
    const QRectF tr = m_tip->boundingRect().adjusted(-4, -2, 4, 2);
    QPointF at = p + QPointF(12, 12);
    // The tip sits 12 px below and right of the point and flips to the other side at the plot's
    // right or bottom edge. For example, with p.x 500, a box 80 wide and the plot's right edge at
    // 560, 592 overflows and the box moves to x 408.
    if (at.x() + tr.width() > plot.right()) at.setX(p.x() - 12 - tr.width());
    if (at.y() + tr.height() > plot.bottom()) at.setY(p.y() - 12 - tr.height());
    // The padded text rectangle begins at (-4, -2), so text placed at the box's origin gets a 4 by
    // 2 pixel border.
    m_tipBox->setRect(tr);
    m_tipBox->setPos(at);
    m_tip->setPos(0, 0);
    for (QGraphicsItem* i : {static_cast<QGraphicsItem*>(m_crossV), static_cast<QGraphicsItem*>(m_crossH),
                             static_cast<QGraphicsItem*>(m_tipBox)})
        i->show();
}

void TSmChartView::HideReadout()
{
    if (!m_crossV) return;
    m_crossV->hide();
    m_crossH->hide();
    m_tipBox->hide();
}

// Empty while the tip is hidden or has never been shown.
QString TSmChartView::ReadoutText() const { return m_tipBox && m_tipBox->isVisible() ? m_tip->text() : QString(); }
