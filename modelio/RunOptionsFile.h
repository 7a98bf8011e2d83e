#pragma once
// The run options file "runopt.dat": the kind of run and the names of the other input files
// and of the output files. A saved session's ".smx" file is a copy of it.
#include <string>

class TSmSession;

// The number of years the model simulates: the larger of what the weather settings and
// the reruns ask for.
int NrOfSimulationYears(const TSmSession& session);
// The 11 lines after the header, each ending with CR LF.
std::string RunOptionsFileBody(const TSmSession& session);
// Writes RunFullName.
void WriteRunOptionsFile(const TSmSession& session);
// Reads the start/stop options and the two production settings from RunFullName; a missing
// file ("File not found: ") or keys out of place (an error naming the line) change nothing and
// give false.
bool ReadRunOptionsFile(TSmSession& session);
bool ReadRunOptionsFile(TSmSession& session, const std::string& fileName);
// Empty when the file can be read by position; otherwise what is wrong with it.
std::string RunOptionsFileError(const std::string& fileName);
