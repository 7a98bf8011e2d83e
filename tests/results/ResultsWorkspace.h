#pragma once
// A copy of the sample workspace with the real model, the sessions run through the batch
// commands, and the program-wide session the result windows read from. Also reads a written
// workbook back with a real reader (openpyxl).
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SessionCommands.h"
#include "core/SmSession.h"
#include "reruns/VariableTable.h"
#include "tests/support/TempDir.h"
#include "textio/Paths.h"

namespace fs = std::filesystem;

class TResultsWorkspace {
public:
    TResultsWorkspace()
    {
        fs::copy(SEMORA_DATA_DIR, dir.path(), fs::copy_options::recursive);
        for (const char* d : {"output", "meteo/dbmrep"})
            fs::create_directories(dir.path() / d);
        fs::copy_file(SEMORA_MODEL_PATH, dir.path() / "program/semora");
    }
    ~TResultsWorkspace() { CloseSession(); }

    std::string Program() const { return dir.str() + "program"; }
    fs::path Output() const { return dir.path() / "output"; }
    // The working output file as the model named it.
    std::string OutFile() const { return dx::ResolveCase(Output() / "SMX.OUT").string(); }

    // Runs a saved session ("" for the working one) as the control centre's Run does.
    bool RunSession(const std::string& name)
    {
        CloseSession();
        TSessionOptions options;
        options.ProgramDir = Program();
        if (!name.empty()) options.Session = dir.str() + "runio/" + name + ".smx";
        return RunRun(options) == 0;
    }
    // Writes a saved session's input files as the working set, to be changed before RunModel.
    bool WriteSession(const std::string& name)
    {
        CloseSession();
        TSessionOptions options;
        options.ProgramDir = Program();
        options.Session = dir.str() + "runio/" + name + ".smx";
        return RunWrite(options) == 0;
    }
    // Sets NAME = value in a written input file of runio/ (a line "NAME = ..." is replaced).
    void SetInput(const std::string& file, const std::string& name, const std::string& value) const
    {
        const fs::path p = dx::ResolveCase(dir.path() / "runio" / file);
        std::ifstream in(p, std::ios::binary);
        std::string text, line;
        bool done = false;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first == name) {
                line = name + " = " + value + "\r";
                done = true;
            }
            text += line + "\n";
        }
        if (!done) text += name + " = " + value + "\r\n";
        std::ofstream(p, std::ios::binary) << text;
    }
    void WriteInput(const std::string& file, const std::string& text) const
    {
        std::ofstream(dx::ResolveCase(dir.path() / "runio" / file), std::ios::binary) << text;
    }
    // Runs the model on the working input files as they are.
    bool RunModel() const
    {
        for (const auto& e : fs::directory_iterator(Output()))
            fs::remove(e.path());
        const std::string cmd = "cd '" + Program() + "' && LC_ALL=C ./semora > ../output/model.log 2>&1";
        return std::system(cmd.c_str()) == 0 && fs::exists(dx::ResolveCase(Output() / "SMX.OUT"));
    }
    // The program-wide session the result windows read, on this workspace.
    void OpenSession()
    {
        CloseSession();
        LoadVariableTable(Program() + "/SMX_VAR.csv");
        CurrentSession = std::make_unique<TSmSession>(Program() + "/");
    }
    static void CloseSession()
    {
        CurrentSession.reset();
        FreeVariableTable();
    }

    TTempDir dir;
};

// The lines of a text file without their line ends.
inline std::vector<std::string> FileLines(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string s; std::getline(in, s);) {
        if (!s.empty() && s.back() == '\r') s.pop_back();
        lines.push_back(s);
    }
    return lines;
}

inline QStringList Words(const std::string& line)
{
    return QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
}

// Every cell of a workbook as sheet -> "A1" -> text, through openpyxl. A cell that is not
// text is reported with the prefix "!type:" so that tests see it.
using TWorkbookCells = std::map<QString, std::map<QString, QString>>;
inline TWorkbookCells ReadWorkbook(const std::string& file, QStringList* order = nullptr)
{
    const char* script =
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "for ws in wb.worksheets:\n"
        "    print('#' + ws.title)\n"
        "    for row in ws.iter_rows():\n"
        "        for c in row:\n"
        "            if c.value is None: continue\n"
        "            v = c.value if c.data_type == 's' else '!' + c.data_type + ':' + str(c.value)\n"
        "            print(c.coordinate + '\\t' + v.replace('\\n', ' '))\n";
    QProcess p;
    // Debian's interpreter, where python3-openpyxl is installed.
    p.start("/usr/bin/python3", {"-c", script, QString::fromStdString(file)});
    p.waitForFinished(60000);
    TWorkbookCells cells;
    QString sheet;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('#')) {
            sheet = line.mid(1);
            cells[sheet];
            if (order) *order << sheet;
        } else {
            cells[sheet][line.section('\t', 0, 0)] = line.section('\t', 1);
        }
    }
    return cells;
}
