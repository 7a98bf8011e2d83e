/*
 * Builds the summary output dialog: a Potential and a Water-limited year tab and a Summary
 * statistics tab, filled from a TSummaryOutput that the constructor reads from the session's
 * output name. Each filling step runs through Step, which catches the exception and records the
 * file the step needed. While the constructor fills, m_filling holds the reports back, so
 * ReportUnread afterwards shows one box naming every file that failed; a later failure, such as
 * choosing another water-limited run, is reported at once. ExcelClick copies the header and grid
 * of the year tab shown into a new sheet, creating the Excel instance on the first click.
 */
#include "results/FormOutputSummary.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/SmSession.h"
#include "results/FormDetailedOutput.h"
#include "results/OutputGrid.h"
#include "results/ResultText.h"
#include "results/SummaryTabs.h"
#include "textio/Dialogs.h"
#include "textio/StrUtils.h"
#include "ui/WindowPlacement.h"

void TFormOutputSummary::Step(const std::string& file, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception&) {
        // A file is named once, even when several steps fail on it.
        if (std::find(m_unread.begin(), m_unread.end(), file) == m_unread.end()) m_unread.push_back(file);
        // During construction the report waits, so one box names every file; after it each failure
        // is reported when it happens.
        if (!m_filling) ReportUnread();
    }
}

void TFormOutputSummary::ReportUnread()
{
    if (m_unread.empty()) return;
    std::string files;
    for (const std::string& f : m_unread)
        files += (files.empty() ? "" : ", ") + f;
    // One box for the window, naming the files: each step that needs a file would tell the same.
    ShowError("The summary output could not be read from " + files +
              ": the file is missing or incomplete.\r\nRun the session again (File > Run...) to write it anew.");
    // Cleared so that a later failure does not name these files again.
    m_unread.clear();
}

std::string TFormOutputSummary::SummaryFile(char kind) const
{
    // Without a session there are no paths; the phrase still reads well inside the error sentence.
    if (!CurrentSession) return "the summary output";
    const TSmFileManager& fm = CurrentSession->FileManager;
    // Any kind other than 'p' or 'w' gives the statistics file, so 's' is only a convention.
    return kind == 'p' ? fm.OutPotFullName() : kind == 'w' ? fm.OutWaterFullName() : fm.OutSumFullName();
}

TFormOutputSummary::TFormOutputSummary(QWidget* parent) : QDialog(parent), m_excel(ResultWorkbookName("summary"))
{
    setObjectName("FormOutputSummary");
    setWindowTitle("Output summary");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(602, 507);
    setMinimumSize(602, 507);
    RememberPlacement(*this, "OutputSummary", QSize(900, 640));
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
    // F1 opens the help topic of the tab shown (the main window's help key reads this).
    auto helpContext = [this](int tab) { setProperty("helpContext", SummaryHelpContext + 10 * std::max(0, tab)); };
    // Potential (tab 0) gives 251, Water-limited 261 and Summary 271; max turns the -1 that
    // currentChanged sends when no tab remains into 0.
    helpContext(0);
    connect(m_pages, &QTabWidget::currentChanged, this, helpContext);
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
    // Without a session the lists stay empty, and the steps below fail their at() calls and are
    // reported under the generic name.
    if (CurrentSession) m_output->ReadOutputFiles(CurrentSession->FileManager.OutFullName());

    // Signals are held while the lists fill, so adding items calls no handler before the tabs are
    // ready; the water-limited handler is connected only afterwards.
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

    m_filling = true;
    // With no potential runs, at(0) throws out_of_range, which Step catches and records.
    ShowPotentialRun(0);
    ShowWaterLimitedRun(0);
    FillHeaderLabels();
    FillStatistics();
    m_filling = false;
    ReportUnread();
    if (CurrentSession) setWindowTitle("Summary output - " + FromFileText(CurrentSession->FileManager.SMXFullName()));
    // No Excel instance exists yet; ExcelClick makes it on the first click.
    created = false;
}

TFormOutputSummary::~TFormOutputSummary() { m_excel.SetVisible(false); }

void TFormOutputSummary::ShowPotentialRun(int index)
{
    Step(SummaryFile('p'),
         [&] { tsPotential->ShowRun(m_output->PotentialOutputList.at(static_cast<std::size_t>(index)).Object, index); });
}

void TFormOutputSummary::ShowWaterLimitedRun(int index)
{
    // An emptied list reports index -1, which has no run to show.
    if (index < 0) return;
    Step(SummaryFile('w'), [&] {
        tsWaterlimited->ShowRun(m_output->WaterLimitedOutputList.at(static_cast<std::size_t>(index)).Object, index);
    });
}

void TFormOutputSummary::FillHeaderLabels()
{
    // Both tabs describe the first potential run; only the groundwater line is the water-limited run's.
    Step(SummaryFile(m_output->PotentialOutputList.empty() ? 'p' : 'w'), [&] {
        const TPotentialOutputSum& p = m_output->PotentialOutputList.at(0).Object;
        tsPotential->ShowHeader(p);
        tsWaterlimited->ShowHeader(p);
        tsWaterlimited->ShowGroundwater(m_output->WaterLimitedOutputList.at(0).Object);
    });
}

void TFormOutputSummary::FillStatistics()
{
    Step(SummaryFile('s'), [&] { tsSummary->ShowRows(m_output->Summary.Years); });
}

void TFormOutputSummary::ExcelClick()
{
    const int tab = m_pages->currentIndex();
    // Only the two year tabs (0 and 1) have an Excel button; the statistics tab is not exported.
    if (tab > 1) return;
    try {
        TBusyCursor busy;
        if (!created) {
            created = true;
            m_excel.CreateExcelInstance();
        }
        // The sheet is named after the tab caption without its mnemonic sign, so "&Water-limited"
        // gives "Water-limited".
        m_excel.CreateNewSheet(RemoveCharSet(m_pages->tabText(tab).toStdString(), MakeCharSet("&")));
        const TYearTab* page = tab == 0 ? tsPotential : tsWaterlimited;
        m_excel.StringListToExcelAt(page->HeaderPairs(), 1, 1);
        // The header pairs start at row 1, column 1, and the grid starts at row 8, below them.
        m_excel.StringGridToExcelAt(*page->Grid()->Model(), 8);
        m_excel.SetVisible(true);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}
