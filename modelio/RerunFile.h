#pragma once
// The rerun file: for every rerun, the values of the variables that change from run to run.
// Rerun boundaries are given only by the separators: ";" after every variable of a rerun
// but the last, a blank after the last.
#include <string>
#include <string_view>
#include <vector>

class TSmFileManager;
class TSmRerun;
class TSmSession;

// Checks the reruns and completes them in place: run names unique, empty values of later
// reruns taken from the rerun before, every value valid for its type, and then normalised.
// Throws ESmError "same RUNNAM not allowed: <name>", "First Rerun is incomplete" or the
// "INVALID INPUT:" message; the reruns before the failing one stay completed.
void ValidateReruns(TSmRerun& Rerun, int& Count);

// A table value's line "name=value<sep>" cut into lines of at most 80 characters, each
// but the last ending with a comma. Where the first 80 characters hold no comma the line
// is cut after the first comma beyond them, so that reading joins it again.
std::vector<std::string> BreakListLine(std::string_view text);

// The description of the data file a file variable names (CLFILE, CRFILE, SOFILE, RAFILE,
// in any case), with its description key; false for other variables and when the file
// cannot be read or has no description.
bool DataFileDescription(const TSmFileManager& fm, std::string_view varName, const std::string& fileName,
                         std::string& key, std::string& description);

// The lines after the header, from reruns already validated; ends with an empty line.
std::string RerunFileBody(const TSmRerun& Rerun, const TSmFileManager& fm);
// Validates the reruns and writes ReRunFullName; on a validation error nothing is written
// and the previous file stays.
void WriteRerunFile(TSmSession& session);
// Rebuilds the rerun list from the current session's own rerun file; a missing file is
// reported with "File not found: ", a file without a RUNNAM line changes nothing.
bool ReadRerunFile(TSmSession& session);
bool ReadRerunFile(TSmRerun& Rerun, const std::string& fileName);
