#pragma once
// A scripted dialog handler: records every text and returns queued answers.
#include <deque>
#include <string>
#include <vector>

#include "textio/Dialogs.h"

class TFakeDialogs : public IDxDialogs {
public:
    struct TShown {
        std::string kind;  // "YesNo", "OkCancel", "YesNoCancel", "Info", "Error"
        std::string text;
    };

    TFakeDialogs();   // installs itself
    ~TFakeDialogs() override;  // restores the handler that was there before

    void QueueAnswer(bool answer) { m_answers.push_back(answer ? TDxAnswer::Yes : TDxAnswer::No); }
    void QueueAnswer(TDxAnswer answer) { m_answers.push_back(answer); }

    bool ConfirmYesNo(const std::string& msg) override;
    bool ConfirmOkCancel(const std::string& msg) override;
    TDxAnswer ConfirmYesNoCancel(const std::string& msg) override;
    void ShowInfo(const std::string& msg) override;
    void ShowError(const std::string& msg) override;
    void SetBusyCursor() override { ++busyDepth; ++busyCalls; }
    void SetNormalCursor() override { busyDepth = 0; }

    std::vector<TShown> shown;
    int busyDepth = 0;
    int busyCalls = 0;

    std::vector<std::string> Texts(const std::string& kind) const;

private:
    TDxAnswer Next();
    std::deque<TDxAnswer> m_answers;
    IDxDialogs* m_previous;
};
