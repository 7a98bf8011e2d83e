#pragma once
// The script that runs the model: it echoes a banner, runs the model with its output in the
// log, waits for a key, and then removes the run marker, which ends the control centre's wait.
#include <string>

class TSmFileManager;

// Quotes a text for the POSIX shell: nothing in it is expanded or run.
std::string ShellQuote(const std::string& text);

// The shell script's 23 lines, each ending with LF as the shell needs.
std::string RunScriptText(const TSmFileManager& fm, const std::string& programPath, const std::string& dateText);

// Text after "echo " in a batch file, printed as it is: "^" before cmd's operators (& | < > ^)
// outside double quotes, "%" doubled, control characters as "?".
std::string BatchEchoText(const std::string& text);
// A path for cmd inside double quotes: "\" between folders, "%" doubled (cmd expands it even
// there), and characters that no Windows name holds (control characters, '"') as "_".
std::string BatchPath(const std::string& path);

// The batch file's 23 lines for cmd, each ending with CR LF. Text is UTF-8 as everywhere
// inside the program; when any byte is not ASCII, the first line also switches the console to
// code page 65001, so that cmd reads the paths as they were written.
std::string RunBatchText(const TSmFileManager& fm, const std::string& programPath, const std::string& dateText);

// The script of this platform: the batch file on Windows, the shell script elsewhere.
std::string PlatformRunScriptText(const TSmFileManager& fm, const std::string& programPath,
                                  const std::string& dateText);
