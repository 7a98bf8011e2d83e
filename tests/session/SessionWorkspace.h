#pragma once
// A fresh workspace for one test: a program folder with DIRECT.INI and the data folders
// beside it, and the program-wide objects emptied before and after the test.
#include <string>
#include <string_view>

#include "core/SmSession.h"
#include "reruns/DataCatalogue.h"
#include "reruns/VariableTable.h"
#include "tests/support/TempDir.h"

// Empties VariableTable, the catalogues and CurrentSession now and again at the end.
class TGlobalsGuard {
public:
    TGlobalsGuard() { Clear(); }
    ~TGlobalsGuard() { Clear(); }
    TGlobalsGuard(const TGlobalsGuard&) = delete;
    TGlobalsGuard& operator=(const TGlobalsGuard&) = delete;

private:
    static void Clear()
    {
        CurrentSession.reset();
        FreeDataCatalogues();
        FreeVariableTable();
    }
};

class TSessionWorkspace {
public:
    TSessionWorkspace()
    {
        // Written the Windows way on purpose: backslashes must keep working.
        dir.Write("program/DIRECT.INI",
                  "[Directory settings for SEMORA]\r\n"
                  "OUTDIR=..\\output\\\r\nCRPDIR=..\\cropd\\\r\nWTRDIR=..\\meteo\\nivawe\\\r\n"
                  "CLMDIR=..\\meteo\\climd\\\r\nSOLDIR=..\\soild\\\r\nRUNDIR=..\\runio\\\r\n");
        for (const char* d : {"output", "cropd", "meteo/nivawe", "meteo/climd", "soild", "runio"})
            std::filesystem::create_directories(dir.path() / d);
    }

    std::string Program() const { return dir.str() + "program/"; }
    std::string Write(const std::string& relName, std::string_view content) const
    {
        return dir.Write(relName, content);
    }
    // Loads a variable table from text (header line first).
    static void LoadTable(std::string_view text)
    {
        FreeVariableTable();
        VariableTable.LoadFromText(text);
    }

    TGlobalsGuard globals;
    TTempDir dir;
};
