#pragma once
// Printing of the charts. The windows go through this seam: the Qt printer by default, a
// scripted fake in tests, so nothing needs a real printer.
#include <QPageLayout>
#include <functional>
#include <string>

class QPainter;
class QRectF;

// Paints one page into the rectangle given (device coordinates).
using TPagePainter = std::function<void(QPainter& painter, const QRectF& page)>;

class ISmPrinter {
public:
    virtual ~ISmPrinter() = default;
    // The default printer's name; empty when no printer is installed.
    virtual std::string DefaultPrinterName() = 0;
    virtual void Print(const TPagePainter& paint, QPageLayout::Orientation orientation) = 0;
};

// Installs a printer (not owned); nullptr restores the Qt printer. Returns the one before.
ISmPrinter* InstallPrinter(ISmPrinter* printer);
ISmPrinter& Printer();

// Writes one page as a PDF file (through a temporary file). Throws std::runtime_error.
void WritePdfPage(const std::string& fileName, const TPagePainter& paint, QPageLayout::Orientation orientation);

// The print command of the chart windows: asks "Print current graph to default printer:" with
// the printer's name and prints. Where no printer is installed the question says so and names
// pdfName, the page is written there instead. Returns the PDF file written, else empty.
std::string PrintGraph(const TPagePainter& paint, QPageLayout::Orientation orientation, const std::string& pdfName);

// A PDF name in the session's output folder: "<session> <what>.pdf", or "... (2).pdf" and on
// when that file exists.
std::string GraphPdfName(const std::string& what);
