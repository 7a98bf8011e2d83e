#pragma once
// Message boxes and the busy cursor. The library only declares them: the GUI installs Qt
// dialogs, tests install a scripted handler, command-line programs one that prints.
#include <string>

enum class TDxAnswer { Yes, No, Cancel };

class IDxDialogs {
public:
    virtual ~IDxDialogs() = default;
    virtual bool ConfirmYesNo(const std::string& msg) = 0;
    virtual bool ConfirmOkCancel(const std::string& msg) = 0;
    virtual TDxAnswer ConfirmYesNoCancel(const std::string& msg) = 0;
    virtual void ShowInfo(const std::string& msg) = 0;
    virtual void ShowError(const std::string& msg) = 0;
    virtual void SetBusyCursor() {}
    virtual void SetNormalCursor() {}
};

// Prints every message to standard error and answers No or Cancel.
class TDxStderrDialogs : public IDxDialogs {
public:
    bool ConfirmYesNo(const std::string& msg) override;
    bool ConfirmOkCancel(const std::string& msg) override;
    TDxAnswer ConfirmYesNoCancel(const std::string& msg) override;
    void ShowInfo(const std::string& msg) override;
    void ShowError(const std::string& msg) override;
};

// Installs a handler (not owned); nullptr restores the standard-error handler.
// Returns the handler that was installed before.
IDxDialogs* InstallDialogs(IDxDialogs* handler);
IDxDialogs& Dialogs();

// Stands in for the installed handler while it exists and passes every call on to it; a
// command overrides what it handles otherwise.
class TDxForwardingDialogs : public IDxDialogs {
public:
    TDxForwardingDialogs() : m_inner(Dialogs()) { InstallDialogs(this); }
    ~TDxForwardingDialogs() override { InstallDialogs(&m_inner); }
    TDxForwardingDialogs(const TDxForwardingDialogs&) = delete;
    TDxForwardingDialogs& operator=(const TDxForwardingDialogs&) = delete;

    bool ConfirmYesNo(const std::string& msg) override { return m_inner.ConfirmYesNo(msg); }
    bool ConfirmOkCancel(const std::string& msg) override { return m_inner.ConfirmOkCancel(msg); }
    TDxAnswer ConfirmYesNoCancel(const std::string& msg) override { return m_inner.ConfirmYesNoCancel(msg); }
    void ShowInfo(const std::string& msg) override { m_inner.ShowInfo(msg); }
    void ShowError(const std::string& msg) override { m_inner.ShowError(msg); }
    void SetBusyCursor() override { m_inner.SetBusyCursor(); }
    void SetNormalCursor() override { m_inner.SetNormalCursor(); }

protected:
    IDxDialogs& m_inner;
};

bool ConfirmYesNo(const std::string& msg);
bool ConfirmOkCancel(const std::string& msg);
TDxAnswer ConfirmYesNoCancel(const std::string& msg);
void ShowInfo(const std::string& msg);
void ShowError(const std::string& msg);
void SetBusyCursor();
void SetNormalCursor();

// Busy cursor for a scope: restored also when the work fails.
class TBusyCursor {
public:
    TBusyCursor() { SetBusyCursor(); }
    ~TBusyCursor() { SetNormalCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
