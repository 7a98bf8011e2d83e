#pragma once
// The timer file: weather, rainfall and crop data, the crop's start and end, the years and
// the output interval.
#include <string>

class TSmSession;

// The 25 lines after the header, each ending with CR LF.
std::string TimerFileBody(const TSmSession& session);
// Writes the working timer file (TimerFullName).
void WriteTimerFile(const TSmSession& session);
// Reads the current session's own timer file by position; a missing file ("File not found: ")
// or one whose keys are not on their lines (an error naming the line) changes nothing and
// gives false.
bool ReadTimerFile(TSmSession& session);
// The same for a named file.
bool ReadTimerFile(TSmSession& session, const std::string& fileName);
// Empty when the file can be read by position; otherwise what is wrong with it.
std::string TimerFileError(const std::string& fileName);
