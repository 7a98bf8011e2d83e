#pragma once
// The site file: the soil data file and the soil water, drainage and nutrient settings.
#include <string>

class TSmSession;

// The 18 lines after the header, each ending with CR LF.
std::string SiteFileBody(const TSmSession& session);
// Writes the working site file (SiteFullName).
void WriteSiteFile(const TSmSession& session);
// Reads the current session's own site file by position; a missing file ("File not found: ")
// or one whose keys are not on their lines (an error naming the line) changes nothing and
// gives false. Nutrients outside their range keep their value.
bool ReadSiteFile(TSmSession& session);
bool ReadSiteFile(TSmSession& session, const std::string& fileName);
// Empty when the file can be read by position; otherwise what is wrong with it.
std::string SiteFileError(const std::string& fileName);
