#pragma once
// The site file: the soil data file and the soil water, drainage and nutrient settings.
#include <string>

class TSmSession;

// The 18 lines after the header, each ending with CR LF.
std::string SiteFileBody(const TSmSession& session);
// Writes the working site file (SiteFullName).
void WriteSiteFile(const TSmSession& session);
// Reads the current session's own site file by position; a missing file is reported with
// "File not found: " and changes nothing. Nutrients outside their range keep their value.
void ReadSiteFile(TSmSession& session);
void ReadSiteFile(TSmSession& session, const std::string& fileName);
