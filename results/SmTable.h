#pragma once
// The graph view's chart keeper: the descriptions of up to two charts (one per output file), the
// reading of their files on every draw and the line and bar series built from them on a chart
// that it is given, with two vertical axes and the day labels along the bottom.
#include <QColor>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "results/SmTableReader.h"

class QAbstractSeries;
class QCategoryAxis;
class QChart;
class QObject;
class QPointF;
class QValueAxis;
struct TObservedData;

// Removes and deletes up to count series of the chart, the last first; how many are left.
qsizetype RemoveSeriesQuickly(QChart* chart, qsizetype count);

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

    // Which tables a draw reads: those whose run name and weather label are both chosen.
    // Without a selection every table of the files is read, in one pass over each.
    void SetSelection(std::unordered_set<std::string> runs, std::unordered_set<std::string> weathers);
    void ClearSelection() { m_selection.reset(); }
    bool HasSelection() const { return m_selection.has_value(); }
    // The run blocks of chart Nr's file, found once after each Reset of the chart; null until
    // then. IndexFile finds them (touches no chart, so it may run beside the window) and
    // SetIndex hands them over.
    const std::vector<TGraphTable>* Index(int Nr) const;
    static bool IndexFile(const std::string& fileName, std::vector<TGraphTable>& out, const TProgressFn& progress = {});
    void SetIndex(int Nr, std::vector<TGraphTable> index);
    // The tables a draw with the selection reads, over both charts.
    std::size_t SelectedTables() const;

    // A draw in its steps, for windows that keep painting meanwhile: BeginDraw empties the
    // chart; ReadSeries reads the chosen tables into Plotted() and touches no chart (it may
    // run beside the window; false when progress stopped it); BuildSeries makes the chart's
    // series of plotted entries [from, to); SetAxes ends the draw.
    void BeginDraw();
    bool ReadSeries(const TProgressFn& progress = {});
    void BuildSeries(std::size_t from, std::size_t to);
    void SetAxes();
    // While ReadSeries runs beside the window, the labels and the read-out leave the plotted
    // series alone.
    void SetReadingBeside(bool on) { m_readingBeside = on; }
    // Forgets plotted entries from n on (a draw cut short).
    void KeepPlotted(std::size_t n);
    static QColor SeriesColour(std::size_t i);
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
    // "title\nDAY 120 (30 Apr 1985): 1655" for the point nearest to a position of the chart;
    // empty for none.
    QString ReadoutAt(const QPointF& chartPos) const;
    // "DAY 120 (30 Apr 1985)": the X word of point k as written, with its date when known.
    QString PointText(const TPlotSeries& p, std::size_t k) const;
    // Calendar dates along the bottom axis instead of day numbers (takes effect at the next draw).
    void SetDateAxis(bool on) { m_dateAxis = on; }
    bool DateAxis() const { return m_dateAxis; }
    // Where point k of a plotted series lies along the bottom axis: its day, or its date as
    // days since 1 January 1970 on a date axis.
    double PointX(const TPlotSeries& p, std::size_t k) const;
    // The bottom axis's label at x.
    QString XText(double x) const;

    // Field observations drawn as points (with error bars where an SD is given) beside the
    // series of their column, run and season from the next draw on; null for none.
    void SetObservedData(std::shared_ptr<const TObservedData> data) { m_observedData = std::move(data); }
    bool HasObservedData() const { return m_observedData != nullptr; }
    // The observed series of the last draw, in the order of the series they belong to;
    // ObservedOwner(i) is the index in Plotted() of that series.
    const std::vector<TPlotSeries>& Observed() const { return m_observed; }
    std::size_t ObservedOwner(std::size_t i) const { return m_observedOwner[i]; }
    QAbstractSeries* ObservedChartSeries(std::size_t i) const { return m_observedBuilt[i]; }
    // The error bars: one line series of two points per observation with an SD.
    const std::vector<QAbstractSeries*>& ErrorBars() const { return m_errorBars; }

    // Line series drawn through OpenGL where that is available and not a software rasteriser;
    // SEMORA_CHART_OPENGL=0 or 1 overrides the choice.
    static bool UseOpenGL();
    static void SetUseOpenGL(bool on);

private:
    void UpdateBottomLabels(double min, double max);
    void BuildObserved();
    std::vector<std::uint64_t> SelectedOffsets(int Nr) const;

    QObject* FForm;
    QChart* FChart;
    std::string FTitle = "Title";
    std::string FBottomAxisTitle;
    int FUnitOffset = 0;
    TChartInfo FChartInfo[2];

    std::vector<TPlotSeries> m_plotted;
    std::vector<QAbstractSeries*> m_built;
    std::shared_ptr<const TObservedData> m_observedData;
    std::vector<TPlotSeries> m_observed;
    std::vector<std::size_t> m_observedOwner;
    std::vector<QAbstractSeries*> m_observedBuilt;
    std::vector<QAbstractSeries*> m_errorBars;
    QCategoryAxis* m_bottom;
    QValueAxis* m_left;
    QValueAxis* m_right;
    bool m_labelling = false;
    bool m_dateAxis = false;
    int m_labelYear = 0;  // the year day labels count from; 0 for none
    bool m_readingBeside = false;
    std::size_t m_barsBuilt = 0;
    struct TSelection {
        std::unordered_set<std::string> Runs, Weathers;
    };
    std::optional<TSelection> m_selection;
    std::optional<std::vector<TGraphTable>> m_index[2];
    QMetaObject::Connection m_connections[2];
};
