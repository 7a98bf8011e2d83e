// The main window on a copy of the sample workspace with the real model.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "tests/support/TempDir.h"
#include "ui/FormMain.h"
#include "ui/QtDialogs.h"

namespace fs = std::filesystem;

// Answers every message box that appears with its default button and records its text.
class TBoxWatcher : public QObject {
public:
    TBoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->defaultButton() ? box->defaultButton()->click() : box->accept();
            }
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

class FormMainTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<TTempDir>();
        fs::copy(SEMORA_DATA_DIR, m_dir->path(), fs::copy_options::recursive);
        fs::create_directories(m_dir->path() / "output");
        fs::copy_file(SEMORA_MODEL_PATH, m_dir->path() / "program/semora");
        InstallDialogs(&m_dialogs);
    }
    void cleanup()
    {
        InstallDialogs(nullptr);
        m_dir.reset();
    }

    void startsOnTheWorkingSession()
    {
        TFormMain window(m_dir->str() + "program");
        QCOMPARE(window.windowTitle(), QString("SEMORA Control Vivura - Session: SMX"));
        auto* summary = window.findChild<QLabel*>("SessionSummaryLabel");
        QVERIFY(summary);
        QVERIFY(summary->text().contains("WWHEAT.CRP"));
    }

    void runJudgesTheModelsOutcome()
    {
        TFormMain window(m_dir->str() + "program");
        window.show();
        TBoxWatcher watcher;
        auto* run = window.findChild<QAction*>("Run1");
        QVERIFY(run);
        run->trigger();
        QCOMPARE(watcher.texts, QStringList{"Simulation successful"});
        QVERIFY(fs::exists(m_dir->path() / "output/SMX.OUT"));
    }

    void withoutTheVariableTableOnlyExitIsLeft()
    {
        fs::remove(m_dir->path() / "program/SMX_VAR.csv");
        TBoxWatcher watcher;
        TFormMain window(m_dir->str() + "program");
        QCOMPARE(watcher.texts.size(), 1);
        QVERIFY(!window.findChild<QAction*>("Run1")->isEnabled());
        QVERIFY(window.findChild<QAction*>("Exit1")->isEnabled());
    }

private:
    std::unique_ptr<TTempDir> m_dir;
    TQtDialogs m_dialogs;
};

QTEST_MAIN(FormMainTest)
#include "FormMainTest.moc"
