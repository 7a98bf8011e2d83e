#pragma once
// A three-dimensional look for a stacked bar chart, drawn by the program: every bar segment gets
// a darker side face and the top of each stack a top face, as items of the chart, so pictures
// and print-outs of the chart carry them too.
#include <QObject>
#include <vector>

class QChart;
class QGraphicsPolygonItem;
class QStackedBarSeries;

class TDepthEffect : public QObject {
    Q_OBJECT
public:
    // depth: the depth as a fraction of the bar width.
    TDepthEffect(QChart* chart, QStackedBarSeries* series, double depth = 0.3);
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled; }
    // Redraws the faces after the values changed.
    void Update();
    int FaceCount() const;

private:
    void Clear();

    QChart* m_chart;
    QStackedBarSeries* m_series;
    double m_depth;
    bool m_enabled = false;
    std::vector<QGraphicsPolygonItem*> m_faces;
};
