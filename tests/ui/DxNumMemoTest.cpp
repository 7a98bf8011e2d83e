// The validated numeric fields: typing filter, exit check, setters, Reset and hint.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <stdexcept>

#include "tests/support/FakeDialogs.h"
#include "ui/DxNumMemo.h"
#include "ui/Hints.h"

namespace {
// Returns what() of a thrown std::runtime_error, or "(nothing raised)" when f returns normally.
// Other exception types pass through to the caller.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(nothing raised)";
}
}  // namespace

// A window with an integer field, a float field, a plain button and a cancel button.
class TMemoWindow : public QWidget {
public:
    // The integer field starts at 100 within 0–365 and the float field at 5 within 0–10. The tests
    // below restore and report using these values.
    TMemoWindow()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(intMemo = new TDxIntMemo);
        layout->addWidget(floatMemo = new TDxFloatMemo);
        layout->addWidget(other = new QPushButton("Other"));
        layout->addWidget(cancel = new QPushButton("Cancel"));
        layout->addWidget(box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
        // Only this plain button is marked. The test below shows that the box's own Cancel button
        // is treated as a cancel button without marking.
        TDxNumMemo::MarkCancelButton(cancel);
        intMemo->Reset(100, 0, 365);
        floatMemo->Reset(5, 0, 10);
    }
    TDxIntMemo* intMemo;
    TDxFloatMemo* floatMemo;
    QPushButton* other;
    QPushButton* cancel;
    QDialogButtonBox* box;
};

class DxNumMemoTest : public QObject {
    Q_OBJECT
private slots:
    // The fake dialogs come first, so any error box the fields raise is recorded instead of shown.
    // The window must be active, or setFocus would not move the application's focus widget and the
    // exit checks would never run.
    void init()
    {
        m_dialogs = std::make_unique<TFakeDialogs>();
        m_window = std::make_unique<TMemoWindow>();
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    // The window goes first, while the fake dialogs still exist to catch anything raised during
    // its teardown.
    void cleanup()
    {
        m_window.reset();
        m_dialogs.reset();
    }

    // The integer field keeps digits, signs, commas and points but drops letters, including e. The
    // float field also keeps e and E and turns a comma into a point. At most ten characters are
    // taken.
    void typingFilter_data()
    {
        QTest::addColumn<bool>("isFloat");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("int digits and signs") << false << "+12-3"
                                              << "+12-3";
        QTest::newRow("int letter") << false << "1a2"
                                    << "12";
        // A decimal separator in an integer field stays, so that the exit check refuses it.
        QTest::newRow("int comma") << false << "1,5"
                                   << "1,5";
        QTest::newRow("int exponent") << false << "1e3"
                                      << "13";
        QTest::newRow("int point") << false << "1.5"
                                   << "1.5";
        QTest::newRow("float exponent") << true << "1E-2e"
                                        << "1E-2e";
        QTest::newRow("float point") << true << "-.5"
                                     << "-.5";
        // A decimal comma is the decimal point, never dropped (0,5 must not become 5).
        QTest::newRow("float comma") << true << "0,5"
                                     << "0.5";
        QTest::newRow("float comma, then more") << true << "2,5e1"
                                                << "2.5e1";
        QTest::newRow("float letter") << true << "x1"
                                      << "1";
        QTest::newRow("at most ten typed") << false << "123456789012"
                                           << "1234567890";
    }
    void typingFilter()
    {
        QFETCH(bool, isFloat);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The cast gives both branches of the conditional one pointer type.
        TDxNumMemo* memo = isFloat ? static_cast<TDxNumMemo*>(m_window->floatMemo) : m_window->intMemo;
        memo->setFocus();
        // Clears the value set by Reset, so the typed keys are not added to it.
        memo->clear();
        QTest::keyClicks(memo, typed);
        QCOMPARE(memo->text(), shown);
    }

    // Backspace removes the 3 and Home moves to the start, where Delete removes the 1, leaving
    // "2". This shows that editing keys pass the typing filter.
    void backspaceAndCursorKeysPass()
    {
        auto* memo = m_window->intMemo;
        memo->setFocus();
        memo->setText("123");
        memo->setCursorPosition(3);
        QTest::keyClick(memo, Qt::Key_Backspace);
        QTest::keyClick(memo, Qt::Key_Home);
        QTest::keyClick(memo, Qt::Key_Delete);
        QCOMPARE(memo->text(), QString("2"));
    }

    // The restored column is the value the field held before editing, which comes from Reset. The
    // message gives the refused text and the allowed range: whole numbers for an int field, two
    // decimals for a float field.
    void exitWithBadTextRestoresRefocusesAndReports_data()
    {
        QTest::addColumn<bool>("isFloat");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("restored");
        QTest::addColumn<QString>("message");
        QTest::newRow("int above range") << false << "366"
                                         << "100"
                                         << "Value out of range:366\r\nAllowed range: 0 - 365";
        QTest::newRow("int below range") << false << "-1"
                                         << "100"
                                         << "Value out of range:-1\r\nAllowed range: 0 - 365";
        QTest::newRow("int empty") << false << ""
                                   << "100"
                                   << "Invalid value: \r\nAllowed range: 0 - 365";
        QTest::newRow("int no number") << false << "1-2"
                                       << "100"
                                       << "Invalid value: 1-2\r\nAllowed range: 0 - 365";
        // Just 0.000001 over the maximum is still refused.
        QTest::newRow("float just above") << true << "10.000001"
                                          << "5"
                                          << "Value out of range:10.000001\r\nAllowed range: 0.00 - 10.00";
        QTest::newRow("float no number") << true << "1e"
                                         << "5"
                                         << "Invalid value: 1e\r\nAllowed range: 0.00 - 10.00";
        QTest::newRow("int decimal comma") << false << "2,5"
                                           << "100"
                                           << "Invalid value: 2,5\r\nAllowed range: 0 - 365";
        QTest::newRow("int decimal point") << false << "2.5"
                                           << "100"
                                           << "Invalid value: 2.5\r\nAllowed range: 0 - 365";
        // The comma here is not one decimal point, so the text is no valid number.
        QTest::newRow("float thousands and decimals") << true << "1,234.5"
                                                      << "5"
                                                      << "Invalid value: 1,234.5\r\nAllowed range: 0.00 - 10.00";
    }
    // Moving the focus away triggers the exit check. A refused value is replaced by the earlier
    // one, focus is pulled back to the field, one error is shown, and exited is not raised.
    // QTRY_COMPARE waits because the error can appear only after the event loop runs.
    void exitWithBadTextRestoresRefocusesAndReports()
    {
        QFETCH(bool, isFloat);
        QFETCH(QString, typed);
        QFETCH(QString, restored);
        QFETCH(QString, message);
        TDxNumMemo* memo = isFloat ? static_cast<TDxNumMemo*>(m_window->floatMemo) : m_window->intMemo;
        QSignalSpy exited(memo, &TDxNumMemo::exited);
        memo->setFocus();
        // setText goes around the typing filter, so the test can use text that typing would
        // change, such as a comma in a float field.
        memo->setText(typed);
        m_window->other->setFocus();
        QCOMPARE(memo->text(), restored);
        QCOMPARE(QApplication::focusWidget(), memo);
        QTRY_COMPARE(m_dialogs->Texts("Error").size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(m_dialogs->Texts("Error").front()), message);
        QCOMPARE(exited.count(), 0);
    }

    // Because the field is refused, the mouse press that would move focus to the button does not
    // go through. The button gets no clicked signal and is not left pressed. After the refusal the
    // field holds the restored 100, which is valid, so the second click reaches the button.
    void aClickThatLeavesARefusedFieldDoesNotReachItsTarget()
    {
        auto* memo = m_window->intMemo;
        QSignalSpy clicked(m_window->other, &QPushButton::clicked);
        memo->setFocus();
        memo->setText("366");
        QTest::mouseClick(m_window->other, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), memo);
        QTRY_COMPARE(m_dialogs->Texts("Error").size(), std::size_t(1));
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!m_window->other->isDown());
        // Once the field holds a good value, the click goes through.
        QTest::mouseClick(m_window->other, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(QApplication::focusWidget(), m_window->other);
    }

    // Both bounds are inclusive. The value 1e1 is 10, the maximum, so it passes too.
    void exitWithinRangeRaisesTheExitNotification_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("upper bound") << "10";
        QTest::newRow("lower bound") << "0";
        QTest::newRow("exponent") << "1e1";
    }
    // A good value lets the focus move and raises exited exactly once, with the text left as
    // typed. qWait(0) runs queued events, so a message box that would only appear later would also
    // be caught.
    void exitWithinRangeRaisesTheExitNotification()
    {
        QFETCH(QString, typed);
        auto* memo = m_window->floatMemo;
        QSignalSpy exited(memo, &TDxNumMemo::exited);
        memo->setFocus();
        memo->setText(typed);
        m_window->other->setFocus();
        QCOMPARE(QApplication::focusWidget(), m_window->other);
        QCOMPARE(exited.count(), 1);
        QCOMPARE(memo->text(), typed);
        QTest::qWait(0);
        QVERIFY(m_dialogs->shown.empty());
    }

    // "2,5" pasted (not typed) into a float field is 2.5 when the field is left or read.
    void aPastedDecimalCommaIsTheDecimalPoint()
    {
        // On exit the comma is rewritten as a point. fValue reads "7,25" as 7.25 even without
        // leaving the field.
        auto* memo = m_window->floatMemo;
        QSignalSpy exited(memo, &TDxNumMemo::exited);
        memo->setFocus();
        memo->setText("2,5");
        m_window->other->setFocus();
        QCOMPARE(exited.count(), 1);
        QCOMPARE(memo->text(), QString("2.5"));
        QCOMPARE(memo->fValue(), 2.5);
        memo->setText("7,25");
        QCOMPARE(memo->fValue(), 7.25);
        QTest::qWait(0);
        QVERIFY(m_dialogs->shown.empty());
    }

    // Moving to either kind of cancel button skips the check. The bad text stays, no message is
    // shown, and exited is not raised.
    void exitToACancelButtonChecksNothing()
    {
        auto* memo = m_window->intMemo;
        QSignalSpy exited(memo, &TDxNumMemo::exited);
        for (QWidget* cancel : {static_cast<QWidget*>(m_window->cancel),
                                static_cast<QWidget*>(m_window->box->button(QDialogButtonBox::Cancel))}) {
            memo->setFocus();
            memo->setText("abc");
            cancel->setFocus();
            QCOMPARE(QApplication::focusWidget(), cancel);
            QCOMPARE(memo->text(), QString("abc"));
        }
        QTest::qWait(0);
        QVERIFY(m_dialogs->shown.empty());
        QCOMPARE(exited.count(), 0);
        // The Ok button of the same box is no cancel button.
        memo->setFocus();
        memo->setText("abc");
        m_window->box->button(QDialogButtonBox::Ok)->setFocus();
        // Focus comes back to the field, so the Ok button's exit was checked and refused.
        QCOMPARE(QApplication::focusWidget(), memo);
    }

    // With the check off, the out-of-range 999 is kept and exited is not raised either. The signal
    // belongs to the check.
    void withoutCheckNothingIsCheckedOrNotified()
    {
        auto* memo = m_window->intMemo;
        memo->SetbCheckInput(false);
        QSignalSpy exited(memo, &TDxNumMemo::exited);
        memo->setFocus();
        memo->setText("999");
        m_window->other->setFocus();
        QCOMPARE(memo->text(), QString("999"));
        QCOMPARE(exited.count(), 0);
    }

    // The text "xyz" is set while the field is unfocused. On entry it is no number, so the value
    // held before, 100, is shown. iPrevValue takes the value at each entry, so after a valid 200
    // the next entry records 200.
    void enteringTakesThePreviousValueAndShowsTheDefaultForNoNumber()
    {
        auto* memo = m_window->intMemo;
        m_window->other->setFocus();
        memo->setText("xyz");
        memo->setFocus();
        QCOMPARE(QApplication::focusWidget(), memo);
        QCOMPARE(memo->text(), QString("100"));
        QCOMPARE(memo->iPrevValue, 100);
        memo->setText("200");
        m_window->other->setFocus();
        memo->setFocus();
        QCOMPARE(memo->iPrevValue, 200);
    }

    // A null target runs the check without any focus change. The refusal is thrown rather than
    // shown in a dialog, yet the text is still restored and the focus stays on the field.
    void commitWithoutMovingTheFocusRaises()
    {
        auto* memo = m_window->intMemo;
        memo->setFocus();
        memo->setText("400");
        QCOMPARE(ErrorOf([&] { memo->ExitCheck(nullptr); }), "Value out of range:400\r\nAllowed range: 0 - 365");
        QCOMPARE(memo->text(), QString("100"));
        QCOMPARE(QApplication::focusWidget(), memo);
    }

    // Each setter throws when the new value breaks minimum ≤ default ≤ maximum. The stored values
    // stay as they were, as the checks after the throws show.
    void settersRefuseWithTheirMessages()
    {
        TDxIntMemo i;
        i.Reset(5, 1, 10);
        QCOMPARE(ErrorOf([&] { i.SetiMinimum(11); }), "Invalid value: 11\n\riMinumum <= iMaximum [10]");
        QCOMPARE(ErrorOf([&] { i.SetiMaximum(0); }), "Invalid value: 0\n\riMaximum >= iMinimum [1]");
        QCOMPARE(ErrorOf([&] { i.SetiDefault(0); }), "Invalid value: 0\n\riMinimum [1] <= iDefault >= iMaximum [10]");
        QCOMPARE(ErrorOf([&] { i.SetiDefault(11); }), "Invalid value: 11\n\riMinimum [1] <= iDefault >= iMaximum [10]");
        QCOMPARE(i.iMinimum(), 1);
        QCOMPARE(i.iMaximum(), 10);
        QCOMPARE(i.iDefault(), 5);

        TDxFloatMemo f;
        f.Reset(0.5, 0, 1);
        QCOMPARE(ErrorOf([&] { f.SetfMinimum(2); }), "Invalid value: 2.00\n\rfMinumum <= fMaximum [1.00]");
        QCOMPARE(ErrorOf([&] { f.SetfMaximum(-1); }), "Invalid value: -1.00\n\rfMaximum >= fMinimum [0.00]");
        QCOMPARE(ErrorOf([&] { f.SetfDefault(1.5); }),
                 "Invalid value: 1.50\n\rfMinimum [0.00] <= fDefault >= fMaximum [1.00]");
        QCOMPARE(f.fMaximum(), 1.0);
        QCOMPARE(f.fDefault(), 0.5);
    }

    // A fresh integer field has minimum 0. Each setter that succeeds rewrites the hint, tool tip
    // and status tip together, with float bounds given to two decimals.
    void settersWithinBoundsTakeTheValueAndRenewTheHint()
    {
        TDxIntMemo i;
        i.SetiMaximum(3000);
        QCOMPARE(HintOf(&i), QString("Enter integer value between 0 and 3000"));
        QCOMPARE(i.toolTip(), QString("Enter integer value between 0 and 3000"));
        i.SetiMinimum(-5);
        QCOMPARE(i.statusTip(), QString("Enter integer value between -5 and 3000"));
        i.SetiDefault(7);
        QCOMPARE(i.iDefault(), 7);
        TDxFloatMemo f;
        f.SetfMaximum(100);
        QCOMPARE(HintOf(&f), QString("Enter float value between 0.00 and 100.00"));
    }

    // Reset takes effect only when its default lies within its own minimum and maximum. Both
    // refused calls leave 5 within 1–10 in place. A fresh int field refused this way keeps empty
    // text and a maximum of 0.
    void resetOnlyWithinItsOwnRange()
    {
        TDxFloatMemo f;
        f.Reset(5, 1, 10);
        QCOMPARE(f.text(), QString("5"));
        QCOMPARE(f.fMinimum(), 1.0);
        QCOMPARE(HintOf(&f), QString("Enter float value between 1.00 and 10.00"));
        f.Reset(0, 1, 10);
        f.Reset(20, 30, 10);
        QCOMPARE(f.text(), QString("5"));
        QCOMPARE(f.fDefault(), 5.0);
        QCOMPARE(f.fMaximum(), 10.0);
        TDxIntMemo i;
        i.Reset(12, 20, 30);
        QCOMPARE(i.text(), QString(""));
        QCOMPARE(i.iMaximum(), 0);
    }

    // Values are written in their shortest form ("0.5", "100") and read back exactly. Reading text
    // that is no number gives the default and also writes the default back into the field.
    void valuesReadAndWritten()
    {
        TDxFloatMemo f;
        f.Reset(0.5, 0, 1000);
        QCOMPARE(f.text(), QString("0.5"));
        f.SetfValue(100);
        QCOMPARE(f.text(), QString("100"));
        f.SetfValue(123.456789012);
        QCOMPARE(f.fValue(), 123.456789012);
        f.setText("nonsense");
        QCOMPARE(f.fValue(), 0.5);
        QCOMPARE(f.text(), QString("0.5"));
        TDxIntMemo i;
        i.Reset(42, 0, 100);
        i.setText("");
        QCOMPARE(i.iValue(), 42);
        QCOMPARE(i.text(), QString("42"));
        i.SetiValue(-7);
        QCOMPARE(i.iValue(), -7);
    }

private:
    // Both are created anew in init for each test and released in cleanup.
    std::unique_ptr<TFakeDialogs> m_dialogs;
    std::unique_ptr<TMemoWindow> m_window;
};

QTEST_MAIN(DxNumMemoTest)
#include "DxNumMemoTest.moc"
