// Builds the printable manual "SMX_Manual.pdf" from the pages of the help book.
// Usage: semora-make-manual HELP_DIR OUTPUT.pdf   (runs on the offscreen platform at build time)
#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>

#include "ui/HelpTopics.h"

namespace {
QString ReadText(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The body of a page; links to other pages become plain text, as a printed page has none.
QString Body(QString html)
{
    static const QRegularExpression body("<body[^>]*>(.*)</body>", QRegularExpression::DotMatchesEverythingOption |
                                                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = body.match(html);
    if (m.hasMatch()) html = m.captured(1);
    html.replace(QRegularExpression("<a\\s+href=\"[^\"]*\"[^>]*>"), "<span>");
    html.replace("</a>", "</span>");
    return html;
}
}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s HELP_DIR OUTPUT.pdf\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]) + "/";

    QString html =
        "<h1 style=\"font-size: 28pt; margin-top: 120px\">SEMORA Control Vivura</h1>"
        "<p style=\"font-size: 16pt\">User manual</p><p>Release 2.0.2 (May 2012)</p>"
        "<p style=\"margin-top: 60px\"><b>Contents</b></p><ol>";
    for (const THelpPage& p : HelpPages())
        html += QString("<li>%1</li>").arg(QString(p.Title).toHtmlEscaped());
    html += "</ol>";
    for (const THelpPage& p : HelpPages()) {
        const QString page = ReadText(dir + p.File);
        if (page.isEmpty()) {
            std::fprintf(stderr, "help page missing or empty: %s%s\n", qPrintable(dir), p.File);
            return 1;
        }
        html += "<div style=\"page-break-before: always\">" + Body(page) + "</div>";
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[2]));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                      QPageLayout::Millimeter));
    printer.setDocName("SEMORA Control Vivura - User manual");
    printer.setCreator("SEMORA Control Vivura");

    QTextDocument doc;
    doc.setDefaultStyleSheet(ReadText(dir + "help.css"));
    doc.setHtml(html);
    // Laid out on the printable area in points, so the text fills the width of the page.
    doc.setPageSize(printer.pageRect(QPrinter::Point).size());
    doc.print(&printer);
    if (printer.printerState() == QPrinter::Error) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
