#pragma once
// Validated numeric fields: one-line inputs that accept only characters that can form a
// number, know their range and default, and check their text when the focus leaves them.
#include <QLineEdit>
#include <QString>

class QAbstractButton;

// What the integer and the float field share: the typing filter, the entry and exit steps
// and the hint.
class TDxNumMemo : public QLineEdit {
    Q_OBJECT
public:
    explicit TDxNumMemo(QWidget* parent = nullptr);

    bool bCheckInput() const { return FbCheckInput; }
    void SetbCheckInput(bool v) { FbCheckInput = v; }

    // The exit check as if the focus went to next (nullptr: it stays, as when a command
    // commits the field). A bad text is undone, the field takes the focus back and
    // std::runtime_error carries the message; on success exited() is emitted.
    void ExitCheck(QWidget* next);

    // The whole hint ("short|long"); the tooltip shows the short part, the status bar the long.
    QString Hint() const { return m_hint; }

    // Marks a button as its window's cancel button: leaving a field for it checks nothing.
    static void MarkCancelButton(QAbstractButton* button);
    static bool IsCancelButton(const QWidget* widget);

    // The most characters that typing can make the text hold.
    int MaxChars() const { return m_maxChars; }
    void SetMaxChars(int n) { m_maxChars = n; }

    // The first line of the text, as the value is read from it.
    std::string FirstLine() const;

signals:
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    void SetHintText(const QString& hint);
    void SetFirstLine(const std::string& text);

    // The kind's own parts.
    virtual bool Accepts(QChar c) const = 0;
    // The character a typed one stands for (the float kind takes "," for the decimal point).
    virtual QChar Typed(QChar c) const { return c; }
    // Brings a text the user typed or pasted to the form the check reads, before the check.
    virtual void NormaliseText() {}
    virtual void TakePrevValue() = 0;
    virtual void RestorePrevValue() = 0;
    // Empty when the text is a number within the range, else the error message.
    virtual std::string Check(const std::string& text) const = 0;

private:
    bool FbCheckInput = true;
    int m_maxChars = 10;
    QString m_hint;
};

class TDxIntMemo : public TDxNumMemo {
    Q_OBJECT
public:
    explicit TDxIntMemo(QWidget* parent = nullptr);

    int iMinimum() const { return FiMinimum; }
    int iMaximum() const { return FiMaximum; }
    int iDefault() const { return FiDefault; }
    // Throw std::runtime_error and change nothing when the bounds or default would not hold.
    void SetiMinimum(int v);
    void SetiMaximum(int v);
    void SetiDefault(int v);

    // The new range and default when iMin <= iDef <= iMax; otherwise nothing happens.
    void Reset(int iDef, int iMin, int iMax);

    // The text as a number; a text that is no number becomes the default.
    int iValue();
    void SetiValue(int v);
    int iPrevValue = 0;

protected:
    bool Accepts(QChar c) const override;
    void TakePrevValue() override { iPrevValue = iValue(); }
    void RestorePrevValue() override { SetiValue(iPrevValue); }
    std::string Check(const std::string& text) const override;

private:
    void RenewHint();

    int FiMinimum = 0;
    int FiMaximum = 0;
    int FiDefault = 0;
};

class TDxFloatMemo : public TDxNumMemo {
    Q_OBJECT
public:
    explicit TDxFloatMemo(QWidget* parent = nullptr);

    double fMinimum() const { return FfMinimum; }
    double fMaximum() const { return FfMaximum; }
    double fDefault() const { return FfDefault; }
    void SetfMinimum(double v);
    void SetfMaximum(double v);
    void SetfDefault(double v);

    void Reset(double fDef, double fMin, double fMax);

    double fValue();
    void SetfValue(double v);
    double fPrevValue = 0;

protected:
    bool Accepts(QChar c) const override;
    QChar Typed(QChar c) const override { return c == ',' ? QChar('.') : c; }
    void NormaliseText() override;
    void TakePrevValue() override { fPrevValue = fValue(); }
    void RestorePrevValue() override { SetfValue(fPrevValue); }
    std::string Check(const std::string& text) const override;

private:
    void RenewHint();

    double FfMinimum = 0;
    double FfMaximum = 0;
    double FfDefault = 0;
};

// A float in its shortest general form (up to 15 significant digits): 0.5, 100.
std::string FloatText(double v);
