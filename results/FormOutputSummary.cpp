#include "results/FormOutputSummary.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/SmSession.h"
#include "results/FormDetailedOutput.h"
#include "results/OutputGrid.h"
#include "results/ResultText.h"
#include "results/SummaryTabs.h"
#include "textio/Dialogs.h"
#include "textio/StrUtils.h"

namespace {

constexpr const char* readError = "Error reading output information. Maybe output-file is corrupt.";

template <class F>
void Step(F step)
{
    try {
        step();
    } catch (const std::exception&) {
        ShowError(readError);
    }
}

}  // namespace

TFormOutputSummary::TFormOutputSummary(QWidget* parent) : QDialog(parent), m_excel(ResultWorkbookName("summary"))
{
    setObjectName("FormOutputSummary");
    setWindowTitle("Output summary");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(602, 507);
    setMinimumSize(602, 507);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pcOutputSum");
    tsPotential = new TYearTab(false, m_pages);
    tsPotential->setObjectName("tsPotential");
    tsWaterlimited = new TYearTab(true, m_pages);
    tsWaterlimited->setObjectName("tsWaterlimited");
    tsSummary = new TStatisticsTab(m_pages);
    tsSummary->setObjectName("tsSummary");
    m_pages->addTab(tsPotential, "&Potential");
    m_pages->addTab(tsWaterlimited, "&Water-limited");
    m_pages->addTab(tsSummary, "&Summary");
    layout->addWidget(m_pages, 1);
    auto* ok = new QPushButton("Close", this);
    ok->setObjectName("OKBtn");
    ok->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);  // Escape closes a dialog too
    connect(tsPotential->ExcelButton(), &QPushButton::clicked, this, &TFormOutputSummary::ExcelClick);
    connect(tsWaterlimited->ExcelButton(), &QPushButton::clicked, this, &TFormOutputSummary::ExcelClick);

    m_output = std::make_unique<TSummaryOutput>();
    m_pages->setCurrentIndex(0);
    if (CurrentSession) m_output->ReadOutputFiles(CurrentSession->FileManager.OutFullName());

    for (TYearTab* t : {tsPotential, tsWaterlimited})
        t->RunList()->blockSignals(true);
    for (const auto& e : m_output->PotentialOutputList)
        tsPotential->RunList()->addItem(FromFileText(e.Key));
    for (const auto& e : m_output->WaterLimitedOutputList)
        tsWaterlimited->RunList()->addItem(FromFileText(e.Key));
    for (TYearTab* t : {tsPotential, tsWaterlimited}) {
        t->RunList()->setCurrentIndex(t->RunList()->count() > 0 ? 0 : -1);
        t->RunList()->blockSignals(false);
    }
    connect(tsWaterlimited->RunList(), &QComboBox::currentIndexChanged, this,
            [this](int index) { ShowWaterLimitedRun(index); });

    ShowPotentialRun(0);
    ShowWaterLimitedRun(0);
    FillHeaderLabels();
    FillStatistics();
    if (CurrentSession) setWindowTitle("Summary output - " + FromFileText(CurrentSession->FileManager.SMXFullName()));
    created = false;
}

TFormOutputSummary::~TFormOutputSummary() { m_excel.SetVisible(false); }

void TFormOutputSummary::ShowPotentialRun(int index)
{
    Step(
        [&] { tsPotential->ShowRun(m_output->PotentialOutputList.at(static_cast<std::size_t>(index)).Object, index); });
}

void TFormOutputSummary::ShowWaterLimitedRun(int index)
{
    if (index < 0) return;
    Step([&] {
        tsWaterlimited->ShowRun(m_output->WaterLimitedOutputList.at(static_cast<std::size_t>(index)).Object, index);
    });
}

void TFormOutputSummary::FillHeaderLabels()
{
    // Both tabs describe the first potential run; only the groundwater line is the water-limited run's.
    Step([&] {
        const TPotentialOutputSum& p = m_output->PotentialOutputList.at(0).Object;
        tsPotential->ShowHeader(p);
        tsWaterlimited->ShowHeader(p);
        tsWaterlimited->ShowGroundwater(m_output->WaterLimitedOutputList.at(0).Object);
    });
}

void TFormOutputSummary::FillStatistics()
{
    Step([&] { tsSummary->ShowRows(m_output->Summary.Years); });
}

void TFormOutputSummary::ExcelClick()
{
    const int tab = m_pages->currentIndex();
    if (tab > 1) return;
    try {
        TBusyCursor busy;
        if (!created) {
            created = true;
            m_excel.CreateExcelInstance();
        }
        m_excel.CreateNewSheet(RemoveCharSet(m_pages->tabText(tab).toStdString(), MakeCharSet("&")));
        const TYearTab* page = tab == 0 ? tsPotential : tsWaterlimited;
        m_excel.StringListToExcelAt(page->HeaderPairs(), 1, 1);
        m_excel.StringGridToExcelAt(*page->Grid()->Model(), 8);
        m_excel.SetVisible(true);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}
