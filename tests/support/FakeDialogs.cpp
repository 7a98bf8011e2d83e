#include "tests/support/FakeDialogs.h"

#include <gtest/gtest.h>

// The constructor saves the handler in place before it, and the destructor puts that handler back,
// so fakes nest within one scope.
TFakeDialogs::TFakeDialogs() : m_previous(InstallDialogs(this)) {}
TFakeDialogs::~TFakeDialogs() { InstallDialogs(m_previous); }

// Pops the next queued answer. When the queue is empty, the unexpected question is reported as a
// non-fatal test failure quoting the last shown text, and the answer is Cancel. That makes both
// bool questions return false.
TDxAnswer TFakeDialogs::Next()
{
    if (m_answers.empty()) {
        ADD_FAILURE() << "a question was asked that the test did not expect: " << (shown.empty() ? "" : shown.back().text);
        return TDxAnswer::Cancel;
    }
    const TDxAnswer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

bool TFakeDialogs::ConfirmYesNo(const std::string& msg)
{
    // The text is recorded before an answer is taken, so Next can quote it when no answer was
    // queued.
    shown.push_back({"YesNo", msg});
    return Next() == TDxAnswer::Yes;
}

bool TFakeDialogs::ConfirmOkCancel(const std::string& msg)
{
    shown.push_back({"OkCancel", msg});
    // Yes stands for OK here, so QueueAnswer(true) confirms an OK/Cancel question.
    return Next() == TDxAnswer::Yes;
}

TDxAnswer TFakeDialogs::ConfirmYesNoCancel(const std::string& msg)
{
    shown.push_back({"YesNoCancel", msg});
    return Next();
}

void TFakeDialogs::ShowInfo(const std::string& msg) { shown.push_back({"Info", msg}); }
void TFakeDialogs::ShowError(const std::string& msg) { shown.push_back({"Error", msg}); }

// Returns the texts of one kind in the order they were shown.
std::vector<std::string> TFakeDialogs::Texts(const std::string& kind) const
{
    std::vector<std::string> out;
    for (const auto& s : shown)
        if (s.kind == kind) out.push_back(s.text);
    return out;
}
