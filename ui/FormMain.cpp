#include "ui/FormMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <exception>

#include "core/SmCommands.h"
#include "core/SmSession.h"
#include "run/RunController.h"
#include "textio/Dialogs.h"
#include "textio/Paths.h"
#include "ui/QtDialogs.h"
#include "ui/QtEventPump.h"

TFormMain::TFormMain(const std::string& programDir, QWidget* parent)
    : QMainWindow(parent), m_fileDialogs(std::make_unique<TQtFileDialogs>(this))
{
    setMinimumSize(655, 528);
    m_summary = new QLabel(this);
    m_summary->setObjectName("SessionSummaryLabel");
    m_summary->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_summary->setMargin(12);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setCentralWidget(m_summary);

    QMenu* file = menuBar()->addMenu("&File");
    auto add = [&](const char* name, const char* caption, auto slot, QKeySequence key = {}) {
        QAction* a = file->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("Opensession1", "&Open session...", [this] { Guarded([this] { m_commands->OpenSession(); }); },
        QKeySequence("Ctrl+O"));
    add("Savesession1", "&Save session...", [this] { Guarded([this] { m_commands->SaveSession(); }); },
        QKeySequence("Ctrl+S"));
    add("Savesessionas1", "Save session &as...", [this] { Guarded([this] { m_commands->SaveSessionAsDialog(); }); });
    file->addSeparator();
    add("Reset1", "Re&set", [this] { Guarded([this] { m_commands->Reset(); }); });
    add("Run1", "&Run...", [this] { Guarded([this] { Run1Click(); }); });
    file->addSeparator();
    add("Viewlogfile1", "View &log-file",
        [this] { Guarded([this] { ShowLog(CurrentSession->FileManager.LogFullName()); }); });
    file->addSeparator();
    add("Exit1", "E&xit", [this] { close(); });

    std::string caption = AppTitle;
    if (StartUp(programDir, *this, &caption) && CurrentSession) {
        m_commands = std::make_unique<TSmCommands>(*CurrentSession, *this, *m_fileDialogs);
        m_commands->OnCaption = [this](const std::string& c) { setWindowTitle(FromFileText(c)); };
        m_commands->Pump = &m_pump;
    } else {
        // Without the variable table or the session nothing else can work.
        for (QAction* a : file->actions())
            if (a->objectName() != "Exit1") a->setEnabled(false);
    }
    setWindowTitle(FromFileText(caption));
}

TFormMain::~TFormMain()
{
    m_commands.reset();
    ShutDown();
}

template <class F>
void TFormMain::Guarded(F command)
{
    try {
        command();
    } catch (const std::exception& e) {
        SetNormalCursor();
        ShowError(e.what());
    }
}

void TFormMain::LoadControls()
{
    if (!CurrentSession) return;
    const TSmSession& s = *CurrentSession;
    const char* levels[] = {"potential", "potential and water-limited", "potential, water-limited and nutrient-limited"};
    const int level = s.General.ProductionLevels();
    const std::string text =
        "Production levels: " + std::string(level >= 1 && level <= 3 ? levels[level - 1] : "?") +
        "\nCrop: " + s.Crop.CropDescription() + " (" + s.Crop.CropFile() + ")" +
        "\nWeather station: " + s.Weather.StationDescription() + " (" + s.Weather.StationFile() + ")" +
        "\nFirst year: " + std::to_string(s.Weather.Year()) +
        ", consecutive years: " + std::to_string(s.Weather.ConsecutiveYears()) +
        "\nSoil: " + s.Soil.SoilDescription() + " (" + s.Soil.SoilFile() + ")" +
        "\nReruns: " + (s.Rerun.UseReRuns() ? std::to_string(s.Rerun.RerunList.size()) : std::string("not used"));
    m_summary->setText(FromFileText(text));
}

void TFormMain::Run1Click()
{
    TShellRunLauncher launcher;
    TQtEventPump pump;
    TRunSeams seams{launcher, pump, [this](const std::string& log) { ShowLog(log); },
                    TSmFileManager::ProgramDirectory() + "semora-control"};
    // The other commands wait until the run is judged.
    menuBar()->setEnabled(false);
    struct TEnableAgain {
        QMenuBar* bar;
        ~TEnableAgain() { bar->setEnabled(true); }
    } enableAgain{menuBar()};
    ::Run1Click(*CurrentSession, *this, seams);
    activateWindow();
}

void TFormMain::ShowLog(const std::string& fileName)
{
    QFile file(QString::fromStdString(dx::ResolveCase(fileName).string()));
    if (!file.open(QIODevice::ReadOnly)) {
        ShowInfo("File not found: " + fileName);
        return;
    }
    QDialog viewer(this);
    viewer.setWindowTitle(FromFileText(fileName));
    viewer.resize(700, 500);
    auto* text = new QPlainTextEdit(&viewer);
    text->setObjectName("LogText");
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setPlainText(FromFileText(file.readAll().toStdString()));
    auto* layout = new QVBoxLayout(&viewer);
    layout->addWidget(text);
    viewer.exec();
}
