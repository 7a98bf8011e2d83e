#include "core/SmSession.h"

#include "modelio/RerunFile.h"
#include "modelio/RunOptionsFile.h"
#include "modelio/SiteFile.h"
#include "modelio/TimerFile.h"
#include "textio/Dialogs.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"

std::unique_ptr<TSmSession> CurrentSession;

TSmSession::TSmSession(const std::string& execDir)
    : FileManager(execDir), Crop(&FileManager), Soil(&FileManager), Rerun(this)
{
    Reset();
}

void TSmSession::Reset()
{
    FileManager.Reset();
    General.Reset();
    Crop.Reset();
    Weather.Reset();
    Nutrients.Reset();
    Soil.Reset();
    Hydrology.Reset();
    Rerun.Reset();
    try {
        SetMinMaxSMLIM();
    } catch (const std::exception&) {
        // Without a soil file the moisture bounds keep the table's values.
    }
}

void TSmSession::SetMinMaxSMLIM()
{
    const double lower = StrToFloatOrZero(Rerun.GetDefaultVarValue("SMW", "R", "SF"));
    const double upper = StrToFloatOrZero(Rerun.GetDefaultVarValue("SM0", "R", "SF"));
    Hydrology.BoundMaximumMoisture(lower, upper);
}

void TSmSession::WriteInputFiles()
{
    TBusyCursor busy;
    // The reruns are checked before any file is replaced: a refused value must not leave
    // the timer and site files of the new values beside the reruns of the old ones.
    int count = 0;
    ValidateReruns(Rerun, count);
    WriteTimerFile();
    WriteSiteFile();
    WriteRunOptionsFile();
    WriteRerunFile();
}

void TSmSession::WriteTimerFile() { ::WriteTimerFile(*this); }
void TSmSession::WriteSiteFile() { ::WriteSiteFile(*this); }
void TSmSession::WriteRunOptionsFile() { ::WriteRunOptionsFile(*this); }
void TSmSession::WriteRerunFile() { ::WriteRerunFile(*this); }
bool TSmSession::ReadRunOptionsFile() { return ::ReadRunOptionsFile(*this); }
bool TSmSession::ReadTimerFile() { return ::ReadTimerFile(*this); }
bool TSmSession::ReadSiteFile() { return ::ReadSiteFile(*this); }
bool TSmSession::ReadRerunFile() { return ::ReadRerunFile(*this); }

bool TSmSession::CheckSessionFiles(const std::string& SesFile)
{
    const std::string previous = FileManager.SMXFullName();
    FileManager.SetSMXFullName(SesFile);
    if (!dx::FileExists(FileManager.RunFullName())) {
        ShowError("File not found: " + FileManager.RunFullName());
        FileManager.SetSMXFullName(previous);
        return false;
    }
    // Said rather than passed over in silence: a caller that went on would write defaults
    // over the session's files.
    for (const std::string& name : {FileManager.SiteFullName(), FileManager.TimerFullName()}) {
        if (!dx::FileExists(name)) {
            ShowError("File not found: " + name);
            return false;
        }
    }
    return true;
}

bool TSmSession::Read(const std::string& SesFile)
{
    if (!CheckSessionFiles(SesFile)) return false;
    TBusyCursor busy;
    FileManager.CopyOutputFiles(SesFile, FileManager.SMXWerkName());
    FileManager.CopyInputFiles(SesFile, FileManager.SMXWerkName());
    FileManager.SetSMXFullName(SesFile);
    // Every reader runs, each reporting its own file; the result says whether all were read.
    bool whole = ReadRunOptionsFile();
    whole = ReadTimerFile() && whole;
    whole = ReadSiteFile() && whole;
    whole = ReadRerunFile() && whole;
    return whole;
}

std::string TSmSession::GetFileNameType(std::string_view FileType) const
{
    if (FileType == "TD") return FileManager.TimerFullName();
    if (FileType == "SD") return FileManager.SiteFullName();
    if (FileType == "CF") return Crop.GetSelectedCropFileName();
    if (FileType == "SF") return Soil.GetSelectedSoilFileName();
    return {};
}
