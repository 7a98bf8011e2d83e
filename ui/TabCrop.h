#pragma once
// The Crop tab: the crops of the catalogue and the text of the selected crop file.
#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class TSmCrop;
class TSmFileManager;

class TTabCrop : public QWidget {
    Q_OBJECT
public:
    explicit TTabCrop(QWidget* parent = nullptr);

    // The crop list from the catalogue, with the session's crop selected.
    void Load(const TSmCrop& crop);
    // The selected crop into the session; lbcrop names it.
    void Store(TSmCrop& crop, QLabel* lbcrop) const;
    // Shows the selected crop's file name, description and text; a failure leaves the hint "|".
    void CropClick(const TSmFileManager& fileManager, QLabel* lbcrop);

    QListWidget* LbCropNo;
    QPlainTextEdit* mmCropInfo;
};
