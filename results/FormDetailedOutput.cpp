/*
 * Shows one run of a detailed output file at a time, on four tabs, picked by run name, year and
 * rain year. The constructor builds the widgets, reads the session's output file into a
 * TDetailedOutput, then runs pcOutputDetChange, FillSelectorLists, SelectFirstEntries and
 * ShowSelection. Switching tabs adds that tab's entries to the three lists and shows the entry
 * that matches every choice. The tabs and m_shownWater point into the reader's tables, so
 * DetachTabs must run before a reader is replaced or freed. The Excel export and the graph view
 * share one workbook, m_excel.
 */
#include "results/FormDetailedOutput.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>

#include "core/SmFileDialogs.h"
#include "core/SmSession.h"
#include "output/TableColumns.h"
#include "results/DetailedTabs.h"
#include "results/FormTableView.h"
#include "results/FormWaterBalance.h"
#include "results/OutputGrid.h"
#include "results/ResultText.h"
#include "results/WorkProgress.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/StrUtils.h"
#include "ui/QtFileDialogs.h"

namespace {

// These indices follow the order of the addTab calls in the constructor; help contexts are 211 +
// 10 * index.
enum { TabPotential = 0, TabWaterLimited = 1, TabWaterBalance = 2, TabNutrients = 3 };

// The entry's bytes as the file holds them, cut to 16 characters; empty when none is chosen.
std::string Selected(const QComboBox* box)
{
    if (box->currentIndex() < 0) return {};
    // Reads the item data, the bytes as stored, rather than the shown text, because the shown text
    // has been through FromFileText and need not equal the file's bytes.
    return Str16(box->currentData().toByteArray().toStdString()).str();
}

}  // namespace

// Returns an empty name when no session is open. With SMX name "wheat" and window "detailed", the
// name is "wheat detailed.xlsx" inside the output folder.
std::string ResultWorkbookName(const char* window)
{
    if (!CurrentSession) return {};
    const TSmFileManager& fm = CurrentSession->FileManager;
    // Absolute, so that a later change of the current folder cannot move it.
    const std::filesystem::path dir = std::filesystem::absolute(dx::ResolveCase(fm.OutPath()));
    return plat::PathText((dir / plat::PathOf(fm.SMXName() + " " + window + ".xlsx")).lexically_normal());
}

TFormDetailedOutput::TFormDetailedOutput(QWidget* parent) : QDialog(parent), m_excel(ResultWorkbookName("detailed"))
{
    // The busy cursor covers the whole construction, including the first read of the output file.
    TBusyCursor busy;
    setObjectName("FormDetailedOutput");
    setWindowTitle("Detailed output - smx.out");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(687, 504);
    setMinimumSize(655, 525);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto selector = [&](const char* caption, const char* name) {
        auto* label = new QLabel(caption, this);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        top->addWidget(label);
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        // Wide enough for a 16-character run name or a year, and no wider, so the row fits the minimum size.
        box->setMinimumContentsLength(name == std::string("cbRunName") ? 12 : 4);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        top->addWidget(box);
        // Each box reshows the selection when its choice changes; the code that fills or resets
        // the lists blocks these signals.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { ShowSelection(); });
        return box;
    };
    cbRunName = selector("RUNNAM:", "cbRunName");
    cbYear = selector("YEAR:", "cbYear");
    cbRain = selector("RAIN:", "cbRain");
    top->addStretch(1);
    BtnOpen = new QPushButton("&Open...", this);
    BtnOpen->setObjectName("BtnOpen");
    BtnGraph = new QPushButton("Graph...", this);
    BtnGraph->setObjectName("BtnGraph");
    BtnGraph->setProperty("helpContext", 211);
    OKBtn = new QPushButton("Close", this);
    OKBtn->setObjectName("OKBtn");
    // Without auto-default, a button does not become the default when it gets focus, so Enter does
    // not press Open or Graph by accident.
    for (QPushButton* b : {BtnOpen, BtnGraph, OKBtn}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    layout->addLayout(top);

    pcOutputDet = new QTabWidget(this);
    pcOutputDet->setObjectName("pcOutputDet");
    tsPotential = new TRunTab(false, pcOutputDet);
    tsPotential->setObjectName("tsPotential");
    tsWaterLimited = new TRunTab(true, pcOutputDet);
    tsWaterLimited->setObjectName("tsWaterLimited");
    tsWaterBalance = new TBalanceTab(pcOutputDet);
    tsWaterBalance->setObjectName("tsWaterBalance");
    tsNutrients = new TNutrientsTab(pcOutputDet);
    tsNutrients->setObjectName("tsNutrients");
    pcOutputDet->addTab(tsPotential, "&Potential");
    pcOutputDet->addTab(tsWaterLimited, "&Water-limited");
    pcOutputDet->addTab(tsWaterBalance, "Water &balance");
    pcOutputDet->addTab(tsNutrients, "&Nutrients");
    // The tabs get help contexts 211, 221, 231 and 241 in order; BtnGraphClick uses 211 and 221
    // again for the graph view.
    for (int i = 0; i < pcOutputDet->count(); ++i)
        pcOutputDet->widget(i)->setProperty("helpContext", 211 + 10 * i);
    layout->addWidget(pcOutputDet, 1);

    connect(BtnOpen, &QPushButton::clicked, this, &TFormDetailedOutput::BtnOpenClick);
    // BtnGraphClick throws ESmError when the file is gone, so errors are caught here and shown.
    connect(BtnGraph, &QPushButton::clicked, this, [this] {
        try {
            BtnGraphClick();
        } catch (const std::exception& e) {
            ShowError(e.what());
        }
    });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(tsPotential->ExcelButton(), &QPushButton::clicked, this, &TFormDetailedOutput::ExcelClick);
    connect(tsWaterLimited->ExcelButton(), &QPushButton::clicked, this, &TFormDetailedOutput::ExcelClick);

    // With no session the reader gets an empty name, and BtnGraphClick skips its file check for an
    // empty name.
    const std::string outFile = CurrentSession ? CurrentSession->FileManager.OutFullName() : std::string();
    m_output = std::make_unique<TDetailedOutput>(outFile);
    if (CurrentSession && CurrentSession->FileManager.DetailedOutputAvailable()) {
        try {
            // When the read is cancelled, ReadFile returns false and the default title stays.
            if (ReadFile(plat::PathText(dx::ResolveCase(outFile))))
                AfterRead(QString("Detailed output - ") + FromFileText(CurrentSession->FileManager.SMXName()));
        } catch (const std::exception& e) {
            ShowError(e.what());
        }
    }
    pcOutputDet->setTabVisible(TabNutrients, m_output->Data.HasNutrients);
    pcOutputDet->setCurrentIndex(TabPotential);
    // Runs by hand, and currentChanged is connected only at the end, so the handler runs once
    // during construction. The lists start with no choice, which FillSelectorLists keeps;
    // SelectFirstEntries then picks each list's first entry for the ShowSelection that follows.
    pcOutputDetChange();
    FillSelectorLists();
    SelectFirstEntries();
    ShowSelection();
    connect(pcOutputDet, &QTabWidget::currentChanged, this, [this] { pcOutputDetChange(); });
    created = false;
}

TFormDetailedOutput::~TFormDetailedOutput()
{
    m_excel.SetVisible(false);
    // The grids let go of the tables before they are freed beside the closing window.
    DetachTabs();
    FreeBeside(std::move(m_output));
}

// Empties every tab and clears m_shownWater, so no widget keeps a pointer into the tables of the
// reader that is about to be dropped.
void TFormDetailedOutput::DetachTabs()
{
    m_shownWater = nullptr;
    tsPotential->ShowPotential(nullptr);
    tsWaterLimited->ShowWaterLimited(nullptr, false);
    tsWaterBalance->ShowBalance(nullptr, false);
    tsNutrients->ShowNutrients(nullptr);
}

bool TFormDetailedOutput::ReadFile(const std::string& fileName)
{
    // Read into a new reader beside the window, so that the one shown stays whole until the
    // new one is, and a cancelled or failed read leaves it as it was.
    auto fresh = std::make_unique<TDetailedOutput>(fileName);
    bool done = false;
    try {
        const QString name = FromFileText(plat::PathText(plat::PathOf(fileName).filename()));
        done = RunWithProgress(this, "Reading " + name + "...", [&](const TWorkProgress& progress) {
            fresh->Progress = progress;
            fresh->ReadOutputFile(fileName);
            return true;
        });
    } catch (const EReadCancelled&) {
        // Only a cancel is turned into false. Other exceptions leave this method for the callers
        // to report, and m_output is not touched in that case either.
        done = false;
    }
    fresh->Progress = nullptr;
    if (!done) {
        FreeBeside(std::move(fresh));
        return false;
    }
    // The tabs must let go of the old tables before std::exchange installs the new reader and
    // passes the old one to FreeBeside.
    DetachTabs();
    FreeBeside(std::exchange(m_output, std::move(fresh)));
    return true;
}

// Only the nutrients tab's visibility and the title change here; callers refill the selectors
// themselves.
void TFormDetailedOutput::AfterRead(const QString& caption)
{
    pcOutputDet->setTabVisible(TabNutrients, m_output->Data.HasNutrients);
    setWindowTitle(caption);
}

// Graph is enabled on Potential always, on Water-limited only when the file has water-limited
// output, on Water balance when it has root-zone or balance data, and never on Nutrients. Year is
// off on Nutrients because that tab matches by run name only; Rain is on only for the two tabs
// that have rain years.
void TFormDetailedOutput::pcOutputDetChange()
{
    TBusyCursor busy;
    const int tab = pcOutputDet->currentIndex();
    BtnGraph->setProperty("helpContext", 211 + 10 * tab);
    const TRunOutput& d = m_output->Data;
    BtnGraph->setEnabled(tab == TabPotential || (tab == TabWaterLimited && d.HasWaterLimited) ||
                         (tab == TabWaterBalance && (d.HasRootZone || d.HasWaterBalance)));
    setProperty("helpContext", 211 + 10 * tab);
    cbYear->setEnabled(tab != TabNutrients);
    cbRain->setEnabled(tab == TabWaterLimited || tab == TabWaterBalance);
    // Refilling adds the new tab's entries but removes none, so a choice carries over between tabs
    // even if the new tab has no such entry; ShowSelection then empties the tab.
    FillSelectorLists();
    ShowSelection();
}

// Signals stay blocked while items are added and the old indices are restored, so ShowSelection
// does not run for every change.
void TFormDetailedOutput::FillSelectorLists()
{
    QComboBox* boxes[3] = {cbRunName, cbYear, cbRain};
    for (QComboBox* b : boxes)
        b->blockSignals(true);
    const int before[3] = {cbRunName->currentIndex(), cbYear->currentIndex(), cbRain->currentIndex()};
    auto add = [&](int list, std::string_view value) {
        // Entries are compared without regard to case and never added twice.
        if (m_known[list].insert(dx::UpperCase(value)).second) {
            const std::string bytes(value);
            // The decoded text is shown, and the raw bytes are kept as item data for Selected and
            // for the water balance window.
            boxes[list]->addItem(FromFileText(bytes), QByteArray::fromStdString(bytes));
        }
    };
    const TRunOutput& d = m_output->Data;
    switch (pcOutputDet->currentIndex()) {
        case TabPotential:
            for (const auto& e : d.PotentialList) {
                add(0, e.Object.Header.RunName.view());
                add(1, e.Object.Header.RunYear.view());
            }
            break;
        case TabWaterLimited:
            for (const auto& e : d.WaterList) {
                add(0, e.Object.Header.RunName.view());
                add(1, e.Object.Header.RunYear.view());
                add(2, e.Object.Header.RainYear.view());
            }
            break;
        case TabWaterBalance:
            for (const auto& e : d.BalanceList) {
                add(0, e.Object.RunName.view());
                add(1, e.Object.RunYear.view());
                add(2, e.Object.RainYear.view());
            }
            break;
        case TabNutrients:
            for (const auto& e : d.NutrientsList)
                add(0, Str16(e.Key).view());
            break;
    }
    // A list that had no choice keeps none: adding to an empty list would choose its first entry.
    for (int i = 0; i < 3; ++i) {
        boxes[i]->setCurrentIndex(before[i]);
        boxes[i]->blockSignals(false);
    }
}

// The boxes and m_known are cleared together; if m_known kept its keys, a new file's entries with
// those names would never be added again.
void TFormDetailedOutput::EmptySelectorLists()
{
    for (QComboBox* b : {cbRunName, cbYear, cbRain}) {
        b->blockSignals(true);
        b->clear();
        b->blockSignals(false);
    }
    for (auto& k : m_known)
        k.clear();
}

// A list with entries selects its first entry; an empty list gets -1, which Selected turns into an
// empty string.
void TFormDetailedOutput::SelectFirstEntries()
{
    for (QComboBox* b : {cbRunName, cbYear, cbRain}) {
        b->blockSignals(true);
        b->setCurrentIndex(b->count() > 0 ? 0 : -1);
        b->blockSignals(false);
    }
}

// Each tab takes the first entry of its list whose fields equal the chosen values; with no match
// the tab is given nullptr, which empties its fields.
void TFormDetailedOutput::ShowSelection()
{
    const std::string name = Selected(cbRunName), year = Selected(cbYear), rain = Selected(cbRain);
    const TRunOutput& d = m_output->Data;
    switch (pcOutputDet->currentIndex()) {
        case TabPotential: {
            const TPotentialOutput* found = nullptr;
            for (const auto& e : d.PotentialList)
                if (e.Object.Header.RunName == name && e.Object.Header.RunYear == year) {
                    found = &e.Object;
                    break;
                }
            tsPotential->ShowPotential(found);
            break;
        }
        case TabWaterLimited: {
            // Cleared before the search so that, with no match, ShownRunHasGroundwater falls back
            // to the file's flag instead of using the run shown before.
            m_shownWater = nullptr;
            for (const auto& e : d.WaterList) {
                const THeader& h = e.Object.Header;
                if (h.RunName == name && h.RunYear == year && h.RainYear == rain) {
                    m_shownWater = &e.Object;
                    break;
                }
            }
            tsWaterLimited->ShowWaterLimited(m_shownWater, ShownRunHasGroundwater());
            break;
        }
        case TabWaterBalance: {
            const TWaterBalance* found = nullptr;
            for (const auto& e : d.BalanceList)
                if (e.Object.RunName == name && e.Object.RunYear == year && e.Object.RainYear == rain) {
                    found = &e.Object;
                    break;
                }
            // The labels follow the layout the balance shown was read with.
            tsWaterBalance->ShowBalance(found, found ? found->Groundwater : d.HasGroundwater);
            break;
        }
        case TabNutrients: {
            const TNutrients* found = nullptr;
            for (const auto& e : d.NutrientsList)
                if (e.Object.RunName == name) {
                    found = &e.Object;
                    break;
                }
            tsNutrients->ShowNutrients(found);
            break;
        }
    }
}

// Takes the layout from the water-limited run shown, or the file-wide flag when no run is shown.
bool TFormDetailedOutput::ShownRunHasGroundwater() const
{
    const bool fileFlag = m_output->Data.HasGroundwater;
    return m_shownWater ? RunHasGroundwater(*m_shownWater, fileFlag) : fileFlag;
}

int TFormDetailedOutput::WaterLimitedOutputKind() const { return ShownRunHasGroundwater() ? 2 : 3; }

QString TFormDetailedOutput::WaterLimitedGraphTitle() const
{
    return ShownRunHasGroundwater() ? "Water Limited Crop Growth With Groundwater"
                                    : "Water Limited Crop Growth Without Groundwater";
}

void TFormDetailedOutput::BtnOpenClick()
{
    // Qt file dialogs are created on first use, and only when none were injected through
    // SetFileDialogs.
    if (!m_fileDialogs) {
        if (!m_qtFileDialogs) m_qtFileDialogs = std::make_unique<TQtFileDialogs>(this);
        m_fileDialogs = m_qtFileDialogs.get();
    }
    TSmFileDialogOptions options;
    options.Title = "Open File...";
    options.Filter = "Output Files (*.out)|*.out";
    if (CurrentSession) {
        options.InitialDir = CurrentSession->FileManager.OutPath();
        options.FileName = CurrentSession->FileManager.SMXName();
    }
    std::string fileName;
    if (!m_fileDialogs->OpenFile(options, fileName)) return;
    // A name typed without an extension gets ".out".
    if (plat::PathOf(fileName).extension().empty()) fileName += ".out";
    try {
        // On cancel the earlier file stays shown, with its lists and title.
        if (!ReadFile(fileName)) return;
    } catch (const std::exception& e) {
        ShowError(e.what());
        return;
    }
    AfterRead("Detailed output - " + FromFileText(plat::PathText(plat::PathOf(fileName).filename())));
    // The lists are emptied because the new file's runs can differ; they are then rebuilt from the
    // current tab, set to their first entries and shown.
    EmptySelectorLists();
    FillSelectorLists();
    SelectFirstEntries();
    ShowSelection();
}

// Only the Potential and Water-limited tabs have an Excel button, so any other tab does nothing.
void TFormDetailedOutput::ExcelClick()
{
    const int tab = pcOutputDet->currentIndex();
    if (tab != TabPotential && tab != TabWaterLimited) return;
    try {
        TBusyCursor busy;
        // created stops the instance from being started again on a later click; IsCreated covers a
        // workbook that a graph's export has already started.
        if (!created) {
            // A graph's data export may have started the workbook already.
            if (!m_excel.IsCreated()) m_excel.CreateExcelInstance();
            created = true;
        }
        // The sheet is named after the tab caption without the mnemonic '&', so "&Potential" gives
        // "Potential".
        m_excel.CreateNewSheet(RemoveCharSet(pcOutputDet->tabText(tab).toStdString(), MakeCharSet("&")));
        m_excel.StringListToExcelAt({"RUNNAM:", cbRunName->currentText().toStdString(), "YEAR:",
                                     cbYear->currentText().toStdString(), "RAIN:", cbRain->currentText().toStdString()},
                                    1, 1);
        const TRunTab* runTab = tab == TabPotential ? tsPotential : tsWaterLimited;
        m_excel.StringListToExcelAt(runTab->HeaderPairs(), 5, 1);
        m_excel.StringGridToExcelAt(*runTab->Grid()->Model(), 13);
        m_excel.SetVisible(true);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

// A file name that is set but missing throws, which the button's handler reports; an empty name
// skips the check.
void TFormDetailedOutput::BtnGraphClick()
{
    const std::string& file = m_output->FileName;
    if (!file.empty() && !dx::FileExists(file)) throw ESmError("File '" + file + "' not found");
    const int tab = pcOutputDet->currentIndex();
    if (tab == TabPotential || tab == TabWaterLimited) {
        // Created for this request and released when closed.
        auto* view = new TFormTableView(this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        // The view gets this window's file dialogs and its workbook. The dialogs pointer is still
        // null when none were set and Open was never used.
        view->SetFileDialogs(m_fileDialogs);
        view->SetWorkbook(&m_excel);
        try {
            view->Reset(plat::PathText(dx::ResolveCase(file)));
            if (tab == TabPotential) {
                view->SetTitle("Potential Crop Production");
                view->SetHelpContext(211);
                view->FillComboBox(1, 1);
                view->SetUnitOffset(4);
            } else {
                view->SetTitle(WaterLimitedGraphTitle().toStdString());
                view->SetHelpContext(221);
                view->FillComboBox(1, WaterLimitedOutputKind());
                view->SetUnitOffset(2);
            }
            view->Prepare();
        } catch (const EGraphCancelled&) {
            delete view;
            return;
        } catch (const std::exception&) {
            delete view;
            ShowError("Failed to create graph.");
            return;
        }
        emit graphOpened(view);
        view->exec();
        return;
    }
    // The water balance window gets the reader and the full selected bytes, which are not cut to
    // 16 characters as Selected cuts them.
    if (tab == TabWaterBalance) {
        auto* balance = new TFormWaterBalance(this);
        balance->setAttribute(Qt::WA_DeleteOnClose);
        balance->OutputData = m_output.get();
        // The whole texts of the lists, as the file holds them.
        auto text = [](const QComboBox* b) {
            return b->currentIndex() < 0 ? std::string() : b->currentData().toByteArray().toStdString();
        };
        balance->RunName = text(cbRunName);
        balance->RunYear = text(cbYear);
        balance->RainYear = text(cbRain);
        emit graphOpened(balance);
        balance->exec();
    }
}
