// The text window and its text area, driven with scripted message boxes and file dialogs.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeFileDialogs.h"
#include "tests/support/TempDir.h"
#include "ui/DxMemo.h"
#include "ui/FormDxEdit.h"

namespace fs = std::filesystem;
// Registers TDxAnswer as a metatype so it can be used as a QTest data column.
Q_DECLARE_METATYPE(TDxAnswer)

namespace {
// Finds an action by object name. A missing name aborts the whole run with qFatal instead of
// failing on a null pointer.
QAction* Act(const TFormDxEdit& w, const char* name)
{
    auto* a = w.findChild<QAction*>(name);
    if (!a) qFatal("no action %s", name);
    return a;
}

// Runs check on the modal window once it is up, then closes it; records whether it came up.
struct TWhileModal {
    bool shown = false;
    template <class F>
    explicit TWhileModal(F check)
    {
        QTimer::singleShot(0, [this, check] {
            if (auto* w = qobject_cast<TFormDxEdit*>(QApplication::activeModalWidget())) {
                shown = true;
                check(*w);
                w->close();
            }
        });
    }
};
}  // namespace

class FormDxEditTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh folder holding SMX.LOG with two CRLF lines, fresh message boxes, and
    // an empty queue of file-dialog answers.
    void init()
    {
        m_dir = std::make_unique<TTempDir>();
        m_dialogs = std::make_unique<TFakeDialogs>();
        m_files = TFakeFileDialogs();
        m_file = m_dir->Write("SMX.LOG", "first line\r\nsecond line\r\n");
    }
    void cleanup()
    {
        m_dialogs.reset();
        m_dir.reset();
    }

    // By default the window is view-only: every editing action is off, while Open and Close stay
    // on. Copy turns on only once there is a selection, and Cut stays off because the text is
    // read-only.
    void viewOnlyShowsTheFileAndOffersNoEditing()
    {
        TFormDxEdit w(m_files);
        QVERIFY(w.Load(m_file));
        QCOMPARE(w.windowTitle(), "View - " + QString::fromStdString(m_file));
        QCOMPARE(w.Memo()->Lines(), QStringList({"first line", "second line"}));
        QVERIFY(w.Memo()->isReadOnly());
        for (const char* name : {"btnSave", "btnUndo", "btnCut", "btnPaste", "btnAllowEdit", "Save1", "SaveAs1",
                                 "Undo1", "Cut1", "Paste1", "Delete1", "AllowEdit1"})
            QVERIFY2(!Act(w, name)->isEnabled(), name);
        QVERIFY(Act(w, "Open1")->isEnabled());
        QVERIFY(Act(w, "Close1")->isEnabled());
        QVERIFY(!Act(w, "btnCopy")->isEnabled());
        Act(w, "SelectAll1")->trigger();
        QVERIFY(Act(w, "btnCopy")->isEnabled());
        QVERIFY(!Act(w, "btnCut")->isEnabled());
    }

    // Save is off until the text changes. Answering No to "Save changes?" leaves both the file and
    // the modified flag alone. Yes writes the text with CRLF line ends and clears the flag. Both
    // questions are recorded.
    void editSaveWritesCrLfAfterTheQuestion()
    {
        TFormDxEdit w(m_files);
        w.SetViewOnly(false);
        w.SetStartView(false);
        QVERIFY(w.Load(m_file));
        w.show();
        QVERIFY(w.windowTitle().startsWith("Edit - "));
        QVERIFY(!Act(w, "btnSave")->isEnabled());
        w.Memo()->setFocus();
        // The caret starts at the top of the text, so "new " is put before the first line.
        QTest::keyClicks(w.Memo(), "new ");
        QVERIFY(Act(w, "btnSave")->isEnabled());
        QVERIFY(Act(w, "btnUndo")->isEnabled());

        m_dialogs->QueueAnswer(false);
        Act(w, "btnSave")->trigger();
        QCOMPARE(ReadWholeFile(m_file), "first line\r\nsecond line\r\n");
        QVERIFY(w.Memo()->document()->isModified());

        m_dialogs->QueueAnswer(true);
        Act(w, "Save1")->trigger();
        QCOMPARE(m_dialogs->Texts("YesNo"), std::vector<std::string>({"Save changes?", "Save changes?"}));
        QCOMPARE(ReadWholeFile(m_file), "new first line\r\nsecond line\r\n");
        QVERIFY(!w.Memo()->document()->isModified());
        QVERIFY(!Act(w, "btnSave")->isEnabled());
    }

    // Bytes that are not UTF-8 show as Latin-1 characters, and LF-only lines are split too. On
    // saving, the same bytes are written back, each line gets CRLF, and a final CRLF is added.
    void savingKeepsBytesOfLatin1FilesAndReadsLfFiles()
    {
        const std::string name = m_dir->Write("LATIN.TXT", "caf\xe9\nna\xefve");
        TFormDxEdit w(m_files);
        w.SetViewOnly(false);
        w.SetStartView(false);
        QVERIFY(w.Load(name));
        QCOMPARE(w.Memo()->Lines(), QStringList({"caf\u00e9", "na\u00efve"}));
        w.Memo()->moveCursor(QTextCursor::End);
        w.Memo()->insertPlainText("!");
        m_dialogs->QueueAnswer(true);
        Act(w, "btnSave")->trigger();
        QCOMPARE(ReadWholeFile(name), "caf\xe9\r\nna\xefve!\r\n");
    }

    void closeAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<TDxAnswer>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("Yes saves and closes") << TDxAnswer::Yes << true << false;
        QTest::newRow("No closes without saving") << TDxAnswer::No << false << false;
        QTest::newRow("Cancel keeps the window") << TDxAnswer::Cancel << false << true;
    }
    void closeAsksAboutUnsavedChanges()
    {
        QFETCH(TDxAnswer, answer);
        QFETCH(bool, written);
        QFETCH(bool, stillOpen);
        TFormDxEdit w(m_files);
        w.SetViewOnly(false);
        w.SetStartView(false);
        QVERIFY(w.Load(m_file));
        w.show();
        w.Memo()->insertPlainText("X");
        m_dialogs->QueueAnswer(answer);
        // Clicks the window's Close push button. Cancel keeps the window open, and neither No nor
        // Cancel writes the file.
        w.findChild<QPushButton*>("btnClose")->click();
        QCOMPARE(m_dialogs->Texts("YesNoCancel"), std::vector<std::string>{"Save changes to " + m_file});
        QCOMPARE(ReadWholeFile(m_file) == "Xfirst line\r\nsecond line\r\n", written);
        QCOMPARE(w.isVisible(), stillOpen);
    }

    void unmodifiedTextClosesWithoutAQuestion()
    {
        TFormDxEdit w(m_files);
        w.SetViewOnly(false);
        w.SetStartView(false);
        QVERIFY(w.Load(m_file));
        w.show();
        // Bottom only moves the caret, so the text stays unmodified and no question is asked.
        w.Memo()->Bottom();
        QVERIFY(!w.Memo()->document()->isModified());
        Act(w, "Close1")->trigger();
        QVERIFY(!w.isVisible());
        QVERIFY(m_dialogs->shown.empty());
    }

    // Here the window closes when the file is not found, so the error is shown and no window comes
    // up. processEvents lets the pending timer fire now, while no modal window exists, rather than
    // in a later test.
    void missingFileIsNotShownByDefault()
    {
        const std::string missing = m_dir->str() + "NONE.OUT";
        TFormDxEdit w(m_files);
        TWhileModal modal([](TFormDxEdit&) {});
        w.OpenFile(missing);
        QVERIFY(!modal.shown);
        QCOMPARE(m_dialogs->Texts("Error"), std::vector<std::string>{"File '" + missing + "' not found"});
        QCoreApplication::processEvents();
    }

    // With SetCloseWhenNotFound(false) the same error is shown, but an empty window opens titled
    // just "View" and holds no file name.
    void missingFileShowsAnEmptyWindowWhenAsked()
    {
        const std::string missing = m_dir->str() + "NONE.OUT";
        TFormDxEdit w(m_files);
        w.SetCloseWhenNotFound(false);
        QString caption;
        TWhileModal modal([&](TFormDxEdit& shown) {
            caption = shown.windowTitle();
            QVERIFY(shown.Memo()->Lines().isEmpty());
        });
        w.OpenFile(missing);
        QVERIFY(modal.shown);
        QCOMPARE(caption, "View");
        QVERIFY(w.FullName().empty());
        QCOMPARE(m_dialogs->Texts("Error").size(), size_t(1));
    }

    // The file dialog returns the queued file, which is then shown. The recorded options show the
    // dialog's title, filter and starting folder.
    void openAsksForTheFileAndShowsIt()
    {
        m_files.QueueFile(m_file);
        TFormDxEdit w(m_files);
        QString caption;
        TWhileModal modal([&](TFormDxEdit& shown) { caption = shown.windowTitle(); });
        w.Open(m_dir->str(), "");
        QVERIFY(modal.shown);
        QCOMPARE(caption, "View - " + QString::fromStdString(m_file));
        QCOMPARE(m_files.shown.size(), size_t(1));
        const TSmFileDialogOptions& o = m_files.shown[0].options;
        QCOMPARE(o.Title, std::string("Open File..."));
        QCOMPARE(o.Filter, std::string("All Files (*.*)|*.*"));
        QCOMPARE(o.InitialDir, m_dir->str());
    }

    // Cancelling the file dialog opens nothing. The second argument of Open becomes the dialog's
    // file name.
    void openCancelledShowsNothing()
    {
        m_files.QueueCancel();
        TFormDxEdit w(m_files);
        TWhileModal modal([](TFormDxEdit&) {});
        w.Open(m_dir->str(), "SMX.OUT");
        QVERIFY(!modal.shown);
        QCOMPARE(m_files.shown.at(0).options.FileName, std::string("SMX.OUT"));
        QCoreApplication::processEvents();
    }

    // Wrap is off by default. The button, the menu item and the text area all follow the wrap
    // setting, and wrapping hides the horizontal scroll bar.
    void wrapFollowsTheButtonAndTheMenu()
    {
        TFormDxEdit w(m_files);
        QVERIFY(!w.Wrap());
        w.SetWrap(true);
        QVERIFY(w.Memo()->Wrap());
        QVERIFY(Act(w, "btnWrap")->isChecked());
        QCOMPARE(w.Memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        Act(w, "btnWrap")->trigger();
        QVERIFY(!w.Wrap());
        QVERIFY(!Act(w, "btnWrap")->isChecked());
        QVERIFY(!Act(w, "Wrap1")->isChecked());
        QCOMPARE(w.Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    // After Load in edit mode, editing is allowed. Each trigger of either action flips read-only
    // mode, the title prefix and the editing actions.
    void allowEditTogglesReadOnlyAndTheCaption()
    {
        TFormDxEdit w(m_files);
        w.SetViewOnly(false);
        w.SetStartView(false);
        QVERIFY(w.Load(m_file));
        QVERIFY(Act(w, "btnAllowEdit")->isChecked());
        Act(w, "btnAllowEdit")->trigger();
        QVERIFY(w.Memo()->isReadOnly());
        QVERIFY(w.windowTitle().startsWith("View - "));
        QVERIFY(!Act(w, "btnPaste")->isEnabled());
        Act(w, "AllowEdit1")->trigger();
        QVERIFY(!w.Memo()->isReadOnly());
        QVERIFY(w.windowTitle().startsWith("Edit - "));
    }

    // Each file dialog uses up one queued file, so the file is queued again for the second try. No
    // to the overwrite question leaves the other file untouched. Yes writes the text there and the
    // title switches to the new name.
    void saveAsAsksBeforeOverwriting()
    {
        const std::string other = m_dir->Write("OTHER.TXT", "keep\r\n");
        TFormDxEdit w(m_files);
        w.SetViewOnly(false);
        w.SetStartView(false);
        QVERIFY(w.Load(m_file));
        m_files.QueueFile(other);
        m_dialogs->QueueAnswer(false);
        Act(w, "SaveAs1")->trigger();
        QCOMPARE(m_dialogs->Texts("YesNo"),
                 std::vector<std::string>{"File '" + other + "' already exists. Overwrite?"});
        QCOMPARE(ReadWholeFile(other), "keep\r\n");

        m_files.QueueFile(other);
        m_dialogs->QueueAnswer(true);
        Act(w, "SaveAs1")->trigger();
        QCOMPARE(ReadWholeFile(other), "first line\r\nsecond line\r\n");
        QCOMPARE(w.windowTitle(), "Edit - " + QString::fromStdString(other));
        QCOMPARE(m_files.shown.back().options.Title, std::string("Save As..."));
    }

    // Removing the folder makes the write fail. One error is shown, and the text stays modified
    // and unchanged so nothing is lost.
    void failedWriteKeepsTheTextModified()
    {
        TFormDxEdit w(m_files);
        w.SetViewOnly(false);
        w.SetStartView(false);
        const std::string name = m_dir->Write("gone/FILE.TXT", "a\r\n");
        QVERIFY(w.Load(name));
        w.Memo()->insertPlainText("b");
        fs::remove_all(m_dir->path() / "gone");
        m_dialogs->QueueAnswer(true);
        Act(w, "btnSave")->trigger();
        QCOMPARE(m_dialogs->Texts("Error").size(), size_t(1));
        QVERIFY(w.Memo()->document()->isModified());
        QCOMPARE(w.Memo()->Lines(), QStringList{"ba"});
    }

    // After confirmation, Undo reads the file again, dropping the edits and clearing the modified
    // flag.
    void undoReadsTheFileAgain()
    {
        TFormDxEdit w(m_files);
        w.SetViewOnly(false);
        w.SetStartView(false);
        QVERIFY(w.Load(m_file));
        w.Memo()->insertPlainText("junk");
        m_dialogs->QueueAnswer(true);
        Act(w, "btnUndo")->trigger();
        QCOMPARE(m_dialogs->Texts("YesNo"), std::vector<std::string>{"Undo all changes?"});
        QCOMPARE(w.Memo()->Lines(), QStringList({"first line", "second line"}));
        QVERIFY(!w.Memo()->document()->isModified());
    }

    void pastingNonTextIsRefused()
    {
        TFormDxEdit w(m_files);
        w.SetViewOnly(false);
        w.SetStartView(false);
        QVERIFY(w.Load(m_file));
        // The clipboard takes ownership of this data object.
        auto* data = new QMimeData;
        data->setData("application/x-semora-test", "123");
        QApplication::clipboard()->setMimeData(data);
        Act(w, "btnPaste")->trigger();
        QCOMPARE(m_dialogs->Texts("Error"), std::vector<std::string>{"Clipboard contents is not text"});
        QCOMPARE(w.Memo()->Lines(), QStringList({"first line", "second line"}));
    }

private:
    std::unique_ptr<TTempDir> m_dir;
    std::unique_ptr<TFakeDialogs> m_dialogs;
    TFakeFileDialogs m_files;
    std::string m_file;
};

class DxMemoTest : public QObject {
    Q_OBJECT
private slots:
    // Lines equal except for case, here "A" and "a", leave one line. Sorting also marks the text
    // as modified.
    void sortDropsLinesEqualWithoutRegardToCase()
    {
        TDxMemo m;
        m.setPlainText("b\nA\na\nc");
        m.Sort();
        QCOMPARE(m.Lines(), QStringList({"A", "b", "c"}));
        QVERIFY(m.document()->isModified());
    }

    // The prefix is removed at most once, and only at the start of a line.
    void removePrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("once per line") << "> "
                                       << "> > a\n> b\nc > d\nd"
                                       << "> a\nb\nc > d\nd";
        QTest::newRow("empty prefix removes nothing") << ""
                                                      << "ab\ncd"
                                                      << "ab\ncd";
    }
    void removePrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, before);
        QFETCH(QString, after);
        TDxMemo m;
        m.setPlainText(before);
        m.RemovePrefix(prefix);
        QCOMPARE(m.toPlainText(), after);
    }

    // A single undo takes back the prefix on every line.
    void addPrefixIsOneUndoStep()
    {
        TDxMemo m;
        m.setPlainText("x\ny");
        m.AddPrefix("* ");
        QCOMPARE(m.Lines(), QStringList({"* x", "* y"}));
        m.undo();
        QCOMPARE(m.Lines(), QStringList({"x", "y"}));
    }

    // Line breaks are not counted: 3 + 2 + 1 = 6. After Bottom the caret is after "f", at row 2
    // and column 1. Moving the caret does not mark the text modified.
    void sizesAndCaretPosition()
    {
        TDxMemo m;
        QCOMPARE(m.Lines(), QStringList());
        m.setPlainText("abc\nde\nf");
        QCOMPARE(m.TotalSize(), 6);
        m.Bottom();
        QCOMPARE(m.Row(), 2);
        QCOMPARE(m.Column(), 1);
        QVERIFY(!m.document()->isModified());
        m.Top();
        QCOMPARE(m.Row(), 0);
        QCOMPARE(m.Column(), 0);
        QVERIFY(!m.textCursor().hasSelection());
    }

    // In a 200-pixel-high view, far fewer than 100 of the 200 lines fit. LineScroll moves relative
    // to the current line: 0 + 10 = 10, then 10 − 4 = 6.
    void scrollsAndCountsVisibleLines()
    {
        TDxMemo m;
        m.resize(300, 200);
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QString::number(i);
        m.setPlainText(lines.join('\n'));
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QVERIFY(m.LinesShowing() > 0);
        QVERIFY(m.LinesShowing() < 200 / 2);
        QCOMPARE(m.FirstVisibleLine(), 0);
        m.LineScroll(10);
        QCOMPARE(m.FirstVisibleLine(), 10);
        m.LineScroll(-4);
        QCOMPARE(m.FirstVisibleLine(), 6);
    }
};

// Both test objects share one QApplication. Their results are combined with OR, so the exit code
// is nonzero if either one fails.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FormDxEditTest edit;
    DxMemoTest memo;
    return QTest::qExec(&edit, argc, argv) | QTest::qExec(&memo, argc, argv);
}
#include "FormDxEditTest.moc"
