#pragma once
// The script that runs the model: it echoes a banner, runs the model with its output in the
// log, waits for Enter, and then removes the run marker, which ends the control centre's wait.
#include <string>

class TSmFileManager;

// Quotes a text for the POSIX shell: nothing in it is expanded or run.
std::string ShellQuote(const std::string& text);

// The script's 23 lines, each ending with LF as the shell needs.
std::string RunScriptText(const TSmFileManager& fm, const std::string& programPath, const std::string& dateText);
