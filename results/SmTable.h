#pragma once
// The graph view's chart keeper: the descriptions of up to two charts (one per output file), the
// reading of their files on every draw and the line and bar series built from them on a chart
// that it is given, with two vertical axes and the day labels along the bottom.
#include <QString>
#include <string>
#include <vector>

#include "results/SmTableReader.h"

class QAbstractSeries;
class QCategoryAxis;
class QChart;
class QObject;
class QPointF;
class QValueAxis;

class TSmTable {
public:
    // Series are owned by the chart; form is kept for the window the series belong to.
    TSmTable(QObject* form, QChart* chart);
    ~TSmTable();
    TSmTable(const TSmTable&) = delete;
    TSmTable& operator=(const TSmTable&) = delete;

    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string title) { FTitle = std::move(title); }
    const std::string& BottomAxisTitle() const { return FBottomAxisTitle; }
    int UnitOffset() const { return FUnitOffset; }
    void SetUnitOffset(int offset) { FUnitOffset = offset; }

    void Reset(const std::string& FullName, int Nr);
    void AddColumn(const std::string& Name, const std::string& Units, const std::string& Desc, int Nr);
    void SetYColumnOnDesc(const std::string& Desc, int nr);
    std::string GetXColumnDesc(int Nr) const;
    std::string GetYColumnDesc(int Nr) const;
    std::string GetYColumnUnit(int Nr) const;
    void ChangeVertAxis(int Nr);
    void SetActive(int Nr, bool Active);
    void Draw();
    void FreeSeries();
    // 0 landscape, 1 portrait; asks first (see PrintGraph).
    void PrintOrientation(int aOrientation);
    void PrintLandscape() { PrintOrientation(0); }
    void PrintPortrait() { PrintOrientation(1); }

    const TChartInfo& ChartInfo(int Nr) const { return FChartInfo[Nr - 1]; }
    // What the last draw plotted, chart 1's series first, and the chart series of each.
    const std::vector<TPlotSeries>& Plotted() const { return m_plotted; }
    QAbstractSeries* ChartSeries(std::size_t plotted) const { return m_built[plotted]; }
    QChart* Chart() const { return FChart; }
    QValueAxis* AxisY(TYAxis axis) const { return axis == TYAxis::Left ? m_left : m_right; }
    QCategoryAxis* AxisX() const { return m_bottom; }
    // "title\nDAY 120: 1655" for the point nearest to a position of the chart; empty for none.
    QString ReadoutAt(const QPointF& chartPos) const;

    // Line series drawn through OpenGL where that is available and not a software rasteriser;
    // SEMORA_CHART_OPENGL=0 or 1 overrides the choice.
    static bool UseOpenGL();
    static void SetUseOpenGL(bool on);

private:
    void BuildSeries();
    void SetAxes();
    void UpdateBottomLabels(double min, double max);

    QObject* FForm;
    QChart* FChart;
    std::string FTitle = "Title";
    std::string FBottomAxisTitle;
    int FUnitOffset = 0;
    TChartInfo FChartInfo[2];

    std::vector<TPlotSeries> m_plotted;
    std::vector<QAbstractSeries*> m_built;
    std::vector<std::string> m_labels;  // day label of each point number
    QCategoryAxis* m_bottom;
    QValueAxis* m_left;
    QValueAxis* m_right;
    bool m_labelling = false;
};
