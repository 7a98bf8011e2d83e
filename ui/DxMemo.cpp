/*
 * TDxMemo treats its text as a list of lines. Lines splits the plain text at each '\n', and
 * SetLines writes a list back over the whole document. Sort, AddPrefix and RemovePrefix each read
 * with Lines, change the copy and write it back with SetLines. The navigation and size helpers
 * read the text cursor, the first visible block and the vertical scroll bar. After the base
 * handling of a released key or mouse button, the control emits UserInput.
 */
#include "ui/DxMemo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

TDxMemo::TDxMemo(QWidget* parent) : QPlainTextEdit(parent) { SetWrap(false); }

QStringList TDxMemo::Lines() const
{
    // An empty text has no lines, as a list of lines read from an empty file.
    if (document()->isEmpty()) return {};
    // A trailing line end gives a last empty line: "a\nb\n" becomes "a", "b", "".
    return toPlainText().split(QChar('\n'));
}

void TDxMemo::SetLines(const QStringList& lines)
{
    QTextCursor c(document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    // The whole document is selected, so the insert replaces all of it; an empty list joins to ""
    // and clears the text.
    c.insertText(lines.join(QChar('\n')));
    c.endEditBlock();
}

void TDxMemo::Top()
{
    moveCursor(QTextCursor::Start);
    ensureCursorVisible();
}

void TDxMemo::Bottom()
{
    const bool modified = document()->isModified();
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    document()->setModified(modified);
}

void TDxMemo::SetWrap(bool wrap)
{
    setLineWrapMode(wrap ? WidgetWidth : NoWrap);
    setWordWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // A wrapped line always fits the width, so the horizontal bar is hidden rather than shown
    // empty.
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int TDxMemo::TotalSize() const
{
    int size = 0;
    // Counts QString code units: "ab" and "c" give 3.
    for (const QString& line : Lines())
        size += static_cast<int>(line.size());
    return size;
}

void TDxMemo::LineScroll(int noOfLinesToScroll)
{
    QScrollBar* bar = verticalScrollBar();
    // The plain text edit's vertical bar counts in lines; a negative count scrolls up, and the bar
    // clamps the result to its range.
    bar->setValue(bar->value() + noOfLinesToScroll);
}

int TDxMemo::Row() const { return textCursor().blockNumber(); }
int TDxMemo::Column() const { return textCursor().positionInBlock(); }

int TDxMemo::LinesShowing() const
{
    const int lineHeight = fontMetrics().lineSpacing();
    // Only whole lines count: a 100-pixel viewport with 16-pixel spacing gives 6.
    return lineHeight > 0 ? viewport()->height() / lineHeight : 0;
}

int TDxMemo::FirstVisibleLine() const { return firstVisibleBlock().blockNumber(); }

void TDxMemo::Sort()
{
    QStringList lines = Lines();
    auto less = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    // Stable, so of lines equal without regard to case the first one in the text is kept.
    std::stable_sort(lines.begin(), lines.end(), less);
    auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // Sorting put equal lines next to each other, so unique drops every copy after the first: "b",
    // "A", "B", "a" sorts to "A", "a", "b", "B" and keeps "A", "b".
    lines.erase(std::unique(lines.begin(), lines.end(), same), lines.end());
    SetLines(lines);
}

void TDxMemo::AddPrefix(const QString& prefix)
{
    // An empty text stays empty, because there are no lines to take the prefix.
    QStringList lines = Lines();
    for (QString& line : lines)
        line.prepend(prefix);
    SetLines(lines);
}

void TDxMemo::RemovePrefix(const QString& prefix)
{
    // Returning before SetLines leaves the text and its modified flag untouched.
    if (prefix.isEmpty()) return;
    QStringList lines = Lines();
    for (QString& line : lines)
        if (line.startsWith(prefix)) line.remove(0, prefix.size());
    SetLines(lines);
}

void TDxMemo::keyReleaseEvent(QKeyEvent* e)
{
    // The base handler runs first, so listeners of UserInput read the cursor and selection as they
    // now stand.
    QPlainTextEdit::keyReleaseEvent(e);
    emit UserInput();
}

void TDxMemo::mouseReleaseEvent(QMouseEvent* e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    emit UserInput();
}
