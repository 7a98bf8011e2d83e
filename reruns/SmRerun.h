#pragma once
// The reruns of a session: each rerun gives its own value to the same list of variables,
// the first of which is always RUNNAM, the run's name.
#include <string>
#include <string_view>
#include <vector>

#include "reruns/RerunVar.h"

class TDxTextFile;
class TSmSession;

struct TRerunEntry {
    std::string Label;  // read by nothing; "1" for the rerun a reset creates
    TRerunVarList Vars;
};

class TSmRerun {
public:
    // session is the owner, asked for its name and its files; nullptr for a rerun list of
    // its own, which then behaves as one of an unnamed session without files.
    explicit TSmRerun(const TSmSession* session = nullptr);

    int StartStopOptions() const { return FStartStopOptions; }
    void SetStartStopOptions(int value) { FStartStopOptions = value; }
    bool UseReRuns() const { return FUseReRuns; }
    void SetUseReRuns(bool use);
    const std::string& SelectedType() const { return FSelectedType; }
    void SetSelectedType(std::string_view value);

    std::vector<TRerunEntry> RerunList;

    void Reset();
    void AddRerun();
    void RemoveRerun(int ARerun);
    bool AddRerunVar(int RunNo, std::string_view VarString);
    void AddRerunVarList(const TRerunVarList& VarList);
    void RemoveRerunVar(int AVar);

    static void GetVarInfo(std::string_view VDesc, TRerunVar& aVar);
    void StringToStringList(const TRerunVarList& VarStrings, TRerunVarList& VarStringlist) const;
    static void CopyStringList(const TRerunVarList& slSrc, TRerunVarList& slDest);

    std::string GetFileNameType(std::string_view FileType) const;
    // Throws ESmError "'<file>' not found!" when the group's file does not exist.
    std::string GetDefaultVarValue(std::string_view VarName, std::string_view VarType, std::string_view FileType) const;
    // The same for a named file (the session's file groups aside).
    static std::string ReadDefaultValue(const std::string& fileName, std::string_view VarName,
                                        std::string_view VarType);
    static bool FindVar(TDxTextFile& aFile, std::string_view VarName, int& No);
    static std::string ReadVarValue(TDxTextFile& aFile, std::string_view VarType, std::string_view VarName);
    static std::string ReadSetVarValue(TDxTextFile& aFile, std::string_view VarName, int Start);

    std::string GetVarType(int aVar) const;
    TRerunVar* GetSelectedVar(int aRun, int aVar);
    int GetNrOfSimulationYears() const;

private:
    std::string SessionName() const;

    const TSmSession* m_session;
    int FStartStopOptions = 2;
    bool FUseReRuns = false;
    std::string FSelectedType;
};
