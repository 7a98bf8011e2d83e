#pragma once
// Message boxes and the busy cursor as Qt dialogs, installed by the control centre.
#include "textio/Dialogs.h"

class TQtDialogs : public IDxDialogs {
public:
    bool ConfirmYesNo(const std::string& msg) override;
    bool ConfirmOkCancel(const std::string& msg) override;
    TDxAnswer ConfirmYesNoCancel(const std::string& msg) override;
    void ShowInfo(const std::string& msg) override;
    void ShowError(const std::string& msg) override;
    void SetBusyCursor() override;
    void SetNormalCursor() override;

private:
    int m_busy = 0;
};

// Text from the files' 8-bit bytes: UTF-8 where valid, Latin-1 otherwise.
class QString;
QString FromFileText(const std::string& text, bool* latin1 = nullptr);

// The width a window needs for its whole title in the title bar.
int TitleBarWidth(const QString& title);
// Widens a message box so that its title bar shows the whole title.
class QMessageBox;
void KeepTitleWhole(QMessageBox& box);
