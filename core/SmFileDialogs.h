#pragma once
// The open and save file dialogs. The library only declares them: the GUI shows Qt dialogs,
// tests answer with a scripted fake, the command-line tool passes names it was given.
#include <string>

struct TSmFileDialogOptions {
    std::string Title;
    std::string Filter;      // "Description (*.ext)|*.ext"
    std::string InitialDir;
    std::string FileName;    // proposed name; empty for none
    bool OverwritePrompt = false;  // ask before an existing file is replaced
    bool HideReadOnly = false;     // no read-only check box
    bool NoChangeDir = false;      // the current directory stays as it is
};

class ISmFileDialogs {
public:
    virtual ~ISmFileDialogs() = default;
    // True with the chosen file's full name; false when the user cancels.
    virtual bool OpenFile(const TSmFileDialogOptions& options, std::string& fileName) = 0;
    virtual bool SaveFile(const TSmFileDialogOptions& options, std::string& fileName) = 0;
};
