/*
 * Builds the read-only result tabs of the detailed output: TRunTab for a potential or
 * water-limited run, TBalanceTab for the water balances and TNutrientsTab for the nutrient
 * summary. Each constructor lays out labels and fields with fixed object names. Each Show method
 * fills them from a run's parsed output, or clears them when given null. Arrays read from the
 * output records are indexed from 1, so the first label or column takes element 1. TRunTab
 * addresses its header labels by their order of construction and TBalanceTab finds its fields
 * again by object name, so constructors and Show methods must agree on both.
 */
#include "results/DetailedTabs.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "output/TableColumns.h"
#include "results/OutputGrid.h"
#include "results/ResultText.h"

namespace {

QLabel* ValueLabel(const QString& name, QWidget* parent)
{
    // Values are selectable so they can be copied, and each gets the object name given.
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Makes one heading row from the columns, their units when units is true and their names
// otherwise; the grids take one of each.
QStringList Names(std::span<const TColumnHeading> columns, bool units)
{
    QStringList list;
    for (const auto& c : columns)
        list << QString::fromLatin1(units ? c.Unit : c.Name);
    return list;
}

// The summary group: names above their values, side by side.
QGroupBox* SummaryGroup(const QStringList& names, const QStringList& objectNames, std::vector<QLabel*>& values,
                        QWidget* parent)
{
    // objectNames needs at least as many entries as names. The value labels are appended to values
    // in column order, which ShowSummary maps to Summary.Value[1] onward.
    auto* box = new QGroupBox(" SUMMARY ", parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(0);
    for (int i = 0; i < names.size(); ++i) {
        auto* name = new QLabel(names[i], box);
        name->setAlignment(Qt::AlignRight);
        grid->addWidget(name, 0, i);
        QLabel* value = ValueLabel(objectNames[i], box);
        value->setAlignment(Qt::AlignRight);
        grid->addWidget(value, 1, i);
        values.push_back(value);
    }
    return box;
}

}  // namespace

TRunTab::TRunTab(bool waterLimited, QWidget* parent) : QWidget(parent), m_waterLimited(waterLimited)
{
    // The suffix keeps the two tabs' object names apart, for example "lblRainw" against
    // "lblRainp".
    const QString s = waterLimited ? "w" : "p";
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    auto* header = new QGridLayout;
    header->setVerticalSpacing(0);
    // Column 4 takes the spare width, which pushes the Excel button in column 5 to the right edge.
    header->setColumnStretch(4, 1);
    const char* names[] = {"WEATHER:", "RAIN:", "CROP:", "SOIL:", "START:"};
    const char* objects[] = {"lblWeatherName", "lblRain", "lblCropName", "lblSoilName", "lblStart"};
    // These five rows become entries 0 to 4 of m_header, the indices ShowHeader writes by.
    for (int r = 0; r < 5; ++r) {
        header->addWidget(new QLabel(names[r], this), r, 0);
        QLabel* value = ValueLabel(objects[r] + s, this);
        // RAIN and START are not capped; the other values stop at 540 px wide.
        if (r != 1 && r != 4) value->setMaximumWidth(540);
        header->addWidget(value, r, 1, 1, 4);
        m_header.push_back({names[r], value});
    }
    auto addPair = [&](const QString& caption, const QString& object, int row, int col) {
        header->addWidget(new QLabel(caption, this), row, col);
        QLabel* value = ValueLabel(object, this);
        value->setMinimumWidth(80);
        header->addWidget(value, row, col + 1);
        m_header.push_back({caption, value});
    };
    // These are header entries 5 and 6; the water-limited tab adds entry 7, which ShowHeader
    // writes only in that mode.
    addPair("sowing date:", "lblSowingDate" + s, 5, 0);
    addPair("emergence date:", "lblEmergenceDate" + s, 5, 2);
    if (waterLimited) addPair("start date waterbalance:", "lblStartday" + s, 6, 2);
    m_excel = new QPushButton("Excel", this);
    m_excel->setObjectName(waterLimited ? "btnExcelWaterlimited" : "btnExcelPotential");
    header->addWidget(m_excel, 5, 5, Qt::AlignRight);
    layout->addLayout(header);

    if (waterLimited) {
        m_info[0] = ValueLabel("lblInfo0", this);
        layout->addWidget(m_info[0]);
        auto* panel = new QWidget(this);
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        panelLayout->setSpacing(0);
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        for (int i = 1; i <= 2; ++i) {
            m_info[i] = ValueLabel(QString("lblInfo%1").arg(i), panel);
            m_info[i]->setFont(fixed);
            panelLayout->addWidget(m_info[i]);
        }
        layout->addWidget(panel);
    } else {
        auto* caption = new QLabel("POTENTIAL CROP PRODUCTION", this);
        caption->setAlignment(Qt::AlignCenter);
        layout->addWidget(caption);
    }

    m_grid = new TOutputGrid(waterLimited ? "SgWaterLimited" : "SgPotential", this);
    if (waterLimited) {
        // No headings until a water-limited run is shown.
        m_grid->Model()->SetHeadings({QStringList(15, QString()), QStringList(15, QString())});
        m_grid->SetDefaultColumnWidth(39);
    } else {
        // The potential columns do not change, so their headings are set once here.
        m_grid->Model()->SetHeadings({Names(PotentialColumns(), false), Names(PotentialColumns(), true)});
        m_grid->SetDefaultColumnWidth(45);
    }
    layout->addWidget(m_grid, 1);

    // The water-limited summary has 13 labels and the potential one 12, and that count decides how
    // many summary values ShowSummary reads.
    if (waterLimited)
        layout->addWidget(SummaryGroup(
            {"HALT", "ANTH", "TWRT", "TWLV", "TWST", "TWSO", "TAGP", "HINDEX", "TRC", "GASST", "MREST", "wet", "dry"},
            {"lblHaltw", "lblAnthw", "lblTwrtw", "lblTwlvw", "lblTwstw", "lblTwsow", "lblTagpw", "lblHindexw",
             "lblTrcw", "lblGasstw", "lblMrestw", "lblwetw", "lbldryw"},
            m_summary, this));
    else
        layout->addWidget(SummaryGroup(
            {"HALT", "ANTH", "TWRT", "TWLV", "TWST", "TWSO", "TAGP", "HINDEX", "TRANSP", "TRC", "GASST", "MREST"},
            {"lblHALTp", "lblANTHp", "lblTWRTp", "lblTWLVp", "lblTWSTp", "lblTWSOp", "lblTAGPp", "lblHINDEXp",
             "lblTRANSPp", "lblTRCp", "lblGASSTp", "lblMRESTp"},
            m_summary, this));
}

void TRunTab::ShowHeader(const TPotentialOutput* run)
{
    // Null clears the header values and info lines; tooltips set earlier are left as they were.
    if (!run) {
        for (auto& [caption, label] : m_header)
            label->clear();
        for (QLabel* l : m_info)
            if (l) l->clear();
        return;
    }
    const THeader& h = run->Header;
    // The tooltip with the file text is set only when a file name exists.
    auto show = [&](int i, const QString& text, const std::string& hint) {
        m_header[i].second->setText(text);
        if (!hint.empty()) m_header[i].second->setToolTip(FromFileText(hint));
    };
    show(0, NameWithFile(h.WeatherName, h.WeatherFile), h.WeatherFile);
    show(1, NameWithFile(h.RainName, h.RainFile), h.RainFile);
    show(2, NameWithFile(h.CropName, h.CropFile), h.CropFile);
    show(3, NameWithFile(h.SoilName, h.SoilFile), h.SoilFile);
    show(4, FromFileText(h.Start), {});
    show(5, FromFileText(h.SowingDate), {});
    show(6, FromFileText(h.EmergenceDate), {});
    if (m_waterLimited) {
        show(7, FromFileText(h.StartDay), {});
        // The cast holds only if a tab built as water-limited is given a TWaterLimitedOutput. Info
        // entries 1 to 3 go to labels 0 to 2.
        const auto& info = static_cast<const TWaterLimitedOutput*>(run)->Info;
        for (int i = 0; i < 3; ++i)
            m_info[i]->setText(FromFileText(info[i + 1]));
    }
}

void TRunTab::ShowSummary(const TPotentialOutput* run)
{
    // For example, the potential tab's 12 labels show Value[1] through Value[12]; a null run
    // empties them all.
    for (std::size_t i = 0; i < m_summary.size(); ++i)
        m_summary[i]->setText(run ? ValueText(run->Summary.Value[i + 1].view()) : QString());
}

void TRunTab::ShowPotential(const TPotentialOutput* run)
{
    ShowHeader(run);
    // A null run empties the grid.
    m_grid->Model()->SetRows(run ? &run->Days : nullptr);
    ShowSummary(run);
}

void TRunTab::ShowWaterLimited(const TWaterLimitedOutput* run, bool groundwater)
{
    if (run) {
        // The columns depend on groundwater, so the headings are rebuilt on each show; with a null
        // run the previous headings stay while the rows are cleared.
        const auto columns = WaterLimitedColumns(groundwater);
        m_grid->Model()->SetHeadings({Names(columns, false), Names(columns, true)});
        m_grid->SetDefaultColumnWidth(42);
    }
    ShowHeader(run);
    m_grid->Model()->SetRows(run ? &run->Days : nullptr);
    ShowSummary(run);
}

std::vector<std::string> TRunTab::HeaderPairs() const
{
    // Captions and values alternate in one list, for example "WEATHER:", its text, "RAIN:", its
    // text; that makes 16 strings on the water-limited tab and 14 on the potential one.
    std::vector<std::string> pairs;
    for (const auto& [caption, label] : m_header) {
        pairs.push_back(caption.toStdString());
        pairs.push_back(label->text().toStdString());
    }
    return pairs;
}

QLineEdit* TBalanceTab::Field(const char* name)
{
    auto* f = new QLineEdit(this);
    f->setObjectName(name);
    f->setReadOnly(true);
    f->setAlignment(Qt::AlignRight);
    f->setMaximumWidth(90);
    // Every field is kept in m_fields, which ShowBalance empties when given no balance.
    m_fields.push_back(f);
    return f;
}

TBalanceTab::TBalanceTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    struct TCell {
        int row, col;
        const char* caption;
        const char* field;
    };
    // Each cell takes two grid columns: the caption at col * 2 and the field at col * 2 + 1.
    // Column 6, after the third pair, takes the spare width; for example {7, 2, ...} lands in
    // columns 4 and 5.
    auto fill = [&](QGroupBox* box, std::initializer_list<TCell> cells) {
        auto* grid = new QGridLayout(box);
        grid->setColumnStretch(6, 1);
        for (const TCell& c : cells) {
            auto* label = new QLabel(c.caption, box);
            grid->addWidget(label, c.row, c.col * 2);
            grid->addWidget(Field(c.field), c.row, c.col * 2 + 1);
            const std::string f = c.field;
            // These four captions are kept so that ShowBalance can reword them for groundwater
            // runs.
            if (f == "mmInitMaxRootZone") m_init = label, label->setObjectName("lblInit");
            if (f == "mmFinalMaxRootZone") m_final = label, label->setObjectName("lblFinal");
            if (f == "mmLostToDeepSoil") m_lost = label, label->setObjectName("lblLost");
            if (f == "mmCapillaryRise") m_capillaryLabel = label, label->setObjectName("lblCapillaryRise");
        }
    };
    m_whole = new QGroupBox(" WATER BALANCE WHOLE SYSTEM  (1 dimens. column; cm) ", this);
    m_whole->setObjectName("GbWaterBalance");
    fill(m_whole, {{0, 0, "init max root zone:", "mmInitMaxRootZone"},
                   {0, 1, "final max root zone:", "mmFinalMaxRootZone"},
                   {0, 2, "change: ", "mmChange1"},
                   {1, 0, "init surf storage:", "mmInitSurfStorage"},
                   {1, 1, "final surf storage:", "mmFinalSurfStorage"},
                   {1, 2, "change: ", "mmChange2"},
                   {2, 0, "irrigation:", "mmIrrigation"},
                   {2, 1, "evap water surface:", "mmEvapWaterSurface"},
                   {3, 0, "rainfall:", "mmRainfall"},
                   {3, 1, "evap soil surface:", "mmEvapSoilSurface"},
                   {4, 1, "transpiration:", "mmTranspiration"},
                   {4, 2, "to atmos:", "mmToAtmos"},
                   {5, 1, "surface runoff:", "mmSurfaceRunoff"},
                   {6, 1, "lost to deep soil:", "mmLostToDeepSoil"},
                   {7, 0, "TOTAL INIT + IN:", "mmTotalInitIn"},
                   {7, 1, "TOTAL FINAL + OUT:", "mmTotalFinalOut"},
                   {7, 2, "checksum:", "mmCheckSum1"}});
    auto* root = new QGroupBox(" WATER BALANCE ROOT ZONE ", this);
    root->setObjectName("GbWaterBalanceRoot");
    fill(root, {{0, 0, "init water stock:", "mmInitWaterStock"},
                {0, 1, "final water stock:", "mmFinalWaterStock"},
                {1, 0, "infiltration:", "mmInfiltration"},
                {1, 1, "evap soil surface:", "mmEvapSoilSurfaceRoot"},
                {2, 0, "added by root growth:", "mmAddedByRootGrowth"},
                {2, 1, "transpiration:", "mmTranspirationRoot"},
                {3, 0, "capillary rise:", "mmCapillaryRise"},
                {3, 1, "percolation:", "mmPerculation"},
                {4, 0, "TOTAL INIT + IN:", "mmTotalInitInRoot"},
                {4, 1, "FINAL + OUT:", "mmFinalOut"},
                {4, 2, "checksum:", "mmCheckSum2"}});
    // Looked up by the object name given in fill, because fill does not hand the field back.
    m_capillary = findChild<QLineEdit*>("mmCapillaryRise");
    layout->addWidget(m_whole);
    layout->addWidget(root);
    layout->addStretch(1);
}

void TBalanceTab::ShowBalance(const TWaterBalance* balance, bool groundwater)
{
    // The rewording and the capillary row's visibility come before the null check, so they follow
    // groundwater even with no balance shown.
    m_init->setText(groundwater ? "init within 10 m" : "init max root zone");
    m_final->setText(groundwater ? "final within 10 m" : "final max root zone");
    m_lost->setText(groundwater ? "lost through drains" : "lost to deep soil");
    m_capillaryLabel->setVisible(groundwater);
    m_capillary->setVisible(groundwater);
    if (!balance) {
        for (QLineEdit* f : m_fields)
            f->clear();
        return;
    }
    // A file without whole-system balances has no title for it: the design caption stays.
    if (!balance->Title.empty()) m_whole->setTitle(FromFileText(balance->Title) + " ");
    const TWaterBalance& b = *balance;
    // Each name must be one given in the constructor, because the result of findChild is used
    // without a check.
    const std::pair<const char*, const Str16*> values[] = {
        {"mmInitMaxRootZone", &b.InitMaxRootZone},
        {"mmFinalMaxRootZone", &b.FinalMaxRootZone},
        {"mmChange1", &b.Change1},
        {"mmInitSurfStorage", &b.InitSurfStorage},
        {"mmFinalSurfStorage", &b.FinalSurfStorage},
        {"mmChange2", &b.Change2},
        {"mmIrrigation", &b.Irrigation},
        {"mmEvapWaterSurface", &b.EvapWaterSurface},
        {"mmRainfall", &b.Rainfall},
        {"mmEvapSoilSurface", &b.EvapSoilSurface},
        {"mmTranspiration", &b.Transpiration},
        {"mmToAtmos", &b.ToAtmos},
        {"mmSurfaceRunoff", &b.SurfaceRunoff},
        {"mmLostToDeepSoil", &b.LostToDeepSoil},
        {"mmTotalInitIn", &b.TotalInitIn},
        {"mmTotalFinalOut", &b.TotalFinalOut},
        {"mmCheckSum1", &b.CheckSum1},
        {"mmInitWaterStock", &b.InitialWaterStock},
        {"mmFinalWaterStock", &b.FinalWaterStock},
        {"mmInfiltration", &b.Infiltration},
        {"mmEvapSoilSurfaceRoot", &b.EvapSoilSurfaceRoot},
        {"mmAddedByRootGrowth", &b.AddedByRootGrowth},
        {"mmTranspirationRoot", &b.TranspirationRoot},
        {"mmCapillaryRise", &b.CapillaryRise},
        {"mmPerculation", &b.Perculation},
        {"mmTotalInitInRoot", &b.TotalInitInRoot},
        {"mmFinalOut", &b.FinalOut},
        {"mmCheckSum2", &b.Checksum2},
    };
    for (const auto& [name, value] : values)
        findChild<QLineEdit*>(name)->setText(ValueText(value->view()));
}

TNutrientsTab::TNutrientsTab(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(" SUMMARY CROP PRODUCTION AND NUTRIENT REQUIREMENTS ", this);
    auto* grid = new QGridLayout(box);
    // The labels start with these captions, are replaced by the file's text on show, and become
    // empty when no nutrients are given.
    const char* bas[] = {"Nbas =", "Pbas =", "Kbas ="};
    const char* rec[] = {"Nrec =", "Prec =", "Krec ="};
    for (int j = 0; j < 3; ++j) {
        m_bas[j] = ValueLabel(QString("lblBas%1").arg(j), box);
        m_bas[j]->setText(bas[j]);
        grid->addWidget(m_bas[j], 0, j + 1);
        m_rec[j] = ValueLabel(QString("lblRec%1").arg(j), box);
        m_rec[j]->setText(rec[j]);
        grid->addWidget(m_rec[j], 1, j + 1);
    }
    auto* rule = new QLabel(
        "------------------------------------------------------ Crop production "
        "----------------------------------------------------",
        box);
    rule->setAlignment(Qt::AlignCenter);
    // The rule spans all four columns, over the three value headings in row 3.
    grid->addWidget(rule, 2, 0, 1, 4);
    const char* headings[] = {"Potential", "Nutrient limited", "Water limited"};
    for (int j = 0; j < 3; ++j) {
        auto* h = new QLabel(headings[j], box);
        h->setAlignment(Qt::AlignRight);
        grid->addWidget(h, 3, j + 1);
    }
    const char* rows[] = {"Leaves:",        "Stems:",        "Storage organ", "Ratio SO/straw:",
                          "Harvest index:", "Fertilizer N:", "Fertilizer P:", "Fertilizer K:"};
    const char* fields[] = {"mmLeaves",       "mmStems",       "mmStorageOrgan", "mmRatio",
                            "mmHarvestIndex", "mmFertilizerN", "mmFertilizerP",  "mmFertilizerK"};
    // Rows 4 to 11 each take a caption and three fields named after the row with the column index,
    // for example "mmLeaves0" to "mmLeaves2".
    for (int r = 0; r < 8; ++r) {
        grid->addWidget(new QLabel(rows[r], box), r + 4, 0);
        for (int j = 0; j < 3; ++j) {
            auto* f = new QLineEdit(box);
            f->setObjectName(QString("%1%2").arg(fields[r]).arg(j));
            f->setReadOnly(true);
            f->setAlignment(Qt::AlignRight);
            grid->addWidget(f, r + 4, j + 1);
            m_fields[r][j] = f;
        }
    }
    layout->addWidget(box);
    layout->addStretch(1);
}

void TNutrientsTab::ShowNutrients(const TNutrients* n)
{
    // All pointers are null without nutrients; the loop reads them only when n is set.
    const TNutrients::TTriple* rows[] = {n ? &n->Leaves : nullptr,       n ? &n->Stems : nullptr,
                                         n ? &n->StorageOrgan : nullptr, n ? &n->Ratio : nullptr,
                                         n ? &n->HarvestIndex : nullptr, n ? &n->FertilizerN : nullptr,
                                         n ? &n->FertilizerP : nullptr,  n ? &n->FertilizerK : nullptr};
    for (int j = 0; j < 3; ++j) {
        // Column j shows element j + 1 of each record, so the first column takes element 1.
        m_bas[j]->setText(n ? FromFileText(n->bas[j + 1].str()) : QString());
        m_rec[j]->setText(n ? FromFileText(n->rec[j + 1].str()) : QString());
        for (int r = 0; r < 8; ++r)
            m_fields[r][j]->setText(n ? ValueText((*rows[r])[j + 1].view()) : QString());
    }
}
