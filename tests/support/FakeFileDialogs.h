#pragma once
// A scripted file dialog: records the options of every dialog shown and returns the queued
// file names; an empty queue, or a queued Cancel, cancels.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/SmFileDialogs.h"

class TFakeFileDialogs : public ISmFileDialogs {
public:
    struct TShown {
        std::string kind;  // "Open" or "Save"
        TSmFileDialogOptions options;
    };

    void QueueFile(std::string fileName) { m_answers.emplace_back(std::move(fileName)); }
    void QueueCancel() { m_answers.emplace_back(std::nullopt); }

    bool OpenFile(const TSmFileDialogOptions& options, std::string& fileName) override { return Answer("Open", options, fileName); }
    bool SaveFile(const TSmFileDialogOptions& options, std::string& fileName) override { return Answer("Save", options, fileName); }

    std::vector<TShown> shown;

private:
    bool Answer(const char* kind, const TSmFileDialogOptions& options, std::string& fileName)
    {
        shown.push_back({kind, options});
        if (m_answers.empty()) return false;
        std::optional<std::string> answer = std::move(m_answers.front());
        m_answers.pop_front();
        if (!answer) return false;
        fileName = *answer;
        return true;
    }

    std::deque<std::optional<std::string>> m_answers;
};
