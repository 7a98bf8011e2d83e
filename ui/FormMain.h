#pragma once
// The main window: the session commands and the run on the File menu. The session's values
// are shown as a summary until the editing tabs exist.
#include <QMainWindow>
#include <memory>
#include <string>

#include "core/SmWindow.h"
#include "ui/QtEventPump.h"
#include "ui/QtFileDialogs.h"

class QLabel;
class TSmCommands;

class TFormMain : public QMainWindow, public ISmMainWindow {
    Q_OBJECT
public:
    // Runs the start-up sequence on the workspace whose program folder is programDir.
    explicit TFormMain(const std::string& programDir, QWidget* parent = nullptr);
    ~TFormMain() override;

    void LoadControls() override;
    void StoreControls() override {}
    void UpdateControlStates() override {}
    void CommitActiveEdit() override {}
    void LbSoilNoClick() override { StoreControls(); }

    // The model's log in a read-only viewer with word wrap.
    void ShowLog(const std::string& fileName);

private:
    // Runs a command; an exception that escapes it is shown in an error box.
    template <class F>
    void Guarded(F command);
    void Run1Click();

    std::unique_ptr<TQtFileDialogs> m_fileDialogs;
    TQtEventPump m_pump;  // keeps the window alive while a command waits for another run
    std::unique_ptr<TSmCommands> m_commands;
    QLabel* m_summary = nullptr;
};
