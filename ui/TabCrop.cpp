/*
 * Builds the Crop tab as a crop list beside a read-only, unwrapped, fixed-pitch view of the
 * selected crop's file, the list taking two parts of the width to the view's three. Load and Store
 * hand the list, and for Store the caller's label, to the crop object through short-lived
 * adapters. CropClick shows the catalogue entry at the list's current row.
 */
#include "ui/TabCrop.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/SmCrop.h"
#include "core/SmFileManager.h"
#include "reruns/DataCatalogue.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "ui/Hints.h"
#include "ui/QtDialogs.h"
#include "ui/QtSelectionControls.h"

TTabCrop::TTabCrop(QWidget* parent) : QWidget(parent)
{
    auto* crops = new QGroupBox(" Available crops ");
    LbCropNo = new QListWidget;
    LbCropNo->setObjectName("LbCropNo");
    (new QVBoxLayout(crops))->addWidget(LbCropNo);

    auto* file = new QGroupBox(" Selected crop file ");
    mmCropInfo = new QPlainTextEdit;
    mmCropInfo->setObjectName("mmCropInfo");
    mmCropInfo->setReadOnly(true);
    mmCropInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmCropInfo->setFont(FixedPitchFont());
    mmCropInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmCropInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(file))->addWidget(mmCropInfo);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(crops, 2);
    layout->addWidget(file, 3);
}

void TTabCrop::Load(const TSmCrop& crop)
{
    TQtListControl list(LbCropNo);
    crop.FetchCropData(list);
}

void TTabCrop::Store(TSmCrop& crop, QLabel* lbcrop) const
{
    TQtListControl list(LbCropNo);
    TQtLabelControl label(lbcrop);
    crop.SetCropFile(list, label);
}

void TTabCrop::CropClick(const TSmFileManager& fileManager, QLabel* lbcrop)
{
    const int index = LbCropNo->currentRow();
    // A row outside the catalogue, including -1 for no current row, sets the hint to "|" and
    // changes nothing else.
    if (index < 0 || index >= static_cast<int>(CropCatalogue.size())) {
        SetHint(LbCropNo, "|");
        return;
    }
    const TSmrMenuItem& entry = CropCatalogue[static_cast<std::size_t>(index)].Item;
    SetHint(LbCropNo, "|File: " + FromFileText(entry.FileName));
    lbcrop->setText("Selected crop: \n" + FromFileText(entry.Description));
    // The path joins the file manager's crop folder and the entry's file name, then passes through
    // dx::ResolveCase and plat::PathText before Qt opens it.
    const std::string name = JoinDataPath(fileManager.CropPath(), entry.FileName);
    QFile text(QString::fromStdString(plat::PathText(dx::ResolveCase(name))));
    // When the file cannot be opened, the label already names the new crop while the text view
    // keeps the previous file's text.
    if (!text.open(QIODevice::ReadOnly)) {
        SetHint(LbCropNo, "|");
        return;
    }
    const QByteArray bytes = text.readAll();
    mmCropInfo->setPlainText(FromFileText(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}
