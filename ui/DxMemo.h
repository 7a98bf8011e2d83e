#pragma once
// A multi-line text control held as lines, with the navigation and line helpers of the text
// window. Word wrap is off when created.
#include <QPlainTextEdit>
#include <QStringList>

class TDxMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDxMemo(QWidget* parent = nullptr);

    QStringList Lines() const;
    // Replaces the text in one edit step that can be undone; marks the text modified.
    void SetLines(const QStringList& lines);

    void Top();
    // To the end of the text; the modified flag keeps the value it had.
    void Bottom();
    bool Wrap() const { return lineWrapMode() != NoWrap; }
    void SetWrap(bool wrap);
    // Characters of all lines, line ends not counted.
    int TotalSize() const;
    void LineScroll(int noOfLinesToScroll);
    int Row() const;
    int Column() const;
    int LinesShowing() const;
    int FirstVisibleLine() const;
    // Alphabetical without regard to case; a line equal to one already kept is dropped.
    void Sort();
    void AddPrefix(const QString& prefix);
    void RemovePrefix(const QString& prefix);

signals:
    // A key or mouse button was released in the text: the owner updates its controls.
    void UserInput();

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};
