/*
 * Finds the model's folders through DIRECT.INI in the program folder and derives every session
 * file name from them; it also copies, saves and removes the file sets of sessions. Input files
 * (.smx, rr.rer, si.sit, ti.tim) live in the run folder, and output files (.out, .pps, .wps, .sum)
 * in the output folder. The working session is named SMX, and its .smx file is runopt.dat. Output
 * sets and saves are replaced as one set through a TFileSetCommit journal. Any journal that an
 * interrupted operation left behind is completed first through CompleteFileSet.
 */
#include "core/SmFileManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "textio/Clock.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/FileSet.h"
#include "textio/FileUtils.h"
#include "textio/IniFile.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;
using namespace dx;

namespace {
// The working session's base name; each working file is this name plus a suffix, such as "SMX" +
// "rr.rer".
const char* const WerkName = "SMX";

std::string Upper(const std::string& fullName) { return UpperFileName(fullName); }

// Values written for Windows ("..\output\") work unchanged; a value without its closing
// separator still names a folder rather than a prefix of file names.
std::string DirValue(const TDxIniFile& ini, const char* key, const char* def)
{
    return WithTrailingSeparator(NativePath(ini.ReadString(TSmFileManager::SettingsSection, key, def)));
}

bool SessionNameChar(char c)
{
    // Only ASCII letters, digits, '_' and '-' pass, so dots, spaces, separators and drive colons
    // are refused.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// A name as a message can show it: control characters (a line break) as "?".
std::string Printable(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return out;
}
}  // namespace

TSmFileManager::TSmFileManager(const std::string& execDir) : FExecPath(WithTrailingSeparator(NativePath(execDir)))
{
    std::error_code ec;
    // The default folders such as "../output/" are relative, so the program folder must be current
    // before any of them is used.
    fs::current_path(plat::PathOf(FExecPath), ec);
    if (ec) {
        ShowError(ec.message() + ": " + FExecPath);
        // Returns before the settings and Reset, so every path and FSMXFullName stay empty.
        return;
    }
    try {
        ReadDirectorySettings();
    } catch (const std::exception& e) {
        // A missing DIRECT.INI is shown, but Reset still runs with empty folders, which makes the
        // name plain "SMX".
        ShowError(e.what());
    }
    Reset();
}

std::string TSmFileManager::ProgramDirectory()
{
    const std::string exe = plat::ExecutablePath();
    // When the executable's path is unknown, the current directory stands in.
    if (exe.empty()) return WithTrailingSeparator(plat::PathText(fs::current_path()));
    return WithTrailingSeparator(plat::PathText(plat::PathOf(exe).parent_path()));
}

void TSmFileManager::ReadDirectorySettings()
{
    const std::string iniName = WithTrailingSeparator(FExecPath) + "DIRECT.INI";
    if (!FileExists(iniName)) throw ESmError("File not found " + iniName);
    const TDxIniFile ini = TDxIniFile::Load(iniName);
    auto dir = [&](const char* key, const char* def) { return DirValue(ini, key, def); };
    FOutPath = dir("OUTDIR", "../output/");
    FCropPath = dir("CRPDIR", "../cropd/");
    FWeatherPath = dir("WTRDIR", "../meteo/nivawe/");
    FClimatePath = dir("CLMDIR", "../meteo/climd/");
    FRepairedPath = dir("DBRDIR", "../meteo/dbmrep/");
    FSoilPath = dir("SOLDIR", "../soild/");
    FRunioPath = dir("RUNDIR", "../runio/");
}

std::string TSmFileManager::RunFolderOf(const std::string& execDir)
{
    const std::string exec = WithTrailingSeparator(NativePath(execDir));
    const std::string iniName = exec + "DIRECT.INI";
    // Without DIRECT.INI the run value is empty and the result is execDir itself. For example,
    // "/opt/sm/bin/" with RUNDIR "../runio/" normalises to "/opt/sm/runio/".
    const std::string run = FileExists(iniName) ? DirValue(TDxIniFile::Load(iniName), "RUNDIR", "../runio/") : "";
    return plat::PathText((plat::PathOf(exec) / plat::PathOf(run)).lexically_normal());
}

void TSmFileManager::Reset() { SetSMXFullName(FOutPath + WerkName); }

void TSmFileManager::SetSMXFullName(const std::string& value)
{
    // "\" separates folders as in the copy functions, so the name and the copies agree.
    const std::string native = NativePath(value);
    const std::string dir = ExtractFilePath(native);
    std::string name = RemoveFileExt(ExtractFileName(native));
    // The folder is kept, the extension dropped and the name cut to 6 characters and upper-cased:
    // "d/mysession.smx" becomes "d/MYSESS".
    if (name.size() > 6) name.resize(6);
    FSMXFullName = dir + UpperCase(name);
}

std::string TSmFileManager::SMXName() const { return ExtractFileName(FSMXFullName); }
std::string TSmFileManager::SMXWerkFullName() const { return Upper(FOutPath + WerkName); }
std::string TSmFileManager::SMXWerkName() const { return ExtractFileName(SMXWerkFullName()); }
std::string TSmFileManager::InputVarName() const { return Upper(FExecPath + "smx_var.dbf"); }
std::string TSmFileManager::TempRunFileName() const { return Upper(FRunioPath + "SMX$$$.tmp"); }
std::string TSmFileManager::TimerFullName() const { return Upper(FRunioPath + SMXWerkName() + "ti.tim"); }
std::string TSmFileManager::TimerName() const { return ExtractFileName(TimerFullName()); }
std::string TSmFileManager::SiteFullName() const { return Upper(FRunioPath + SMXWerkName() + "si.sit"); }
std::string TSmFileManager::SiteName() const { return ExtractFileName(SiteFullName()); }
std::string TSmFileManager::ReRunFullName() const { return Upper(FRunioPath + SMXWerkName() + "rr.rer"); }
std::string TSmFileManager::ReRunName() const { return ExtractFileName(ReRunFullName()); }
std::string TSmFileManager::RunFullName() const { return Upper(FRunioPath + "runopt.dat"); }
std::string TSmFileManager::RunName() const { return ExtractFileName(RunFullName()); }
std::string TSmFileManager::LogFullName() const { return Upper(FRunioPath + SMXWerkName() + ".log"); }
std::string TSmFileManager::LogName() const { return ExtractFileName(LogFullName()); }
std::string TSmFileManager::BatFullName() const { return Upper(FRunioPath + RunScriptFileName); }
std::string TSmFileManager::BatName() const { return ExtractFileName(BatFullName()); }
std::string TSmFileManager::ModelFullName() const { return Upper(FExecPath + ModelFileName); }
std::string TSmFileManager::ModelName() const { return ExtractFileName(ModelFullName()); }
std::string TSmFileManager::OutFullName() const { return Upper(FOutPath + SMXWerkName() + ".out"); }
std::string TSmFileManager::OutName() const { return ExtractFileName(OutFullName()); }
std::string TSmFileManager::OutPotFullName() const { return Upper(FOutPath + SMXWerkName() + ".pps"); }
std::string TSmFileManager::OutPotName() const { return ExtractFileName(OutPotFullName()); }
std::string TSmFileManager::OutWaterFullName() const { return Upper(FOutPath + SMXWerkName() + ".wps"); }
std::string TSmFileManager::OutWaterName() const { return ExtractFileName(OutWaterFullName()); }
std::string TSmFileManager::OutSumFullName() const { return Upper(FOutPath + SMXWerkName() + ".sum"); }
std::string TSmFileManager::OutSumName() const { return ExtractFileName(OutSumFullName()); }

std::string TSmFileManager::InvalidSessionNameMessage(const std::string& given)
{
    return "'" + Printable(given) + "' is not a valid session name: use only letters, digits, '_' and '-'.";
}

bool TSmFileManager::ValidSessionName(std::string& sessionName) const
{
    // Folders and extension are stripped before the check, so "dir/run_1.smx" is checked as
    // "RUN_1". The error message shows "run_1.smx".
    const std::string given = ExtractFileName(sessionName);
    sessionName = UpperCase(RemoveFileExt(given));
    // The name becomes part of file names and of the model's input files: nothing that could
    // end a line, name a folder or hide the file is let through.
    if (sessionName.empty() || !std::all_of(sessionName.begin(), sessionName.end(), SessionNameChar)) {
        ShowError(InvalidSessionNameMessage(given));
        return false;
    }
    // A session named like the working set would make a save copy the working files onto
    // themselves.
    if (sessionName == SMXWerkName()) {
        ShowError(SMXWerkName() + " is not allowed as name for a session.");
        return false;
    }
    if (sessionName.size() <= 6) return true;
    // "SESSION12" asks about "SESSIO". Cancel returns false with the name left whole; OK cuts it.
    if (!ConfirmOkCancel("Only first 6 character are relevant.\nSave session as " + sessionName.substr(0, 6) + "?"))
        return false;
    sessionName.resize(6);
    return true;
}

void TSmFileManager::CopySessionFile(const std::string& src, const std::string& dest) const
{
    // A missing source is skipped and the destination is left untouched.
    if (!FileExists(src)) return;
    const int code = CopyFileLZ(src, dest, false);
    if (code != 0) {
        std::error_code ec;
        // Errors of absolute() are ignored; these paths serve only the message.
        const std::string fullSrc = plat::PathText(fs::absolute(ResolveCase(src), ec).lexically_normal());
        const std::string fullDest = plat::PathText(fs::absolute(ResolveCase(dest), ec).lexically_normal());
        throw ESmError(CopyFailedMessage(code, fullSrc, fullDest));
    }
}

void TSmFileManager::CopyInputFiles(const std::string& srcName, const std::string& destName) const
{
    const std::string s = RemoveFileExt(ExtractFileName(NativePath(srcName)));
    const std::string d = RemoveFileExt(ExtractFileName(NativePath(destName)));
    const std::string src = FRunioPath + s;
    const std::string dest = FRunioPath + d;
    const bool srcIsWerk = SameText(s, WerkName);
    const bool destIsWerk = SameText(d, WerkName);
    // Runopt.dat stands in for the working set's .smx. Between two named sessions, .smx is copied
    // to .smx. A named source onto SMX goes to runopt.dat. Otherwise runopt.dat is copied to dest
    // + ".smx".
    if (!srcIsWerk && !destIsWerk)
        CopySessionFile(src + ".smx", dest + ".smx");
    else if (!srcIsWerk && destIsWerk)
        CopySessionFile(src + ".smx", RunFullName());
    else
        CopySessionFile(RunFullName(), dest + ".smx");
    // The other input files keep their suffix after the base name, so FIELD1rr.rer is copied to
    // SMXrr.rer.
    for (const char* ext : {"rr.rer", "si.sit", "ti.tim"}) CopySessionFile(src + ext, dest + ext);
}

namespace {
const char* const OutputExts[] = {".out", ".pps", ".wps", ".sum"};

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Puts right an output set that a killed run, merge or save left half replaced (the caller
// holds the run folder's lock). Raises ESmError when it could only be removed.
void CompleteOutputSet(const std::string& base)
{
    const TFileSetRecovery r = CompleteFileSet(OutputSetJournal(base + ".out"));
    // No journal, or a set that could be completed, passes quietly.
    if (r.Found && !r.Completed)
        throw ESmError("The output " + base + " was incomplete (a run, merge or save was stopped while it replaced " +
                       JoinNames(r.Files) + ") and could not be completed; its files were removed.");
}
}  // namespace

void TSmFileManager::CopyOutputFiles(const std::string& srcName, const std::string& destName) const
{
    const std::string src = FOutPath + RemoveFileExt(ExtractFileName(NativePath(srcName)));
    const std::string dest = FOutPath + RemoveFileExt(ExtractFileName(NativePath(destName)));
    // The same set is left alone rather than copied onto itself.
    if (SameText(src, dest)) return;
    CompleteOutputSet(src);
    // A save without an output folder kept its journal in the run folder.
    CompleteOutputSet(FRunioPath + RemoveFileExt(ExtractFileName(NativePath(srcName))));
    // The copies replace the destination's files as one set.
    TFileSetCommit set(OutputSetJournal(dest + ".out"));
    bool any = false;
    for (const char* ext : OutputExts) {
        if (!FileExists(src + ext)) continue;
        fs::path temp;
        // Each file is first copied to a temporary name beside its target; a failed copy throws
        // before Commit is reached.
        const int code = CopyFileToTemp(src + ext, dest + ext, temp);
        if (code != 0) {
            std::error_code ec;
            const std::string fullSrc = plat::PathText(fs::absolute(ResolveCase(src + ext), ec).lexically_normal());
            const std::string fullDest = plat::PathText(fs::absolute(ResolveCase(dest + ext), ec).lexically_normal());
            throw ESmError(CopyFailedMessage(code, fullSrc, fullDest));
        }
        set.Put(temp, plat::PathOf(dest + ext));
        any = true;
    }
    // When no output file exists at the source, nothing is committed, and the destination's files
    // remain, including any from an earlier run.
    if (any) set.Commit();
}

void TSmFileManager::RemoveSessionFiles(const std::string& sessionName) const
{
    const std::string n = ExtractFileName(NativePath(sessionName));
    const std::string base = RemoveFileExt(n);
    // The session's log is looked for in the program folder; the other files are in the run and
    // output folders.
    RemoveFile(FExecPath + ChangeFileExt(n, ".log"), true);
    for (const char* ext : {"rr.rer", "si.sit", "ti.tim"}) RemoveFile(FRunioPath + base + ext, true);
    for (const char* ext : {".out", ".pps", ".wps", ".sum"}) RemoveFile(FOutPath + base + ext, true);
}

void TSmFileManager::SaveSessionFiles(const std::string& sessionName) const
{
    const std::string n = ExtractFileName(NativePath(sessionName));
    const std::string base = RemoveFileExt(n);
    const std::string werk = SMXWerkName();
    struct TPart {
        std::string src, dest;
        bool keepWithoutSource;  // the .smx file is overwritten, never removed
    };
    // The .smx file comes from runopt.dat; every other part comes from the working name with the
    // same suffix.
    std::vector<TPart> parts{{RunFullName(), FRunioPath + base + ".smx", true}};
    for (const char* ext : {"rr.rer", "si.sit", "ti.tim"})
        parts.push_back({FRunioPath + werk + ext, FRunioPath + base + ext, false});
    for (const char* ext : {".out", ".pps", ".wps", ".sum"})
        parts.push_back({FOutPath + werk + ext, FOutPath + base + ext, false});

    // Interrupted sets of the working output, of the earlier save and of a journal in the run
    // folder are put right before anything is read or replaced.
    CompleteOutputSet(FOutPath + werk);
    CompleteOutputSet(FOutPath + base);
    CompleteOutputSet(FRunioPath + base);
    // The saved set is replaced as one: its journal lies beside its output files, or beside
    // its input files when there is no output folder (yet).
    const std::string journalBase = (DirectoryExists(FOutPath.empty() ? "." : FOutPath) ? FOutPath : FRunioPath) + base;
    TFileSetCommit set(OutputSetJournal(journalBase + ".out"));
    for (const TPart& p : parts) {
        if (!FileExists(p.src)) continue;
        fs::path temp;
        const int code = CopyFileToTemp(p.src, p.dest, temp);
        if (code != 0) {
            std::error_code ec;
            const std::string fullSrc = plat::PathText(fs::absolute(ResolveCase(p.src), ec).lexically_normal());
            const std::string fullDest = plat::PathText(fs::absolute(ResolveCase(p.dest), ec).lexically_normal());
            throw ESmError("Session " + base + " was not saved; its files are as they were before.\n" +
                           CopyFailedMessage(code, fullSrc, fullDest));
        }
        set.Put(temp, plat::PathOf(p.dest));
    }
    for (const TPart& p : parts)
        if (!p.keepWithoutSource && !FileExists(p.src)) set.Remove(plat::PathOf(p.dest));
    // The session's log in the program folder is removed as part of the save.
    set.Remove(plat::PathOf(FExecPath + ChangeFileExt(n, ".log")));
    try {
        set.Commit();
    } catch (const std::system_error& e) {
        // Commit may fail after some files have been replaced, so the message says the save is
        // partial.
        throw ESmError("Session " + base + " was saved only in part: " + e.what());
    }
}

void TSmFileManager::RemoveInputFiles() const
{
    RemoveFile(SMXWerkFullName() + ".log", true);
    RemoveFile(RunFullName(), true);
    for (const char* ext : {"rr.rer", "si.sit", "ti.tim"}) RemoveFile(FRunioPath + SMXWerkName() + ext, true);
}

void TSmFileManager::RemoveOutputFiles() const
{
    const std::string base = FOutPath + SMXWerkName();
    // Any interrupted set is completed and its temporaries cleared first, so the removal starts
    // from a whole set.
    CompleteFileSet(OutputSetJournal(base + ".out"));
    RemoveLeftTemporaries(base + ".out");
    // As one set too: a kill part of the way must not leave summaries without their output.
    TFileSetCommit set(OutputSetJournal(base + ".out"));
    bool any = false;
    for (const char* ext : OutputExts) {
        set.Remove(plat::PathOf(base + ext));
        std::error_code ec;
        // symlink_status also counts a dangling link; the set is committed only when at least one
        // output file exists.
        any = any || fs::exists(fs::symlink_status(ResolveCase(base + ext), ec));
    }
    if (any) set.Commit();
}

void TSmFileManager::MakeTempRunFile() const
{
    WriteFileAtomic(TempRunFileName(),
                    "SEMORA Control Vivura\r\nCreated: " + FormatShortDateLongTime(Now()) + "\r\n");
}

bool TSmFileManager::RemoveTempRunFile() const
{
    // False when there was no file to remove.
    if (!FileExists(TempRunFileName())) return false;
    RemoveFile(TempRunFileName(), true);
    return true;
}

bool TSmFileManager::DetailedOutputAvailable() const { return FileExists(OutFullName()); }

bool TSmFileManager::SummaryOutputAvailable() const
{
    // The .sum file alone does not count as summary output; only the water or the potential file
    // does.
    return FileExists(OutWaterFullName()) || FileExists(OutPotFullName());
}
