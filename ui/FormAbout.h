#pragma once
// The About box, which also serves as the splash shown while the program starts.
#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QWidget;

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    // Shows the box without caption and OK button for ms milliseconds, painted at once.
    // A failure of the splash never stops the start.
    static void ShowSplash(int ms = 2000);

    // Opens a link's address; the desktop's opener unless a test replaces it.
    std::function<void(const std::string&)> OnOpenLink;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void MakeSplash();

    QWidget* m_bottomPanel = nullptr;
};
