/*
 * Routes every free dialog function through one global handler pointer, which starts at a static
 * handler that prints to standard error. InstallDialogs swaps the pointer and returns the old one
 * so a caller can put it back; nullptr reinstalls the default. The busy-cursor calls reach the
 * interface's empty defaults unless a handler overrides them.
 */
#include "textio/Dialogs.h"

#include <iostream>

namespace {
TDxStderrDialogs g_stderrDialogs;
IDxDialogs* g_dialogs = &g_stderrDialogs;
}

bool TDxStderrDialogs::ConfirmYesNo(const std::string& msg)
{
    // No one can answer on standard error, so every confirmation is declined and the assumed
    // answer is printed.
    std::cerr << msg << "\n(answered: No)\n";
    return false;
}

bool TDxStderrDialogs::ConfirmOkCancel(const std::string& msg)
{
    std::cerr << msg << "\n(answered: Cancel)\n";
    return false;
}

TDxAnswer TDxStderrDialogs::ConfirmYesNoCancel(const std::string& msg)
{
    std::cerr << msg << "\n(answered: Cancel)\n";
    return TDxAnswer::Cancel;
}

void TDxStderrDialogs::ShowInfo(const std::string& msg) { std::cerr << msg << '\n'; }
void TDxStderrDialogs::ShowError(const std::string& msg) { std::cerr << "Error: " << msg << '\n'; }

IDxDialogs* InstallDialogs(IDxDialogs* handler)
{
    IDxDialogs* previous = g_dialogs;
    g_dialogs = handler ? handler : &g_stderrDialogs;
    return previous;
}

// The reference stays valid only while the installed handler lives.
IDxDialogs& Dialogs() { return *g_dialogs; }

bool ConfirmYesNo(const std::string& msg) { return g_dialogs->ConfirmYesNo(msg); }
bool ConfirmOkCancel(const std::string& msg) { return g_dialogs->ConfirmOkCancel(msg); }
TDxAnswer ConfirmYesNoCancel(const std::string& msg) { return g_dialogs->ConfirmYesNoCancel(msg); }
void ShowInfo(const std::string& msg) { g_dialogs->ShowInfo(msg); }
void ShowError(const std::string& msg) { g_dialogs->ShowError(msg); }
void SetBusyCursor() { g_dialogs->SetBusyCursor(); }
void SetNormalCursor() { g_dialogs->SetNormalCursor(); }
