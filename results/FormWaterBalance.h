#pragma once
// The seasonal water balance of one water-limited run as two stacked bars, "INIT + IN" and
// "FINAL + OUT", for the whole soil column or for the root zone. Opened modally by the detailed
// output window with the run chosen there.
#include <QDialog>
#include <string>

class QBarSet;
class QChartView;
class QPushButton;
class QStackedBarSeries;
class QValueAxis;
class TDetailedOutput;
class TDepthEffect;
class TTitledChart;

class TFormWaterBalance : public QDialog {
    Q_OBJECT
public:
    explicit TFormWaterBalance(QWidget* parent = nullptr);
    ~TFormWaterBalance() override;

    // Set by the caller before the window is shown; OutputData stays the caller's.
    const TDetailedOutput* OutputData = nullptr;
    std::string RunName;
    std::string RunYear;
    std::string RainYear;

    // Builds the charts from the run (done when the window is first shown). Throws on a value
    // that is not a number; the series filled up to then stay.
    void BuildCharts();

    QBarSet* Series(int i) const { return m_series[i]; }
    QChartView* WholeView() const { return ChartWaterBalanceWhole; }
    QChartView* RootView() const { return ChartWaterBalanceRoot; }
    bool IsThreeD() const;
    void BtnChartClick();
    void Btn3DClick();
    void BtnPrintClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QChartView* MakeChart(const char* name, const QString& title, int titlePixels, QStackedBarSeries*& series,
                          QValueAxis*& axis, TDepthEffect*& depth);
    void ShowWhole(bool whole);

    QBarSet* m_series[11] = {};
    QStackedBarSeries* m_whole = nullptr;
    QStackedBarSeries* m_root = nullptr;
    QValueAxis* m_wholeAxis = nullptr;
    QValueAxis* m_rootAxis = nullptr;
    TDepthEffect* m_wholeDepth = nullptr;
    TDepthEffect* m_rootDepth = nullptr;
    bool m_built = false;

    QChartView* ChartWaterBalanceWhole;
    QChartView* ChartWaterBalanceRoot;
    QPushButton* BtnChart;
    QPushButton* Btn3D;
    QPushButton* BtnPrint;
    QPushButton* BtnClose;
};
