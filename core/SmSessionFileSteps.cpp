// The file steps of the session write and read nothing yet; the writers and readers of the
// timer, site, run options and rerun files take their place.
#include "core/SmSession.h"

void TSmSession::WriteTimerFile() {}
void TSmSession::WriteSiteFile() {}
void TSmSession::WriteRunOptionsFile() {}
void TSmSession::WriteRerunFile() {}
void TSmSession::ReadRunOptionsFile() {}
void TSmSession::ReadTimerFile() {}
void TSmSession::ReadSiteFile() {}
void TSmSession::ReadRerunFile() {}
