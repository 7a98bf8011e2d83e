#pragma once
// A printer for the chart windows' tests: a name (empty: none installed), and every page it
// was given, painted on a 400 x 300 image, with its orientation.
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "results/ChartPrinter.h"

class TFakePrinter : public ISmPrinter {
public:
    std::string DefaultPrinterName() override { return name; }
    void Print(const TPagePainter& paint, QPageLayout::Orientation o) override
    {
        QImage page(400, 300, QImage::Format_ARGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        paint(p, QRectF(0, 0, 400, 300));
        orientations.push_back(o);
        pages.push_back(page);
    }
    std::string name = "Office";
    std::vector<QPageLayout::Orientation> orientations;
    std::vector<QImage> pages;
};
