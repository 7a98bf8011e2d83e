/*
 * Routes the chart windows' printing through one replaceable printer object and writes single
 * pages as PDF files. Printer() returns whichever printer InstallPrinter set last, or else a Qt
 * printer bound to the system default. PrintGraph asks that printer for its name and confirms with
 * the user. It then prints, or, when there is no printer, writes the page with WritePdfPage to a
 * name that GraphPdfName can pick as a free file in the session's output folder.
 */
#include "results/ChartPrinter.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <filesystem>
#include <stdexcept>

#include "core/SmSession.h"
#include "textio/Dialogs.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace {

class TQtPrinter : public ISmPrinter {
public:
    std::string DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName().toStdString(); }
    void Print(const TPagePainter& paint, QPageLayout::Orientation orientation) override
    {
        // The painter gets the printable area inside the page margins of the default printer, in
        // device pixels at the printer's own resolution.
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        printer.setPageOrientation(orientation);
        QPainter painter;
        if (!painter.begin(&printer)) throw std::runtime_error("The printer cannot be started.");
        paint(painter, QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size()));
        painter.end();
    }
};

// Used by Printer() whenever nothing is installed, so callers always get a usable printer
// reference.
TQtPrinter qtPrinter;
ISmPrinter* installed = nullptr;

}  // namespace

ISmPrinter* InstallPrinter(ISmPrinter* printer)
{
    ISmPrinter* before = installed;
    installed = printer;
    return before;
}

ISmPrinter& Printer() { return installed ? *installed : qtPrinter; }

void WritePdfPage(const std::string& fileName, const TPagePainter& paint, QPageLayout::Orientation orientation)
{
    // The page goes to "<fileName>.tmp" first and is committed over the target only after the
    // temporary file is found to exist.
    const std::string tempName = fileName + ".tmp";
    const std::filesystem::path target = plat::PathOf(fileName), temp = plat::PathOf(tempName);
    {
        // The writer and painter live in this inner scope, so both are gone before the temporary
        // file is checked and committed.
        QPdfWriter pdf(QString::fromStdString(tempName));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(orientation);
        // At 300 dpi an A4 portrait page is about 2480 by 3508 device pixels, and that whole
        // rectangle is handed to paint.
        pdf.setResolution(300);
        QPainter painter;
        if (!painter.begin(&pdf)) throw std::runtime_error("Cannot write the file " + fileName);
        paint(painter, QRectF(0, 0, pdf.width(), pdf.height()));
        painter.end();
    }
    if (!std::filesystem::exists(temp)) throw std::runtime_error("Cannot write the file " + fileName);
    dx::CommitReplace(temp, target);
}

std::string PrintGraph(const TPagePainter& paint, QPageLayout::Orientation orientation, const std::string& pdfName)
{
    const std::string printer = Printer().DefaultPrinterName();
    // An empty name means no printer is installed, so the confirmation names pdfName and the page
    // goes to that file.
    if (printer.empty()) {
        if (!ConfirmOkCancel("Print current graph to default printer:\n\r(no printer is installed: the graph is "
                             "written to the file " +
                             pdfName + ")"))
            return {};
        {
            // The busy cursor ends with this scope, before the information box appears.
            TBusyCursor busy;
            WritePdfPage(pdfName, paint, orientation);
        }
        ShowInfo("Printed to the file " + pdfName);
        return pdfName;
    }
    // A printed page returns an empty string, like a cancelled one, because no file was written.
    if (!ConfirmOkCancel("Print current graph to default printer:\n\r" + printer)) return {};
    {
        TBusyCursor busy;
        Printer().Print(paint, orientation);
    }
    ShowInfo("Printed!");
    return {};
}

std::string GraphPdfName(const std::string& what)
{
    std::filesystem::path dir = std::filesystem::current_path();
    std::string session = "SMX";
    if (CurrentSession) {
        dir = std::filesystem::absolute(dx::ResolveCase(CurrentSession->FileManager.OutPath()));
        session = CurrentSession->FileManager.SMXName();
    }
    const std::string base = session + " " + what;
    std::filesystem::path p = dir / plat::PathOf(base + ".pdf");
    // For example, with "SMX Graph.pdf" taken the loop tries "SMX Graph (2).pdf", then "(3)", and
    // stops at the first name not on disk.
    for (int n = 2; dx::FileExists(p); ++n)
        p = dir / plat::PathOf(base + " (" + std::to_string(n) + ").pdf");
    return plat::PathText(p.lexically_normal());
}
