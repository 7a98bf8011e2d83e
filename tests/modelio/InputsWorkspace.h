#pragma once
// A fresh workspace for the input file and session command tests: a program folder with
// DIRECT.INI and the data folders beside it, a variable table with the session's ranges,
// a fixed clock, scripted dialogs, and the program-wide objects emptied before and after.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/SmSession.h"
#include "reruns/DataCatalogue.h"
#include "reruns/VariableTable.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "textio/Clock.h"
#include "textio/Paths.h"

// Ranges wide enough for every value the tests write, and the variables the reruns use.
inline constexpr const char* TestVariableTable =
    "name,min,max,type,file,meaning\n"
    "RUNNAM,0,0,C,,Run name\n"
    "PRDEL,1,365,R,TD,Output interval\n"
    "ISDAY,1,365,I,TD,Start day of the water balance\n"
    "IDEM,1,365,I,TD,Emergence day\n"
    "IDSOW,1,365,I,TD,Sowing day\n"
    "IDESOW,1,365,I,TD,Earliest sowing day\n"
    "IDLSOW,1,365,I,TD,Ultimate sowing day\n"
    "IDAYEN,1,365,I,TD,End day\n"
    "IDURMX,1,365,I,TD,Maximum duration\n"
    "INYRG,1,100,I,TD,Runs with randomized rain\n"
    "INYEAR,1,100,I,TD,Consecutive years\n"
    "CRFILE,0,0,C,TD,Crop file\n"
    "CLFILE,0,0,C,TD,Station file\n"
    "SOFILE,0,0,C,SD,Soil file\n"
    "SSI,0,100,R,SD,Initial surface storage\n"
    "SSMAX,0,100,R,SD,Maximum surface storage\n"
    "SMLIM,0,1,R,SD,Maximum moisture\n"
    "WAV,0,500,R,SD,Initial available soil water\n"
    "ZTI,0,1000,R,SD,Initial groundwater table\n"
    "DD,0,500,R,SD,Drainage depth\n"
    "RDMSOL,0,500,R,SD,Maximum rooting depth\n"
    "NOTINF,0,1,R,SD,Non-infiltrating fraction\n"
    "NBASE,0,200,R,SD,Nitrogen supply\n"
    "NREC,0,1,R,SD,Nitrogen recovery\n"
    "PBASE,0,200,R,SD,Phosphorus supply\n"
    "PREC,0,1,R,SD,Phosphorus recovery\n"
    "KBASE,0,200,R,SD,Potassium supply\n"
    "KREC,0,1,R,SD,Potassium recovery\n"
    "AMAXTB,0,100,SD,CF,Maximum assimilation table\n"
    "TSUM1,0,3000,R,CF,Temperature sum\n";

class TFixedClock : public IDxClock {
public:
    explicit TFixedClock(std::chrono::system_clock::time_point t) : m_t(t) { InstallClock(this); }
    ~TFixedClock() override { InstallClock(nullptr); }
    std::chrono::system_clock::time_point Now() const override { return m_t; }

private:
    std::chrono::system_clock::time_point m_t;
};

// 14 March 2021, 15:26:53 local time.
inline std::chrono::system_clock::time_point TestTime(int hour = 15, int min = 26, int sec = 53)
{
    std::tm tm{};
    tm.tm_year = 121;
    tm.tm_mon = 2;
    tm.tm_mday = 14;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

class TInputsWorkspace {
public:
    TInputsWorkspace() : clock(TestTime())
    {
        Clear();
        // Written the Windows way on purpose: backslashes must keep working.
        dir.Write("program/DIRECT.INI",
                  "[Directory settings for SEMORA]\r\n"
                  "OUTDIR=..\\output\\\r\nCRPDIR=..\\cropd\\\r\nWTRDIR=..\\meteo\\nivawe\\\r\n"
                  "CLMDIR=..\\meteo\\climd\\\r\nSOLDIR=..\\soild\\\r\nRUNDIR=..\\runio\\\r\n");
        dir.Write("program/SMX_VAR.csv", TestVariableTable);
        for (const char* d : {"output", "cropd", "meteo/nivawe", "meteo/climd", "soild", "runio"})
            std::filesystem::create_directories(dir.path() / d);
    }
    ~TInputsWorkspace() { Clear(); }
    TInputsWorkspace(const TInputsWorkspace&) = delete;
    TInputsWorkspace& operator=(const TInputsWorkspace&) = delete;

    std::string Program() const { return dir.str() + "program/"; }
    std::string Runio(const std::string& name = "") const { return dir.str() + "runio/" + name; }
    std::string Output(const std::string& name = "") const { return dir.str() + "output/" + name; }
    std::string Write(const std::string& relName, std::string_view content) const { return dir.Write(relName, content); }
    // Files are found whatever the case of their name, as the program finds them.
    std::string Read(const std::string& relName) const { return ReadWholeFile(dx::ResolveCase(dir.path() / relName)); }
    bool Exists(const std::string& relName) const { return dx::FileExists(dir.path() / relName); }

    // The variable table and a fresh session made current.
    TSmSession& NewSession()
    {
        FreeVariableTable();
        VariableTable.LoadFromText(TestVariableTable);
        CurrentSession = std::make_unique<TSmSession>(Program());
        return *CurrentSession;
    }

    TFakeDialogs dialogs;
    TTempDir dir;
    TFixedClock clock;

private:
    static void Clear()
    {
        CurrentSession.reset();
        FreeDataCatalogues();
        FreeVariableTable();
    }
};

// The lines of a text with CR LF line ends (a missing CR LF at the end makes a last line).
std::vector<std::string> CrLfLines(const std::string& text);
// The body of an input file: everything after its three header lines.
std::string BodyOf(const std::string& text);
