#pragma once
// The working session's input files as text without their header lines, so that what the
// session would write can be compared with what the files hold: the close of the main window
// asks before it drops edits that never reached the files.
#include <string>

class TSmFileManager;
class TSmSession;

// The bodies of the timer, site, run options and rerun files as the session would write them
// now. Reruns that validation would refuse give a text that no file holds.
std::string InputFilesText(const TSmSession& session);
// The same bodies as the working files hold them; a missing file counts as empty.
std::string InputFilesTextOnDisk(const TSmFileManager& fm);
