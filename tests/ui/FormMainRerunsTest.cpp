// The Reruns tab of the main window on a copy of the sample workspace: the grid and the
// session, typing, table variables through the right-click editor, the rerun buttons, copy and
// paste, and the whole road from choosing variables to a run of every rerun by the real model.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "core/SmSession.h"
#include "reruns/VariableTable.h"
#include "tests/ui/MainWindowFixture.h"
#include "textio/StrUtils.h"
#include "ui/FormEditRerun.h"
#include "ui/FormSelect.h"
#include "ui/Hints.h"
#include "ui/RerunGrid.h"
#include "ui/TabReruns.h"

namespace fs = std::filesystem;

namespace {
// Every helper and test reads and writes reruns through this one object of the current session, so
// the grid and the assertions always look at the same data the window loads from and stores into.
TSmRerun& Reruns() { return CurrentSession->Rerun; }

// Adds the named variables of the table to the session's reruns, as "Select variables" does.
void AddVariables(std::initializer_list<const char*> names)
{
    // Each name is paired with a copy of its table entry; Find is dereferenced unchecked, so every
    // name passed must exist in the variable table. The session's input files are written before
    // the variables are added, as the variable selection does.
    TRerunVarList vars;
    for (const char* name : names)
        vars.push_back({name, *VariableTable.Find(name)});
    CurrentSession->WriteInputFiles();
    Reruns().AddRerunVarList(vars);
}

// Indices are zero-based for both rerun and variable, unlike the grid helpers below: Value(0, 0)
// is the first rerun's RUNNAM, and Value(1, 2) is the second rerun's third variable.
std::string Value(int rerun, int var) { return Reruns().RerunList.at(rerun).Vars.at(var).Var.Value(); }

QStringList Header(const TRerunGrid& grid)
{
    // Header texts are collected left to right, so a test can compare the whole column order at
    // once or find a column's index with indexOf.
    QStringList names;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        names << grid.model()->headerData(c, Qt::Horizontal).toString();
    return names;
}

QString CellText(const TRerunGrid& grid, int row, int col)
{
    // Row is one-based, matching the grid's Row() and SetCell, so row 1 reads model row 0; col is
    // zero-based. CellText(1, 0) is the first rerun's name.
    return grid.model()->index(row - 1, col).data().toString();
}

QPoint CellCentre(const TRerunGrid& grid, int row, int col)
{
    // Uses the same one-based row. The point is in viewport coordinates, so it must be passed to
    // mouse events on grid.viewport(), not on the grid itself.
    return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

// Runs what the modal dialog of type T needs once it is open; false when none opened.
template <class T>
void WhenOpen(std::function<void(T&)> act, bool* opened = nullptr)
{
    // The zero-delay timer fires only once the event loop runs again, which happens inside the
    // modal dialog's own loop after it opens. WhenOpen must therefore be called before the click
    // that opens the dialog. If the active modal widget is not a T when the timer fires, act is
    // skipped.
    QTimer::singleShot(0, [act, opened] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (opened) *opened = dialog != nullptr;
        if (dialog) act(*dialog);
    });
}
}  // namespace

// Each test slot gets a new fixture and window from init, so sessions changed by one test never
// reach the next.
class FormMainRerunsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_fixture = std::make_unique<TMainWindowFixture>(true);
        m_window = m_fixture->Open();
        // m_grid is found by object name and stays owned by the window; it becomes dangling once
        // cleanup resets the window.
        m_grid = Child<TRerunGrid>(*m_window, "GridReRun");
    }
    void cleanup()
    {
        // The window is released before the fixture that opened it, the reverse of the order init
        // created them in.
        m_window.reset();
        m_fixture.reset();
    }

    void theTabComesLastAndShowsTheSession()
    {
        auto* pages = Child<QTabWidget>(*m_window, "PageControl");
        QCOMPARE(pages->tabText(pages->count() - 1), QString("Reruns"));
        QVERIFY(pages->isTabVisible(pages->count() - 1));
        // With no variables added, the session holds one rerun with only RUNNAM, named SMX1.
        QCOMPARE(Header(*m_grid), QStringList{"RUNNAM"});
        QCOMPARE(CellText(*m_grid, 1, 0), QString("SMX1"));
        QVERIFY(!Child<QCheckBox>(*m_window, "CbUseReRuns")->isChecked());
        QVERIFY(m_grid->verticalHeader()->isHidden());
        QCOMPARE(m_grid->horizontalHeader()->defaultSectionSize(), 80);
        QCOMPARE(m_grid->verticalHeader()->defaultSectionSize(), 20);
        QCOMPARE(m_grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    }

    void loadAndStoreMirrorTheSession()
    {
        // The session is changed directly, not through the grid, and LoadControls then copies it
        // into the grid. This checks loading on its own.
        AddVariables({"IDSOW", "NBASE"});
        Reruns().AddRerun();
        Reruns().AddRerun();
        Reruns().SetUseReRuns(true);
        // Rerun 3's IDSOW is set here and never touched through the grid, so its value after
        // StoreControls shows that storing keeps cells the user did not edit.
        Reruns().RerunList[2].Vars[1].Var.SetValue("140");
        m_window->LoadControls();
        QCOMPARE(Header(*m_grid), (QStringList{"RUNNAM", "IDSOW", "NBASE"}));
        QCOMPARE(m_grid->model()->rowCount(), 3);
        // Grid row r + 1 is compared with rerun r, and column c with variable c, so grid columns
        // must follow each rerun's Vars order.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(CellText(*m_grid, r + 1, c).toStdString(), Value(r, c));
        QVERIFY(Child<QCheckBox>(*m_window, "CbUseReRuns")->isChecked());

        // Model indices are zero-based: (1, 2) is the second rerun's NBASE, and (0, 0) is the
        // first rerun's name.
        m_grid->model()->setData(m_grid->model()->index(1, 2), "75.5");
        m_grid->model()->setData(m_grid->model()->index(0, 0), "BASE");
        Child<QCheckBox>(*m_window, "CbUseReRuns")->setChecked(false);
        m_window->StoreControls();
        QCOMPARE(Value(1, 2), std::string("75.5"));
        QCOMPARE(Value(0, 0), std::string("BASE"));
        QCOMPARE(Value(2, 1), std::string("140"));
        QVERIFY(!Reruns().UseReRuns());
        QCOMPARE(Reruns().StartStopOptions(), 2);
    }

    void typingReachesTheSessionWhileTheEditorIsOpen()
    {
        ShowReruns();
        // The editor shows on the current cell as soon as the grid has the focus.
        QCOMPARE(m_grid->Row() * 100 + m_grid->Col(), 100);
        auto* editor = Editor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("SMX1"));
        // selectAll makes the typed text replace SMX1 instead of being appended. StoreControls is
        // called with the editor still open, so the text must reach the session without the editor
        // closing first.
        editor->selectAll();
        QTest::keyClicks(editor, "SOW1");
        m_window->StoreControls();
        QCOMPARE(Value(0, 0), std::string("SOW1"));
        QCOMPARE(HintOf(m_grid), QString());
    }

    void aTableColumnIsEditedThroughTheRightClickEditor()
    {
        AddVariables({"IDSOW", "SLATB"});
        Reruns().AddRerun();
        m_window->LoadControls();
        ShowReruns();
        // indexOf returns a qsizetype; the cast suits the int column arguments of the grid and
        // Value.
        const int slatb = static_cast<int>(Header(*m_grid).indexOf("SLATB"));
        const std::string before = Value(0, slatb);
        QVERIFY(!before.empty());

        // Row 2 is the second rerun. Making a table column current is what changes the hint and
        // the selected type checked next.
        m_grid->SetCell(2, slatb);
        QCOMPARE(Reruns().SelectedType(), std::string("SD"));
        QCOMPARE(HintOf(m_grid), QString("Use right mousebutton to change values."));
        // Typing does not reach a table cell.
        QTest::keyClicks(m_grid, "9");
        // The grid has the focus here, yet the key press leaves the cell's text as it was.
        QCOMPARE(CellText(*m_grid, 2, slatb).toStdString(), before);
        // A left click does nothing special.
        bool opened = false;
        // The zero-delay timer needs the event loop, so qWait lets it fire. If a dialog had
        // opened, the timer would have run inside it and set opened.
        WhenOpen<QDialog>([](QDialog& d) { d.reject(); }, &opened);
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, CellCentre(*m_grid, 2, slatb));
        QTest::qWait(10);
        QVERIFY(!opened);

        // A value typed in another cell reaches the session before the editor opens.
        m_grid->model()->setData(m_grid->model()->index(1, 1), "123");
        // The editor's value grid appears to hold one point per row with two columns: the expected
        // result changes the fourth number in the list, so item(1, 1) maps to position 1 * 2 + 1 =
        // 3 counted from zero. The label shows which variable is being edited.
        QString name;
        WhenOpen<TFormEditRerun>([&name](TFormEditRerun& editor) {
            name = editor.lblName->text();
            editor.SGValues->item(1, 1)->setText("0.003");
            editor.findChild<QPushButton*>("OKBtn")->click();
        });
        // The mouse is over the first rerun's name, but the current cell is the one edited.
        QTest::mouseClick(m_grid->viewport(), Qt::RightButton, {}, CellCentre(*m_grid, 1, 0));
        QCOMPARE(name, QString("SLATB"));
        QCOMPARE(m_grid->Row() * 100 + m_grid->Col(), 200 + slatb);
        QCOMPARE(Value(1, 1), std::string("123"));
        // After the editor, every number is written with five decimals, unlike the freshly loaded
        // table shown in the last test.
        QCOMPARE(Value(1, slatb), std::string("0.00000,0.00212,0.50000,0.00300,2.00000,0.00212"));
        QCOMPARE(CellText(*m_grid, 2, slatb).toStdString(), Value(1, slatb));
        // Only the current rerun's table is changed; the first rerun keeps the value it had.
        QCOMPARE(Value(0, slatb), before);

        // In a column of numbers a right click opens nothing and typing is on again.
        m_grid->SetCell(1, 1);
        // Back in a numeric column, the hint is empty and the cell is editable again.
        QCOMPARE(HintOf(m_grid), QString());
        QVERIFY(m_grid->model()->flags(m_grid->currentIndex()) & Qt::ItemIsEditable);
        opened = false;
        WhenOpen<QDialog>([](QDialog& d) { d.reject(); }, &opened);
        QTest::mouseClick(m_grid->viewport(), Qt::RightButton, {}, CellCentre(*m_grid, 1, 1));
        QTest::qWait(10);
        QVERIFY(!opened);
    }

    void rerunButtons_data()
    {
        // row and col are SetCell coordinates, so row is one-based. answer is given to the next
        // question. message is the log of dialogs shown, each as "kind: text". In the "remove"
        // case there are three reruns, row 2 is SMX2, and yes leaves 2x3. "remove the last" gets
        // an Info refusal whatever answer is queued.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("reruns");  // before the click
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shape");  // reruns x variables afterwards
        QTest::newRow("add") << "btnAddRerun" << 1 << 0 << 1 << true << ""
                             << "2x3";
        QTest::newRow("remove the last") << "btnRemoveRerun" << 1 << 0 << 1 << true
                                         << "Info: It is not allowed to remove the last rerun."
                                         << "1x3";
        QTest::newRow("remove, cancelled")
            << "btnRemoveRerun" << 2 << 1 << 3 << false << "OkCancel: Are you sure you want to delete rerun: SMX2"
            << "3x3";
        QTest::newRow("remove") << "btnRemoveRerun" << 2 << 1 << 3 << true
                                << "OkCancel: Are you sure you want to delete rerun: SMX2"
                                << "2x3";
        QTest::newRow("remove RUNNAM") << "btnRemoveVar" << 1 << 0 << 2 << true
                                       << "Info: It is not allowed to remove the variable RUNNAM."
                                       << "2x3";
        QTest::newRow("remove variable") << "btnRemoveVar" << 2 << 2 << 2 << true
                                         << "OkCancel: Are you sure you want to delete variable: NBASE"
                                         << "2x2";
    }
    void rerunButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, reruns);
        QFETCH(bool, answer);
        QFETCH(QString, message);
        QFETCH(QString, shape);
        AddVariables({"IDSOW", "NBASE"});
        // The session already has one rerun, so reruns - 1 are added.
        for (int i = 1; i < reruns; ++i)
            Reruns().AddRerun();
        m_window->LoadControls();
        m_grid->SetCell(row, col);
        // Typed before the click, kept through it.
        m_grid->model()->setData(m_grid->model()->index(0, 1), "77");
        // The fixture gives the queued answer to the next question the window asks. Cases that
        // only show an Info message never ask one.
        m_fixture->dialogs.QueueAnswer(answer);
        Child<QPushButton>(*m_window, button.toLatin1())->click();
        QStringList shown;
        // The entries are joined with '|', so an empty string means no dialog was shown, and a
        // second dialog would show up as an extra part of the same text.
        for (const auto& s : m_fixture->dialogs.shown)
            shown << QString::fromStdString(s.kind + ": " + s.text);
        QCOMPARE(shown.join('|'), message);
        QCOMPARE(QString("%1x%2").arg(m_grid->model()->rowCount()).arg(m_grid->model()->columnCount()), shape);
        // Grid and session must agree on shape. Vars.size() of the first rerun counts RUNNAM as a
        // column.
        QCOMPARE(QString("%1x%2").arg(Reruns().RerunList.size()).arg(Reruns().RerunList[0].Vars.size()), shape);
        QCOMPARE(Value(0, 1), std::string("77"));
        // An added rerun takes the next name in sequence and has the same NBASE as the first
        // rerun.
        if (button == "btnAddRerun") {
            QCOMPARE(Value(1, 0), std::string("SMX2"));
            QCOMPARE(Value(1, 2), Value(0, 2));
        }
    }

    void pasteFillsFromTheCurrentCellAddingReruns()
    {
        AddVariables({"IDSOW", "NBASE"});
        m_window->LoadControls();
        m_grid->SetCell(1, 1);
        // Starting at row 1, column 1 (IDSOW), the three lines need three reruns, so two are
        // added. The first line's third field has no matching column, and the stored values show
        // only 100,40. The trailing line break does not create a fourth rerun.
        QApplication::clipboard()->setText("100\t40\textra\r\n100\t80\r\n130\t40\r\n");
        QTest::keyClick(m_grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_grid->model()->rowCount(), 3);
        m_window->StoreControls();
        QCOMPARE(Reruns().RerunList.size(), std::size_t(3));
        QCOMPARE(Value(0, 1) + "," + Value(0, 2), std::string("100,40"));
        QCOMPARE(Value(1, 1) + "," + Value(1, 2), std::string("100,80"));
        QCOMPARE(Value(2, 1) + "," + Value(2, 2), std::string("130,40"));
        // The second added rerun is named SMX3, following SMX1 and SMX2.
        QCOMPARE(Value(2, 0), std::string("SMX3"));

        // Copy: the selected block as tab-separated lines.
        m_grid->selectionModel()->select(QItemSelection(m_grid->model()->index(1, 1), m_grid->model()->index(2, 2)),
                                         QItemSelectionModel::ClearAndSelect);
        // The selection covers model rows 1–2 and columns 1–2, which are the second and third
        // reruns' IDSOW and NBASE. The copied text ends each line with \n, even though the pasted
        // text used \r\n.
        QTest::keyClick(m_grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("100\t80\n130\t40\n"));
    }

    void theWholeRoadFromChoosingVariablesToARunOfEveryRerun()
    {
        ShowReruns();
        // Choose a table variable of the crop and a number of the site.
        WhenOpen<TFormSelect>([](TFormSelect& select) {
            // Each pick first switches the variable group, then selects the exact-match entry in
            // the source list and includes it. If the name is missing, value(0) yields null,
            // nothing is selected, and the header check below fails.
            const auto pick = [&select](int group, const char* name) {
                select.findChild<QRadioButton*>(QString("rgSelectGroup_%1").arg(group))->click();
                select.SrcList->setCurrentItem(select.SrcList->findItems(name, Qt::MatchExactly).value(0));
                select.IncludeBtn->click();
            };
            pick(0, "SLATB");
            pick(3, "NBASE");
            select.findChild<QPushButton*>("OKBtn")->click();
        });
        Child<QPushButton>(*m_window, "btnSelectVar")->click();
        QCOMPARE(Header(*m_grid), (QStringList{"RUNNAM", "SLATB", "NBASE"}));
        // The values come from the selected crop file and the working site file.
        QCOMPARE(CellText(*m_grid, 1, 1), QString("0,0.00212,0.5,0.00212,2,0.00212"));
        // The values are compared as numbers, because the cell's text form can differ from the
        // session's value.
        QCOMPARE(StrToFloatOrZero(CellText(*m_grid, 1, 2).toStdString()), CurrentSession->Nutrients.NBase());

        Child<QCheckBox>(*m_window, "CbUseReRuns")->setChecked(true);
        Child<QPushButton>(*m_window, "btnAddRerun")->click();
        m_grid->SetCell(2, 2);
        // SetCell on a numeric column with the grid focused opens the in-place editor; the "90"
        // typed here shows up as NBASE=90 in the saved file.
        auto* editor = Editor();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "90");
        m_grid->SetCell(2, 1);
        WhenOpen<TFormEditRerun>([](TFormEditRerun& e) {
            // Row 2, column 1 of the value grid is the sixth number in the list (2 * 2 + 1 = 5
            // counted from zero), which becomes 0.00150 in the expected table.
            e.SGValues->item(2, 1)->setText("0.0015");
            e.findChild<QPushButton*>("OKBtn")->click();
        });
        QTest::mouseClick(m_grid->viewport(), Qt::RightButton, {}, CellCentre(*m_grid, 2, 1));
        const std::string table = "0.00000,0.00212,0.50000,0.00212,2.00000,0.00150";
        QCOMPARE(CellText(*m_grid, 2, 1).toStdString(), table);

        // The queued path is returned by the next file dialog, so Save session as writes into the
        // workspace copy's runio folder.
        m_fixture->fileDialogs.QueueFile(m_fixture->dir.str() + "runio/FACT.smx");
        Child<QAction>(*m_window, "Savesessionas1")->trigger();
        QCOMPARE(m_fixture->dialogs.Texts("Error"), std::vector<std::string>{});
        std::string saved;
        // The rerun file is found by a case-insensitive name match; the exact case of the written
        // name is not checked.
        for (const auto& f : fs::directory_iterator(m_fixture->dir.path() / "runio"))
            if (QString::fromStdString(f.path().filename().string()).compare("FACTrr.rer", Qt::CaseInsensitive) == 0)
                saved = ReadWholeFile(f.path());
        QVERIFY(!saved.empty());
        QVERIFY(saved.find("RUNNAM='SMX2'") != std::string::npos);
        QVERIFY(saved.find("NBASE=90") != std::string::npos);
        // On failure, the whole saved file is printed.
        QVERIFY2(saved.find("0.00150") != std::string::npos, saved.c_str());

        Child<QAction>(*m_window, "Run1")->trigger();
        // The run must report success with a single Info dialog, and the output must name both
        // reruns, so every rerun really ran.
        QCOMPARE(m_fixture->dialogs.Texts("Info"), std::vector<std::string>{"Simulation successful"});
        const std::string out = ReadWholeFile(m_fixture->dir.path() / "output/SMX.OUT");
        QVERIFY(out.find("RUNNAM -> SMX1") != std::string::npos);
        QVERIFY(out.find("RUNNAM -> SMX2") != std::string::npos);
    }

private:
    QLineEdit* Editor() const
    {
        // The in-place editor is a QLineEdit child of the viewport. The first visible one is
        // taken; nullptr means no editor is open.
        for (auto* e : m_grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    void ShowReruns()
    {
        // The window has to be shown and active, or setFocus gives the grid no real focus and the
        // editor never appears on the current cell.
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        auto* pages = Child<QTabWidget>(*m_window, "PageControl");
        pages->setCurrentIndex(pages->count() - 1);
        // The tab change is shown asynchronously, so QTRY_VERIFY polls until the grid is visible
        // before focusing it.
        QTRY_VERIFY(m_grid->isVisible());
        m_grid->setFocus();
    }

    std::unique_ptr<TMainWindowFixture> m_fixture;
    std::unique_ptr<TFormMain> m_window;
    TRerunGrid* m_grid = nullptr;
};

QTEST_MAIN(FormMainRerunsTest)
#include "FormMainRerunsTest.moc"
