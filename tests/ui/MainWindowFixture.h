#pragma once
// A copy of the sample workspace for one test of the main window, with the dialogs scripted.
#include <QAction>
#include <QWidget>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeFileDialogs.h"
#include "tests/support/TempDir.h"
#include "ui/FormMain.h"

class TMainWindowFixture {
public:
    // withModel: the real model beside the control centre.
    explicit TMainWindowFixture(bool withModel = false)
    {
        namespace fs = std::filesystem;
        fs::copy(SEMORA_DATA_DIR, dir.path(), fs::copy_options::recursive);
        fs::create_directories(dir.path() / "output");
        if (withModel) fs::copy_file(SEMORA_MODEL_PATH, dir.path() / "program/semora");
    }
    std::string ProgramDir() const { return dir.str() + "program"; }
    std::unique_ptr<TFormMain> Open()
    {
        auto window = std::make_unique<TFormMain>(ProgramDir());
        window->SetFileDialogs(&fileDialogs);
        return window;
    }

    TTempDir dir;
    TFakeDialogs dialogs;
    TFakeFileDialogs fileDialogs;
};

// The child of that name and kind; the test fails when there is none.
template <class T>
T* Child(const QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(name);
    if (!child) qFatal("no child %s", name);
    return child;
}
