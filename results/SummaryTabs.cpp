/*
 * Builds the two year tabs and the statistics tab of the summary output window and fills them from
 * parsed summary output. A TYearTab, potential or water-limited, shows a header of labels, a year
 * grid and a three-line mean grid whose row labels are lined up beside it by fixed heights.
 * ShowHeader, ShowGroundwater and ShowRun fill a tab, and HeaderPairs reads its header back as
 * caption and value pairs. TStatisticsTab shows one row table through two grids that each pick
 * their own columns. Widget object names differ per tab, by a "w" or "p" suffix or by a whole
 * name.
 */
#include "results/SummaryTabs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "results/OutputGrid.h"
#include "results/ResultText.h"

namespace {

// Selectable by mouse so that names and file texts can be copied; the 540 px cap holds unless the
// caller lifts it, as for the groundwater line.
QLabel* ValueLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMaximumWidth(540);
    return l;
}

// Widths of every column; RUNNAM 53 pixels, SET hidden.
std::vector<int> Widths(const QStringList& headings, int width)
{
    std::vector<int> w;
    for (const QString& h : headings)
        w.push_back(h == "RUNNAM" ? 53 : h == "SET" ? 0 : width);
    return w;
}

}  // namespace

TYearTab::TYearTab(bool waterLimited, QWidget* parent) : QWidget(parent), m_waterLimited(waterLimited)
{
    // Suffix for the object names of this tab's value labels.
    const QString s = waterLimited ? "w" : "p";
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    auto* header = new QGridLayout;
    header->setVerticalSpacing(0);
    header->setColumnStretch(1, 1);
    header->addWidget(new QLabel("WEATHER:", this), 0, 0);
    // Values span grid columns 1 and 2, column 1 stretching; column 3 is left for the Excel
    // button.
    header->addWidget(m_weather = ValueLabel("lblWeatherName" + s, this), 0, 1, 1, 2);
    header->addWidget(new QLabel("CROP:", this), 1, 0);
    header->addWidget(m_crop = ValueLabel("lblCropName" + s, this), 1, 1, 1, 2);
    header->addWidget(new QLabel("SOIL:", this), 2, 0);
    header->addWidget(m_soil = ValueLabel("lblSoilName" + s, this), 2, 1, 1, 2);
    auto* runCaption = new QLabel("RUNNAM:", this);
    m_runs = new QComboBox(this);
    m_runs->setObjectName(waterLimited ? "CbRunNameWater" : "CbRunNamePotential");
    m_runs->setMinimumWidth(140);
    auto* rainCaption = new QLabel("RAIN:", this);
    m_rain = ValueLabel("lblRain" + s, this);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(runCaption);
    runRow->addWidget(m_runs);
    runRow->addWidget(rainCaption);
    runRow->addWidget(m_rain, 1);
    // The run row spans all three columns on grid row 3.
    header->addLayout(runRow, 3, 0, 1, 3);
    if (waterLimited) {
        m_groundwater = ValueLabel("lblGroundwater", this);
        m_groundwater->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_groundwater->setAutoFillBackground(true);
        QPalette pal = m_groundwater->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_groundwater->setPalette(pal);
        // Lifts ValueLabel's 540 px cap so that the groundwater line fills row 4.
        m_groundwater->setMaximumWidth(QWIDGETSIZE_MAX);
        header->addWidget(m_groundwater, 4, 0, 1, 3);
    } else {
        // Never shown on this tab, yet filled and exported.
        for (QWidget* w : std::initializer_list<QWidget*>{runCaption, m_runs, rainCaption, m_rain})
            w->setVisible(false);
    }
    m_excel = new QPushButton("Excel", this);
    m_excel->setObjectName(waterLimited ? "btnExcelWaterlimited" : "btnExcelPotential");
    header->addWidget(m_excel, 0, 3, Qt::AlignRight | Qt::AlignTop);
    layout->addLayout(header);

    auto* caption =
        new QLabel(waterLimited ? "SUMMARY WATER-LIMITED PRODUCTION" : "SUMMARY POTENTIAL PRODUCTION", this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);

    const QStringList years = waterLimited
                                  ? QStringList{"YEAR",   "RUNNAM", "SET",   "SOW",   "EM",     "DUR",  "TWLV",
                                                "TWST",   "TWSO",   "TAGP",  "LAIM",  "HINDEX", "TRC",  "RAINT",
                                                "DELWAT", "TRAT",   "EVSOL", "LOSST", "TSR",    "RYLD", "RAGP"}
                                  : QStringList{"YR",     "RUNNAM", "SET",   "SOW",   "-->",    "EM",   "ANT",  "FLWR",
                                                "DUR",    "HALT",   "TWRT",  "TWLV",  "TWST",   "TWSO", "TAGP", "LAIM",
                                                "HINDEX", "TRC",    "GASST", "MREST", "TRANSP", "EVSOL"};
    // Both tabs use 50 px columns, with RUNNAM at 53 and SET hidden.
    m_grid = new TOutputGrid(waterLimited ? "SgWaterLimited" : "SgPotential", this);
    m_grid->Model()->SetHeadings({years});
    m_grid->SetDefaultColumnWidth(50);
    m_grid->SetColumnWidths(Widths(years, 50));
    layout->addWidget(m_grid, 1);

    const QStringList means =
        waterLimited ? QStringList{"DUR",   "TWLV",   "TWST", "TWSO",  "TAGP",  "LAIM", "HINDEX", "TRC",
                                   "RAINT", "DELWAT", "TRAT", "EVSOL", "LOSST", "RYLD", "RAGP"}
                     : QStringList{"DUR", "TWLV", "TWST", "TWSO", "TAGP", "LAIM", "HINDEX", "TRC", "TRANSP", "EVSOL"};
    m_meanGrid = new TOutputGrid(waterLimited ? "SgWaterLimitedMean" : "SgPotentialMean", this);
    m_meanGrid->Model()->SetHeadings({means});
    m_meanGrid->SetDefaultColumnWidth(48);
    // Fifteen widths, one per water-limited means heading; the potential means grid keeps the
    // default 48 px.
    if (waterLimited) m_meanGrid->SetColumnWidths({44, 43, 50, 50, 50, 50, 50, 50, 50, 36, 50, 50, 50, 50, 50});
    m_meanGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_meanGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int headerHeight = m_meanGrid->horizontalHeader()->sizeHint().height();
    const int scrollHeight = m_meanGrid->horizontalScrollBar()->sizeHint().height();
    // Room for the header, three lines of 18 px, the scroll bar and the frame on both sides, so
    // that the three lines of ShowRun show without vertical scrolling.
    m_meanGrid->setFixedHeight(headerHeight + 3 * 18 + scrollHeight + 2 * m_meanGrid->frameWidth());

    auto* meansRow = new QHBoxLayout;
    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    // Spacing by the header's height lowers the captions to the first grid line; each caption's
    // fixed 18 px matches the 18 px per line assumed in the grid's height.
    labels->addSpacing(headerHeight);
    m_means = new QLabel("Means over:", this);
    m_means->setObjectName(waterLimited ? "lblMeansw" : "lblMeansp");
    for (QLabel* l : {m_means, new QLabel("Standard deviation:", this), new QLabel("Variation coëfficients:", this)}) {
        l->setFixedHeight(18);
        labels->addWidget(l);
    }
    labels->addStretch(1);
    meansRow->addLayout(labels);
    meansRow->addWidget(m_meanGrid, 1);
    layout->addLayout(meansRow);
}

void TYearTab::ShowRun(const TPotentialOutputSum& run, int index)
{
    // Summary entries 1 to 3 become the three mean lines beside the captions; entry 0 is not shown
    // here.
    m_grid->Model()->SetRows(&run.Years);
    m_meanGrid->Model()->SetLines({&run.Summary[1], &run.Summary[2], &run.Summary[3]});
    // The count is of year rows: 30 rows give "Means over 30 years:".
    m_means->setText(QString("Means over %1 years:").arg(run.Years.size()));
    // The summary files describe only their first run.
    for (QLabel* l : {m_weather, m_crop, m_soil, m_rain, m_groundwater})
        if (l) l->setEnabled(index == 0);
}

void TYearTab::ShowHeader(const TPotentialOutputSum& p)
{
    // Rain gets text but no tooltip, unlike weather, crop and soil.
    m_weather->setText(NameWithFile(p.WeatherName, p.WeatherFile));
    m_weather->setToolTip(FromFileText(p.WeatherFile));
    m_rain->setText(NameWithFile(p.RainName, p.RainFile));
    m_crop->setText(NameWithFile(p.CropName, p.CropFile));
    m_crop->setToolTip(FromFileText(p.CropFile));
    m_soil->setText(NameWithFile(p.SoilName, p.SoilFile));
    m_soil->setToolTip(FromFileText(p.SoilFile));
}

void TYearTab::ShowGroundwater(const TPotentialOutputSum& firstWater)
{
    // Only the water-limited tab has this label; on the potential tab the call does nothing.
    if (m_groundwater) m_groundwater->setText(FromFileText(firstWater.Groundwater));
}

std::vector<std::string> TYearTab::HeaderPairs() const
{
    // Alternating caption and value, ten strings, the hidden run and rain of the potential tab
    // included; the water-limited tab adds an empty caption and the groundwater text for twelve.
    std::vector<std::string> pairs{
        "WEATHER:", m_weather->text().toStdString(), "CROP:",   m_crop->text().toStdString(),
        "SOIL:",    m_soil->text().toStdString(),    "RUNNAM:", m_runs->currentText().toStdString(),
        "RAIN:",    m_rain->text().toStdString()};
    if (m_waterLimited) {
        pairs.push_back("");
        pairs.push_back(m_groundwater->text().toStdString());
    }
    return pairs;
}

TStatisticsTab::TStatisticsTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(
        " SUMMARY OF LONG TERM SIMULATED YIELD STATISTICS, POTENTIAL AND WATER-LIMITED PRODUCTION ", this);
    auto* inner = new QVBoxLayout(box);
    // Grid 1 headings, with the two var% columns; both grids hide SET-style columns only by RUNNAM
    // width here.
    const QStringList h1{"PS", "RUNNAM", "IZT", "SOW", "EM", "DUR", "TWLV", "TWST", "TWSO", "var%", "TAGP", "var%"};
    const QStringList h2{"PS", "RUNNAM", "IZT", "SOW", "EM", "LAIM", "HINDEX", "RYLD", "RAGP", "TRC", "RDMSOL"};
    // RUNNAM gets 53 px in both grids; neither list has SET.
    m_grid1 = new TOutputGrid("SgSummary1", box);
    m_grid1->Model()->SetHeadings({h1});
    m_grid1->SetDefaultColumnWidth(47);
    m_grid1->SetColumnWidths(Widths(h1, 47));
    m_grid2 = new TOutputGrid("SgSummary2", box);
    m_grid2->Model()->SetHeadings({h2});
    // The model writes LAIM and HINDEX as values 13 and 14 of a row, after TAGP's var%.
    m_grid2->Model()->SetValueColumns({1, 2, 3, 4, 5, 13, 14, 15, 16, 17, 18});
    m_grid2->SetDefaultColumnWidth(51);
    m_grid2->SetColumnWidths(Widths(h2, 51));
    inner->addWidget(m_grid1);
    inner->addWidget(m_grid2);
    layout->addWidget(box);
}

void TStatisticsTab::ShowRows(const TRowTable& rows)
{
    // Both grids show the same table; grid 2 differs only in the value columns it picks.
    m_grid1->Model()->SetRows(&rows);
    m_grid2->Model()->SetRows(&rows);
}
