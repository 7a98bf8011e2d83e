#pragma once
// The open and save dialogs of the session commands as Qt file dialogs.
#include "core/SmFileDialogs.h"

class QWidget;

class TQtFileDialogs : public ISmFileDialogs {
public:
    explicit TQtFileDialogs(QWidget* parent) : m_parent(parent) {}
    bool OpenFile(const TSmFileDialogOptions& options, std::string& fileName) override;
    bool SaveFile(const TSmFileDialogOptions& options, std::string& fileName) override;

private:
    QWidget* m_parent;
};
