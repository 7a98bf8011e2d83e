// The variable selection dialog on a variable table made for each test, and the rerun value editor.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "reruns/RerunVar.h"
#include "reruns/VariableTable.h"
#include "tests/support/FakeDialogs.h"
#include "ui/FormEditRerun.h"
#include "ui/FormSelect.h"
#include "ui/RadioGroup.h"

namespace {
// Builds a rerun variable from its table columns; the name goes in as the description, which the
// tests below expect back as the chosen key.
TRerunVar Var(const char* name, const char* type, const char* file, double min, double max, const char* meaning)
{
    TRerunVar v;
    v.SetDescription(name);
    v.SetVarType(type);
    v.SetFileType(file);
    v.SetMin(min);
    v.SetMax(max);
    v.SetMeaning(meaning);
    return v;
}

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The grid's rows as "x;y" texts, empty rows left out.
QStringList Rows(const TFormEditRerun& editor)
{
    QStringList rows;
    // A row counts when either cell has text, so a half-filled row shows as "x;" or ";y".
    for (int r = 0; r < TFormEditRerun::Rows; ++r) {
        const QString x = editor.SGValues->item(r, 0)->text(), y = editor.SGValues->item(r, 1)->text();
        if (!x.isEmpty() || !y.isEmpty()) rows << x + ";" + y;
    }
    return rows;
}

// Pairs(3) gives "1,10,2,20,3,30": n x,y pairs with y ten times x.
QString Pairs(int n)
{
    QStringList words;
    for (int i = 1; i <= n; ++i)
        words << QString::number(i) << QString::number(i * 10);
    return words.join(',');
}
}  // namespace

class RerunDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh fake handler, whose record of shown messages the tests check, and a
    // table refilled with the same six variables.
    void init()
    {
        m_dialogs = std::make_unique<TFakeDialogs>();
        // Emptied first so that entries left by an earlier test cannot double the lists.
        FreeVariableTable();
        for (const TRerunVar& v :
             {Var("ZTI", "R", "SD", 0, 999, "Groundwater depth"), Var("TSUM1", "R", "CF", 10, 3000, "Sum 1"),
              Var("SSI", "R", "SD", 0, 100, "Surface storage"), Var("IDSOW", "I", "TD", 1, 366, "Sowing"),
              Var("dd", "R", "SD", 0, 999, "Drainage depth"), Var("AMAXTB", "SD", "CF", 0, 100, "Assimilation")})
            VariableTable.Add(v);
    }
    void cleanup()
    {
        // The table is freed before the fake handler goes away.
        FreeVariableTable();
        m_dialogs.reset();
    }

    // Variable selection

    void captionsNameTheUse()
    {
        // The second argument is the use that both the caption and the destination label name.
        TFormSelect dialog(nullptr, "reruns");
        QCOMPARE(dialog.windowTitle(), QString("Select variables reruns"));
        QCOMPARE(dialog.DstLabel->text(), QString("Use in reruns"));
        QCOMPARE(dialog.lblMeaning->text(), QString("Meaning:"));
    }

    // Groups follow the file type: 0 lists CF, 1 SF, 2 TD and 3 SD variables. The site row expects
    // "dd" before "SSI" and "ZTI", so the sort ignores case; plain byte order would put the
    // capitals first.
    void aGroupListsItsVariablesSorted_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("crop") << 0 << QStringList{"AMAXTB", "TSUM1"} << "Assimilation";
        // No variable in the table has file type SF, so the list is empty, no meaning is shown,
        // Include is disabled and there is no current row (-1).
        QTest::newRow("soil, none") << 1 << QStringList{} << "";
        QTest::newRow("timer") << 2 << QStringList{"IDSOW"} << "Sowing";
        QTest::newRow("site") << 3 << QStringList{"dd", "SSI", "ZTI"} << "Drainage depth";
    }
    void aGroupListsItsVariablesSorted()
    {
        QFETCH(int, group);
        QFETCH(QStringList, names);
        QFETCH(QString, meaning);
        TFormSelect dialog(nullptr, "reruns");
        dialog.show();
        // The first group is chosen when the dialog opens.
        QCOMPARE(dialog.rgSelectGroup->ItemIndex(), 0);
        // Group buttons are found by the object name rgSelectGroup_ followed by the group index.
        dialog.findChild<QRadioButton*>(QString("rgSelectGroup_%1").arg(group))->click();
        QCOMPARE(Items(dialog.SrcList), names);
        QCOMPARE(dialog.lblMeaning->text(), meaning);
        QCOMPARE(dialog.IncludeBtn->isEnabled(), !names.isEmpty());
        QCOMPARE(dialog.SrcList->currentRow(), names.isEmpty() ? -1 : 0);
    }

    void theSameVariableTwiceAndItsMeaning()
    {
        TFormSelect dialog(nullptr, "reruns");
        dialog.show();
        QVERIFY(!dialog.btnRemove->isEnabled());
        dialog.findChild<QRadioButton*>("rgSelectGroup_3")->click();
        // Row 1 of the sorted site group "dd, SSI, ZTI" is SSI.
        dialog.SrcList->setCurrentRow(1);
        QCOMPARE(dialog.lblMeaning->text(), QString("Surface storage"));
        dialog.IncludeBtn->click();
        // A second include of the same variable is kept, and the source list stays whole.
        dialog.IncludeBtn->click();
        QCOMPARE(Items(dialog.DstList), (QStringList{"SSI", "SSI"}));
        QCOMPARE(Items(dialog.SrcList), (QStringList{"dd", "SSI", "ZTI"}));
        QVERIFY(dialog.btnRemove->isEnabled());
        // Each chosen entry carries its key with the variable as the table holds it, so file type
        // and bounds come along.
        const TRerunVarList chosen = dialog.Chosen();
        QCOMPARE(chosen.size(), std::size_t(2));
        QCOMPARE(chosen[1].Key, std::string("SSI"));
        QCOMPARE(chosen[1].Var.FileType(), std::string("SD"));
        QCOMPARE(chosen[1].Var.Max(), 100.0);
    }

    void removeDeletesOnlyTheCurrentOfSeveralSelected()
    {
        TFormSelect dialog(nullptr, "reruns");
        dialog.show();
        dialog.findChild<QRadioButton*>("rgSelectGroup_3")->click();
        for (int i = 0; i < 3; ++i) {
            dialog.SrcList->setCurrentRow(i);
            dialog.IncludeBtnClick();
        }
        // All three site variables are selected, then row 1 becomes current without changing the
        // selection; Remove still deletes only the current "SSI".
        dialog.DstList->selectAll();
        dialog.DstList->setCurrentRow(1, QItemSelectionModel::Current);
        QCOMPARE(dialog.DstList->selectedItems().size(), 3);
        dialog.btnRemove->click();
        QCOMPARE(Items(dialog.DstList), (QStringList{"dd", "ZTI"}));
    }

    void okHandsBackTheChosenInOrder()
    {
        TFormSelect dialog(nullptr, "reruns");
        // exec blocks in its modal loop, so the steps are queued to run inside it. The first group
        // is current on open, so row 1 is TSUM1; after switching to group 2 its only entry, IDSOW,
        // is current.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.SrcList->setCurrentRow(1);
            dialog.IncludeBtnClick();
            dialog.findChild<QRadioButton*>("rgSelectGroup_2")->click();
            dialog.IncludeBtnClick();
            dialog.findChild<QPushButton*>("OKBtn")->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        const TRerunVarList chosen = dialog.Chosen();
        QCOMPARE(chosen.size(), std::size_t(2));
        // Chosen keeps inclusion order, not group or alphabetical order.
        QCOMPARE(chosen[0].Key + "," + chosen[1].Key, std::string("TSUM1,IDSOW"));
    }

    // Rerun value editor

    void storeGridWritesCompletePairsWithFiveDecimals_data()
    {
        QTest::addColumn<QString>("value");
        // Each edit sets one cell before the store; "value" is the stored string before editing,
        // "stored" the expected result after StoreGrid.
        QTest::addColumn<QStringList>("edits");  // "row;col;text"
        QTest::addColumn<QString>("stored");
        QTest::newRow("unchanged") << "0,1.5,100,2" << QStringList{} << "0.00000,1.50000,100.00000,2.00000";
        // Rows 0 and 2 are complete, row 1 has only x = 3 and is dropped, giving 1, 2, 5, 6.
        QTest::newRow("half-filled row dropped")
            << "" << QStringList{"0;0;1", "0;1;2", "1;0;3", "2;0;5", "2;1;6"} << "1.00000,2.00000,5.00000,6.00000";
        QTest::newRow("empty grid") << "" << QStringList{} << "";
        // The trailing 3 has no partner, so it is not loaded into the grid and is lost on store.
        QTest::newRow("odd last word not shown") << "1,2,3" << QStringList{} << "1.00000,2.00000";
        // The grid has 15 rows, so the sixteenth pair (16, 160) never reaches it and only pairs 1
        // to 15 are stored.
        QTest::newRow("sixteen pairs keep fifteen") << Pairs(16) << QStringList{} << QString::fromStdString([] {
            std::string s;
            for (int i = 1; i <= 15; ++i)
                s += (i > 1 ? "," : "") + std::to_string(i) + ".00000," + std::to_string(i * 10) + ".00000";
            return s;
        }());
        // Clearing both cells of row 0 removes the pair 1, 2 and leaves 3, 4.
        QTest::newRow("cleared row") << "1,2,3,4" << QStringList{"0;0;", "0;1;"} << "3.00000,4.00000";
    }
    void storeGridWritesCompletePairsWithFiveDecimals()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, edits);
        QFETCH(QString, stored);
        TRerunVar var = Var("AMAXTB", "SD", "CF", 0, 100, "Assimilation");
        var.SetValue(value.toStdString());
        TFormEditRerun editor;
        // SetValue loads the variable into the grid and keeps the pointer that StoreGrid writes
        // back through.
        editor.SetValue(&var);
        for (const QString& e : edits) {
            const QStringList p = e.split(';');
            editor.SGValues->item(p[0].toInt(), p[1].toInt())->setText(p[2]);
        }
        QVERIFY(editor.StoreGrid());
        QCOMPARE(QString::fromStdString(var.Value()), stored);
        // A valid grid shows no message.
        QVERIFY(m_dialogs->shown.empty());
    }

    void loadShowsPairsRowByRow()
    {
        TRerunVar var = Var("AMAXTB", "SD", "CF", 0, 100, "Maximum assimilation");
        var.SetValue("0,1.5,100,2");
        TFormEditRerun editor;
        editor.SetValue(&var);
        QCOMPARE(Rows(editor), (QStringList{"0;1.5", "100;2"}));
        QCOMPARE(editor.lblName->text(), QString("AMAXTB"));
        QCOMPARE(editor.lblMeaning->text(), QString("Maximum assimilation"));
        QCOMPARE(editor.windowTitle(), QString("Edit Rerun variable"));
        // Packs rows and columns into one number: 15 rows and 2 columns give 15 * 10 + 2 = 152.
        QCOMPARE(editor.SGValues->rowCount() * 10 + editor.SGValues->columnCount(), 152);
    }

    void aNonNumberStopsTheStore()
    {
        TRerunVar var = Var("AMAXTB", "SD", "CF", 0, 100, "");
        var.SetValue("0,1,1,2");
        TFormEditRerun editor;
        editor.SetValue(&var);
        editor.SGValues->item(1, 1)->setText("x2");
        QVERIFY(!editor.StoreGrid());
        QCOMPARE(m_dialogs->Texts("Error"), std::vector<std::string>{"Invalid input"});
        // 11 means row 1, column 1: the bad cell becomes current so the user lands on it.
        QCOMPARE(editor.SGValues->currentRow() * 10 + editor.SGValues->currentColumn(), 11);
        // A failed store leaves the variable's value untouched.
        QCOMPARE(var.Value(), std::string("0,1,1,2"));
        // The cells before the bad one are already rewritten.
        QCOMPARE(editor.SGValues->item(0, 1)->text(), QString("1.00000"));
    }

    void okClosesOnlyOnAValidSetAndCancelRestores()
    {
        TRerunVar var = Var("AMAXTB", "SD", "CF", 0, 50, "");
        var.SetValue("0,10,2,20");
        TFormEditRerun editor;
        editor.SetValue(&var);
        editor.show();
        // 60 lies above the upper bound of 50.
        editor.SGValues->item(1, 1)->setText("60");
        // OK runs the store and keeps the dialog open when it fails.
        editor.findChild<QPushButton*>("OKBtn")->click();
        QVERIFY(editor.isVisible());
        QCOMPARE(m_dialogs->Texts("Error"), std::vector<std::string>{"Invalid input"});
        editor.findChild<QPushButton*>("CancelBtn")->click();
        QVERIFY(!editor.isVisible());
        // Cancel closes without writing, so the value is still the one loaded.
        QCOMPARE(var.Value(), std::string("0,10,2,20"));

        editor.SetValue(&var);
        editor.show();
        editor.SGValues->item(1, 1)->setText("45");
        editor.findChild<QPushButton*>("OKBtn")->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // An accepted OK writes every pair with five decimals.
        QCOMPARE(var.Value(), std::string("0.00000,10.00000,2.00000,45.00000"));
    }

    void anXOutsideTheTypesRangeIsRefused()
    {
        TRerunVar var = Var("AMAXTB", "SD", "CF", 0, 100, "");
        // Both y values lie within 0..100, so the refusal comes from an x value.
        var.SetValue("0,10,3.5,20");
        TFormEditRerun editor;
        editor.SetValue(&var);
        editor.show();
        editor.findChild<QPushButton*>("OKBtn")->click();
        QVERIFY(editor.isVisible());
        QCOMPARE(m_dialogs->Texts("Error"), std::vector<std::string>{"Invalid input"});
    }

private:
    // Created in init and released in cleanup, so no recorded message carries over between tests.
    std::unique_ptr<TFakeDialogs> m_dialogs;
};

QTEST_MAIN(RerunDialogsTest)
#include "RerunDialogsTest.moc"
