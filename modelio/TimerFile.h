#pragma once
// The timer file: weather, rainfall and crop data, the crop's start and end, the years and
// the output interval.
#include <string>

class TSmSession;

// The 25 lines after the header, each ending with CR LF.
std::string TimerFileBody(const TSmSession& session);
// Writes the working timer file (TimerFullName).
void WriteTimerFile(const TSmSession& session);
// Reads the current session's own timer file by position; a missing file is reported with
// "File not found: " and changes nothing.
void ReadTimerFile(TSmSession& session);
// The same for a named file.
void ReadTimerFile(TSmSession& session, const std::string& fileName);
