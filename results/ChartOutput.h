#pragma once
// What a chart window can make of its chart: pictures (PNG, SVG, PDF, the clipboard) at a size
// of the user's choosing, and the plotted data as a table (CSV, a worksheet).
#include <QImage>
#include <QSize>
#include <string>
#include <vector>

#include "results/OLEExcel.h"
#include "results/SmTableReader.h"

class QChart;
class QPainter;
class QRectF;

// Paints the chart alone (no crosshair or zoom rectangle) into target. With a valid layoutSize
// the chart is laid out at that size for the painting, else at its own; it keeps its aspect.
void RenderChart(QChart* chart, QPainter& painter, const QRectF& target, QSize layoutSize = {});
QImage ChartImage(QChart* chart, QSize size);
// The format follows the extension: .png, .svg or .pdf (any other raises std::runtime_error).
void SaveChartImage(QChart* chart, const std::string& fileName, QSize size);
void CopyChartToClipboard(QChart* chart, QSize size);

// The plotted series as a grid in long form, so that every series keeps its own days: a
// heading row (Series, the X column's name, Date, Value), then one row per point with the
// series' title, the X word as written, its calendar date (yyyy-mm-dd, empty without a year)
// and the value. With observed series their points follow, and two more columns mark every
// row as "simulated" or "observed" and give the observation's standard deviation.
class TPlotGrid : public IStringGrid {
public:
    TPlotGrid(const std::vector<TPlotSeries>& series, std::string xName,
              const std::vector<TPlotSeries>* observed = nullptr);
    int ColCount() const override { return m_withObserved ? 6 : 4; }
    int RowCount() const override { return static_cast<int>(m_rows.size()) + 1; }
    int FixedCols() const override { return 0; }
    int FixedRows() const override { return 1; }
    std::string Cell(int col, int row) const override;

private:
    std::vector<const TPlotSeries*> m_series;
    std::string m_xName;
    bool m_withObserved = false;
    std::vector<std::pair<std::size_t, std::size_t>> m_rows;  // series, point
};

// The grid as comma-separated text with CR LF line ends, written atomically.
void WriteGridCsv(const IStringGrid& grid, const std::string& fileName);
// A number as short as it reads back exactly, with "." as decimal separator.
std::string PlotNumber(double value);
