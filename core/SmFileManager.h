#pragma once
// The model's directories and every file name the control centre uses; copies and deletes
// the file sets of sessions. The working session is always named "SMX".
#include <string>

// The run script is a batch file for cmd on Windows and a POSIX shell script elsewhere; the
// names of the script and of the model program follow.
#ifdef _WIN32
inline constexpr bool BatchRunScript = true;
#else
inline constexpr bool BatchRunScript = false;
#endif

class TSmFileManager {
public:
    static constexpr const char* SettingsSection = "Directory settings for SEMORA";
    // The model program and the run script as they are named in their folders (before the
    // upper-casing of the full names below).
    static constexpr const char* ModelFileName = BatchRunScript ? "semora.exe" : "semora";
    static constexpr const char* RunScriptFileName = BatchRunScript ? "run.bat" : "run.sh";

    // Makes execDir (the program's folder) current, reads DIRECT.INI there and resets.
    explicit TSmFileManager(const std::string& execDir);
    // The folder of the running program.
    static std::string ProgramDirectory();
    // The run folder that DIRECT.INI in execDir names, resolved against execDir; read quietly,
    // so that a command can lock the run folder before start-up reads anything there.
    static std::string RunFolderOf(const std::string& execDir);

    const std::string& OutPath() const { return FOutPath; }
    const std::string& CropPath() const { return FCropPath; }
    const std::string& WeatherPath() const { return FWeatherPath; }
    const std::string& ClimatePath() const { return FClimatePath; }
    const std::string& RepairedPath() const { return FRepairedPath; }
    const std::string& SoilPath() const { return FSoilPath; }
    const std::string& ExecPath() const { return FExecPath; }
    const std::string& RunioPath() const { return FRunioPath; }
    const std::string& SMXFullName() const { return FSMXFullName; }
    void SetSMXFullName(const std::string& value);

    std::string SMXName() const;
    std::string SMXWerkFullName() const;
    std::string SMXWerkName() const;
    std::string InputVarName() const;
    std::string TempRunFileName() const;
    std::string TimerFullName() const;
    std::string TimerName() const;
    std::string SiteFullName() const;
    std::string SiteName() const;
    std::string ReRunFullName() const;
    std::string ReRunName() const;
    std::string RunFullName() const;
    std::string RunName() const;
    std::string LogFullName() const;
    std::string LogName() const;
    std::string BatFullName() const;
    std::string BatName() const;
    std::string ModelFullName() const;
    std::string ModelName() const;
    std::string OutFullName() const;
    std::string OutName() const;
    std::string OutPotFullName() const;
    std::string OutPotName() const;
    std::string OutWaterFullName() const;
    std::string OutWaterName() const;
    std::string OutSumFullName() const;
    std::string OutSumName() const;

    void Reset();
    // Throws ESmError "File not found <name>" when DIRECT.INI is missing.
    void ReadDirectorySettings();
    // Refuses (with an error box) names that are empty or hold anything but letters, digits,
    // "_" and "-", and the working name; asks before cutting a longer name to 6 characters.
    bool ValidSessionName(std::string& sessionName) const;
    // The refusal of a name that is not a valid session name, as ValidSessionName shows it.
    static std::string InvalidSessionNameMessage(const std::string& given);

    // Copies one session's file set onto another. A source that is missing is skipped; a copy
    // of an existing source that fails raises ESmError with the copy failure message.
    void CopyInputFiles(const std::string& srcName, const std::string& destName) const;
    void CopyOutputFiles(const std::string& srcName, const std::string& destName) const;
    void RemoveSessionFiles(const std::string& sessionName) const;
    // Saves the working set under sessionName: every file is first copied to a temporary name
    // beside its target, and only when all copies are complete do they replace the earlier save
    // (whose files without a working counterpart are then removed). A failed copy leaves the
    // earlier save whole and raises ESmError saying so.
    void SaveSessionFiles(const std::string& sessionName) const;
    void RemoveInputFiles() const;
    void RemoveOutputFiles() const;
    void MakeTempRunFile() const;
    bool RemoveTempRunFile() const;
    bool DetailedOutputAvailable() const;
    bool SummaryOutputAvailable() const;

private:
    void CopySessionFile(const std::string& src, const std::string& dest) const;

    std::string FOutPath;
    std::string FCropPath;
    std::string FWeatherPath;
    std::string FClimatePath;
    std::string FRepairedPath;
    std::string FSoilPath;
    std::string FExecPath;
    std::string FRunioPath;
    std::string FSMXFullName;
};
