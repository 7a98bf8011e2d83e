// Smaller things a new user meets in the main window: Alt+R, the toolbar's Run icon, the
// Nutrients heading, dates beside day numbers, a run that prints nothing into the launching
// terminal, F1 in the summary window, and result windows that keep their size and place.
#include <fcntl.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <cstdlib>
#include <filesystem>

#include "core/SmSession.h"
#include "results/FormOutputSummary.h"
#include "run/RunController.h"
#include "tests/ui/MainWindowFixture.h"
#include "textio/Paths.h"
#include "ui/DxNumMemo.h"
#include "ui/FormAbout.h"
#include "ui/FormEditRerun.h"
#include "ui/FormHelp.h"
#include "ui/FormRainfall.h"
#include "ui/FormSelect.h"
#include "ui/HelpTopics.h"
#include "ui/TabTimer.h"
#include "ui/WindowPlacement.h"

namespace fs = std::filesystem;

namespace {
// The mean saturation of the image's opaque pixels (0 for grey, 1 for pure colour).
double Saturation(const QImage& image)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            sum += c.hsvSaturationF();
            ++n;
        }
    return n ? sum / n : 0;
}

// Everything written to this process's standard output and error while f runs.
template <class F>
std::string CaptureTerminal(const fs::path& file, F f)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = ::dup(1), err = ::dup(2);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    f();
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(fd);
    ::close(out);
    ::close(err);
    return ReadWholeFile(file);
}
}  // namespace

class FormMainDetailsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_fixture = std::make_unique<TMainWindowFixture>(true);
        m_window = m_fixture->Open();
    }
    void cleanup()
    {
        m_window.reset();
        m_fixture.reset();
    }

    // The menu bar's mnemonic comes first; the Reruns tab stays reachable with Ctrl+Tab.
    void altROpensTheResultMenu()
    {
        TFormMain& w = *m_window;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* pages = Child<QTabWidget>(w, "PageControl");
        QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(Child<QMenu>(w, "Result1")));
        Child<QMenu>(w, "Result1")->close();
        QCOMPARE(pages->currentIndex(), 0);
        const int reruns = pages->indexOf(Child<QWidget>(w, "TabReruns"));
        pages->setCurrentIndex(reruns - 1);
        QTest::keyClick(pages->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), reruns);
    }

    // Adwaita's legacy play icon is grey: the toolbar's Run must not look disabled under it.
    void theRunButtonIsInColour()
    {
        // The desktop's theme as a desktop session without a theme of its own has it.
        const QStringList paths = QIcon::themeSearchPaths();
        const QString theme = QIcon::themeName();
        QIcon::setThemeSearchPaths(paths + QStringList{"/usr/share/icons"});
        QIcon::setThemeName("Adwaita");
        const bool themed = QIcon::hasThemeIcon("media-playback-start");
        TFormMain w(m_fixture->ProgramDir());
        QIcon::setThemeName(theme);
        QIcon::setThemeSearchPaths(paths);
        if (!themed) QSKIP("the Adwaita icon theme (adwaita-icon-theme) is not installed");
        const QAction* run = Child<QAction>(w, "TbRun");
        QVERIFY(run->isEnabled());
        const QImage normal = run->icon().pixmap(32, QIcon::Normal).toImage();
        QVERIFY2(Saturation(normal) > 0.3, qPrintable(QString::number(Saturation(normal))));
    }

    // The heading states the range the basic supply fields take.
    void theNutrientsHeadingStatesTheFieldsRange()
    {
        TFormMain& w = *m_window;
        const auto* n = Child<TDxFloatMemo>(w, "mmNBase");
        QVERIFY(n->fMaximum() > 100);
        QCOMPARE(Child<QLabel>(w, "lblBaseSupply")->text(),
                 QString("&Basic soil supply (%1-%2 kg/ha)").arg(n->fMinimum()).arg(n->fMaximum()));
    }

    // Beside each day number its date in the start year, leap years counted.
    void dayNumbersShowTheirDate_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("date");
        QTest::newRow("leap") << 2000 << 60 << "29 Feb";
        QTest::newRow("common") << 2001 << 60 << "1 Mar";
        QTest::newRow("first") << 2001 << 1 << "1 Jan";
        QTest::newRow("next year") << 2001 << 400 << "4 Feb 2002";
    }
    void dayNumbersShowTheirDate()
    {
        QFETCH(int, year);
        QFETCH(int, day);
        QFETCH(QString, date);
        TFormMain& w = *m_window;
        Child<TDxIntMemo>(w, "mmYear")->SetiValue(year);
        for (const char* field : {"FixedSowingDate", "FixedEndDate", "StartDay"}) {
            Child<TDxIntMemo>(w, qPrintable(QString("mm") + field))->SetiValue(day);
            QCOMPARE(Child<QLabel>(w, qPrintable(QString("lblDate") + field))->text(), date);
        }
        QCOMPARE(TTabTimer::DayDate(year, day), date);
    }

    // A run started from the window has no terminal window here: its banner and pause must
    // not land in the terminal that started the control centre.
    void aRunPrintsNothingIntoTheLaunchingTerminal()
    {
        TFormMain& w = *m_window;
        const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        const std::string printed = CaptureTerminal(m_fixture->dir.path() / "terminal.txt", [&] {
            Child<QAction>(w, "Run1")->trigger();
        });
        if (!display.isEmpty()) qputenv("DISPLAY", display);
        if (!wayland.isEmpty()) qputenv("WAYLAND_DISPLAY", wayland);
        QCOMPARE(m_fixture->dialogs.Texts("Info"), std::vector<std::string>{"Simulation successful"});
        QVERIFY2(printed.find("Press Enter") == std::string::npos, printed.c_str());
        QVERIFY2(printed.find("*****") == std::string::npos, printed.c_str());
    }

    // F1 in the summary window opens the topic of its tab, not the start page; the window
    // comes back at the size and place it had.
    void theSummaryWindowsHelpAndPlacement()
    {
        TFormMain& w = *m_window;
        TShellRunLauncher launcher(false, true);
        w.SetRunLauncher(&launcher);
        Child<QAction>(w, "Run1")->trigger();
        QCOMPARE(m_fixture->dialogs.Texts("Info"), std::vector<std::string>{"Simulation successful"});
        SetHelpDirectory(SEMORA_HELP_DIR);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(m_fixture->dir.str()));
        SetRememberPlacements(true);

        QStringList pages;
        QRect placed;
        QTimer::singleShot(0, [&] {
            auto* summary = qobject_cast<TFormOutputSummary*>(QApplication::activeModalWidget());
            if (!summary) return;
            QApplication::setActiveWindow(summary);
            if (QTest::qWaitForWindowActive(summary)) {
                for (int tab = 0; tab < 3; ++tab) {
                    summary->findChild<QTabWidget*>("pcOutputSum")->setCurrentIndex(tab);
                    QTest::keyClick(summary, Qt::Key_F1);
                    if (!HelpWindow()) break;
                    pages << HelpWindow()->Browser()->source().fileName() + "#" +
                                 HelpWindow()->Browser()->source().fragment();
                    HelpWindow()->close();
                    QApplication::setActiveWindow(summary);
                }
            }
            summary->setGeometry(summary->geometry().adjusted(10, 20, 110, 60));
            placed = summary->geometry();
            summary->accept();
        });
        QVERIFY(QMetaObject::invokeMethod(&w, "SummaryResults"));
        QCOMPARE(pages, (QStringList{"results-summary.html#potential", "results-summary.html#waterlimited",
                                     "results-summary.html#statistics"}));

        QRect again;
        QTimer::singleShot(0, [&] {
            if (auto* summary = qobject_cast<TFormOutputSummary*>(QApplication::activeModalWidget())) {
                again = summary->geometry();
                summary->accept();
            }
        });
        QVERIFY(QMetaObject::invokeMethod(&w, "SummaryResults"));
        SetRememberPlacements(false);
        SetHelpDirectory("");
        QCOMPARE(again.size(), placed.size());
        QCOMPARE(again.topLeft(), placed.topLeft());
    }

    // Each dialog opens big enough for its contents: no control is cut at the bottom or the side.
    void dialogsShowTheirWholeContents()
    {
        TFormMain& w = *m_window;
        std::vector<std::unique_ptr<QDialog>> dialogs;
        dialogs.push_back(std::make_unique<TFormAbout>(&w));
        dialogs.push_back(std::make_unique<TFormRainfall>(CurrentSession->Weather, &w));
        dialogs.push_back(std::make_unique<TFormSelect>(&w, "reruns"));
        auto editor = std::make_unique<TFormEditRerun>(&w);
        TRerunVar table;
        TSmRerun::GetVarInfo("SLATB", table);
        table.SetValue("0,0.0030,0.5,0.0030,2,0.0015");
        editor->SetValue(&table);
        dialogs.push_back(std::move(editor));
        for (auto& d : dialogs) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d.get()));
            const QRect inside = d->rect();
            QVERIFY2(d->height() >= d->minimumSizeHint().height(), qPrintable(d->objectName()));
            for (QWidget* child : d->findChildren<QWidget*>()) {
                if (!child->isVisible() || child->isWindow()) continue;
                // What a scroll area holds may lie outside it: it scrolls.
                bool scrolled = false;
                for (QWidget* p = child->parentWidget(); p && p != d.get(); p = p->parentWidget())
                    scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(p);
                if (scrolled) continue;
                const QRect at(child->mapTo(d.get(), QPoint(0, 0)), child->size());
                QVERIFY2(inside.contains(at), qPrintable(d->objectName() + ": " + child->objectName() + " " +
                                                          child->metaObject()->className()));
            }
            d->close();
        }
    }

private:
    std::unique_ptr<TMainWindowFixture> m_fixture;
    std::unique_ptr<TFormMain> m_window;
};

QTEST_MAIN(FormMainDetailsTest)
#include "FormMainDetailsTest.moc"
