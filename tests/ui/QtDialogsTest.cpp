/*
 * Checks the Qt message-box handler through the free functions of the dialog seam, with a
 * TQtDialogs installed before each test slot and the standard-error handler restored after it. The
 * boxes are modal and block inside their call, so each answer is queued with a zero-delay timer
 * that fires inside the box's own event loop, finds the active modal widget, reads it and clicks a
 * button. Text decoding and the busy cursor are checked through the same seam.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ui/QtDialogs.h"

// Answers the next modal message box with the given button and records its text.
class TBoxAnswerer {
public:
    // Must be called before the call that opens the box: the zero-delay timer fires only once an
    // event loop turns, which is the box's modal loop. Each call answers exactly one box, so a
    // second box needs a second call.
    void Answer(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(0, [this, button] {
            // If no message box is the active modal widget, QVERIFY records the failure and
            // returns from the lambda only.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            // The click closes the box and makes the seam function return the answer mapped from
            // that button.
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    }
    // Text, title and icon of the last box answered, read before the click closes it.
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs around every slot, so each test sees the Qt handler and later code falls back to
    // standard error, which nullptr restores.
    void init() { InstallDialogs(&m_dialogs); }
    void cleanup() { InstallDialogs(nullptr); }

    // A short message must not make the box narrower than its title.
    void aShortMessageKeepsTheTitleWhole()
    {
        int width = 0;
        QTimer::singleShot(0, [&width] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        ShowInfo("Done.");
        // A one-word message like "Done." must still leave the box as wide as the title bar needs
        // for the application's title; the measured width is printed on failure.
        QVERIFY2(width >= TitleBarWidth("SEMORA Control Vivura"), qPrintable(QString::number(width)));
    }

    void answersComeBackThroughTheSeam()
    {
        TBoxAnswerer a;
        a.Answer(QMessageBox::No);
        // No on a Yes/No box comes back as false, and this same box shows that every box carries
        // the application's title.
        QCOMPARE(ConfirmYesNo("Remove anyway?"), false);
        QCOMPARE(a.text, QString("Remove anyway?"));
        QCOMPARE(a.title, QString("SEMORA Control Vivura"));

        a.Answer(QMessageBox::Ok);
        QCOMPARE(ConfirmOkCancel("Save session as POTATO?"), true);

        a.Answer(QMessageBox::Cancel);
        QCOMPARE(ConfirmYesNoCancel("Save changes?"), TDxAnswer::Cancel);

        a.Answer(QMessageBox::Ok);
        ShowError("Failed to copy file. (error: -1)");
        // Error boxes use the critical icon, information boxes the information icon.
        QCOMPARE(a.icon, QMessageBox::Critical);

        a.Answer(QMessageBox::Ok);
        ShowInfo("File not found: x");
        QCOMPARE(a.icon, QMessageBox::Information);
    }

    void textsKeepTheirBytes()
    {
        // Valid UTF-8 decodes as UTF-8; a lone byte above 127 is not valid UTF-8, so the text
        // falls back to Latin-1 and each byte stays one character.
        QCOMPARE(FromFileText("Gr\xc3\xbcn"), QString::fromUtf8("Gr\xc3\xbcn"));
        QCOMPARE(FromFileText("Gr\xfcn"), QString::fromLatin1("Gr\xfcn"));
    }

    void busyCursorIsRestoredOnce()
    {
        // Two busy calls and one normal call leave no override cursor, so the handler does not
        // stack overrides.
        SetBusyCursor();
        SetBusyCursor();
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        SetNormalCursor();
        QVERIFY(!QApplication::overrideCursor());
    }

private:
    // Lives as long as the test object; the seam only holds a pointer to it.
    TQtDialogs m_dialogs;
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
