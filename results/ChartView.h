#pragma once
// The chart and the view the chart windows share: a chart whose title stands on the left, and
// a view that zooms into a rectangle dragged with the left button, moves the plot while the
// right button is held, resets the zoom on a double click and can show a read-out of the
// point under the mouse with a crosshair.
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <functional>

class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

class TTitledChart : public QChart {
    Q_OBJECT
public:
    TTitledChart();
    // The title, left-aligned over the chart; QChart::title stays empty.
    void SetLeftTitle(const QString& title, int pixelSize = 14);
    QString LeftTitle() const;

private:
    void PlaceTitle();
    QGraphicsSimpleTextItem* m_title;
};

class TSmChartView : public QChartView {
    Q_OBJECT
public:
    explicit TSmChartView(QChart* chart, QWidget* parent = nullptr);

    // Text for the point nearest the mouse (position in chart coordinates); empty for none.
    using TReadout = std::function<QString(const QPointF& chartPos)>;
    void SetReadout(TReadout readout);
    void SetInteractive(bool on) { m_interactive = on; }
    void ResetZoom();
    bool IsZoomed() const;
    QString ReadoutText() const;
    void ShowReadoutAt(const QPointF& chartPos);
    void HideReadout();

signals:
    void zoomChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointF ChartPos(const QPoint& viewPos) const;

    bool m_interactive = true;
    TReadout m_readout;
    bool m_zooming = false;
    bool m_moving = false;
    QPointF m_origin;
    QPoint m_last;
    int m_zoomDepth = 0;
    QGraphicsRectItem* m_band = nullptr;
    QGraphicsLineItem* m_crossV = nullptr;
    QGraphicsLineItem* m_crossH = nullptr;
    QGraphicsRectItem* m_tipBox = nullptr;
    QGraphicsSimpleTextItem* m_tip = nullptr;
};
