/*
 * Turns the run folder's input files into runs. ReadDirectories finds the folders from DIRECT.INI
 * beside the program, and ReadRunOptions reads runopt.dat from the run folder. ForEachRun loads
 * the timer and site files named there and passes each run to a callback: one run without reruns,
 * or one for each rerun that ParseRerunText finds in the rerun file. BuildRuns collects those runs
 * in a vector. Bad input is reported by throwing EModelError or through the data file's Fail.
 */
#include "model/RunInput.h"

#include <filesystem>
#include <sstream>

#include "model/ModelError.h"
#include "textio/IniFile.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/StrUtils.h"

namespace fs = std::filesystem;

namespace {

// An empty value gives the program directory itself, and an absolute value stands as it is. A
// relative value is taken below the program directory, and normalising then resolves '..', so a
// value starting with '..' leads out of the program directory.
std::string JoinDir(const std::string& program, const std::string& value)
{
    const std::string v = dx::NativePath(value);
    fs::path p = v.empty()
                     ? plat::PathOf(program)
                     : (plat::PathOf(v).is_absolute() ? plat::PathOf(v) : plat::PathOf(program) / plat::PathOf(v));
    std::string s = plat::PathText(p.lexically_normal());
    return dx::WithTrailingSeparator(s);
}

// Names such as CRPNAM hold descriptions, not run values; RUNNAM is the one such name that counts,
// whatever its case.
bool IsDescriptionName(const std::string& name)
{
    const std::string up = dx::UpperCase(name);
    return up != "RUNNAM" && up.find("NAM") != std::string::npos;
}

}  // namespace

TDirectories ReadDirectories(const std::string& programDir)
{
    TDirectories d;
    d.Program = dx::WithTrailingSeparator(plat::PathText(plat::PathOf(programDir).lexically_normal()));
    const std::string ini = d.Program + "DIRECT.INI";
    TDxIniFile file;
    if (dx::FileExists(ini)) {
        file = TDxIniFile::Load(ini);
    } else {
        // Without DIRECT.INI each key reads as empty, so every directory becomes the program
        // directory; the defaults below apply only to keys that a read file lacks.
        d.IniFound = false;
    }
    const char* section = "Directory settings for SEMORA";
    auto dir = [&](const char* key, const char* def) {
        return JoinDir(d.Program, d.IniFound ? file.ReadString(section, key, def) : std::string());
    };
    d.Out = dir("OUTDIR", "..\\output\\");
    d.Crop = dir("CRPDIR", "..\\cropd\\");
    d.Weather = dir("WTRDIR", "..\\meteo\\nivawe\\");
    d.Climate = dir("CLMDIR", "..\\meteo\\climd\\");
    d.Soil = dir("SOLDIR", "..\\soild\\");
    d.Runio = dir("RUNDIR", "..\\runio\\");
    return d;
}

std::vector<TRerunValues> ParseRerunText(const std::string& text, const std::string& fileName)
{
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string l;
        while (std::getline(in, l)) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
    }
    std::size_t i = 0;
    // Everything before the first line whose text before '=' is exactly RUNNAM is skipped, with no
    // trimming and with case kept.
    for (; i < lines.size(); ++i) {
        const auto eq = lines[i].find('=');
        if (eq != std::string::npos && lines[i].substr(0, eq) == "RUNNAM") break;
    }
    std::vector<TRerunValues> runs;
    bool open = false;
    for (; i < lines.size(); ++i) {
        std::string t = lines[i];
        if (TrimBlanks(t).empty()) continue;
        const auto eq = t.find('=');
        // A description line is dropped whole, together with any other values on it.
        if (eq != std::string::npos && IsDescriptionName(TrimBlanks(std::string_view(t).substr(0, eq)))) continue;
        while (!TrimBlanks(t).empty() && TrimBlanks(t).back() == ',' && i + 1 < lines.size()) t = TrimBlanks(t) + TrimBlanks(lines[++i]);
        std::istringstream words(t);
        std::string w;
        bool lastContinues = false;
        bool any = false;
        while (words >> w) {
            any = true;
            lastContinues = !w.empty() && w.back() == ';';
            if (lastContinues) w.pop_back();
            const auto e = w.find('=');
            if (e == std::string::npos || e == 0)
                throw EModelError("in rerun file " + fileName + ": '" + w + "' is not NAME=value");
            // A rerun opens at the first value after the previous rerun closed, and it closes at
            // the end of a line whose last word does not end in ';'. For example, 'RUNNAM=a; X=1;'
            // followed by 'Y=2' is one rerun of three values, and the next line starts another.
            if (!open) {
                runs.emplace_back();
                open = true;
            }
            runs.back().emplace_back(w.substr(0, e), UnquoteValue(std::string_view(w).substr(e + 1)));
        }
        if (any && !lastContinues) open = false;
    }
    // Each rerun must begin with RUNNAM, in any case, because ForEachRun takes that value as the
    // run's name.
    for (std::size_t r = 0; r < runs.size(); ++r)
        if (runs[r].empty() || !dx::SameText(runs[r].front().first, "RUNNAM"))
            throw EModelError("in rerun file " + fileName + ": rerun " + std::to_string(r + 1) + " does not start with RUNNAM");
    return runs;
}

std::vector<TRerunValues> ReadRerunFile(const std::string& fileName)
{
    return ParseRerunText(ReadInputFile(fileName, "rerun", "Write the session's input files again."), fileName);
}

namespace {
// A name within one folder that is seen there: no folder part, not "." or "..", not hidden,
// nothing that would end a line.
bool PlainFileName(const std::string& name)
{
    if (name.empty() || name[0] == '.' || name.find_first_of("/\\") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c < 32 || c == 127) return false;
    return true;
}
}  // namespace

TRunOptions ReadRunOptions(const TDirectories& dirs)
{
    const TDataFile f = TDataFile::Load(dirs.Runio + "runopt.dat", "run options");
    TRunOptions o;
    o.IOPT2 = f.Int("IOPT2", 2, 4);
    if (o.IOPT2 == 3) f.Fail(f.Find("IOPT2"), "IOPT2", "= 3 is not a start/stop option (2 without reruns, 4 with reruns)");
    o.IPRODL = f.Int("IPRODL", 1, 3);
    o.IOXWL = f.Int("IOXWL", 0, 1);
    o.TimerFile = f.Text("TIMFIL");
    o.SiteFile = f.Text("SITFIL");
    // Without reruns the rerun file is not read.
    o.RerunFile = o.IOPT2 == 4 ? f.Text("SMRRER") : f.TextOr("SMRRER", "");
    o.OutFile = f.TextOr("SMROUT", "");
    o.FixName = f.Text("FIXNAM");
    o.SERIES = f.Int("SERIES", 0, 1);
    o.REPORT = f.Int("REPORT", 0, 1);
    o.RQUIRD = f.Int("RQUIRD", 0, 1);
    // These names are joined to the run directory, so each must be a plain name there. The rerun
    // name is checked only when reruns are read, since it may be empty otherwise.
    if (!PlainFileName(o.FixName)) f.Fail(f.Find("FIXNAM"), "FIXNAM", "is not a file name: '" + o.FixName + "'");
    if (o.IOPT2 == 4 && !PlainFileName(o.RerunFile))
        f.Fail(f.Find("SMRRER"), "SMRRER", "is not a file name of the run directory: '" + o.RerunFile + "'");
    for (const auto* n : {&o.TimerFile, &o.SiteFile})
        if (!PlainFileName(*n))
            throw EModelError("in run options file " + f.FileName() + ": '" + *n + "' is not a file name of the run directory");
    return o;
}

std::vector<TRunInput> BuildRuns(const TDirectories& dirs, const TRunOptions& opt)
{
    std::vector<TRunInput> runs;
    // ForEachRun hands over each run by reference, so the run is moved into the vector.
    ForEachRun(dirs, opt, [&](TRunInput& run) { runs.push_back(std::move(run)); });
    return runs;
}

void ForEachRun(const TDirectories& dirs, const TRunOptions& opt, const std::function<void(TRunInput&)>& take)
{
    const TDataFile timer = TDataFile::Load(dirs.Runio + opt.TimerFile, "timer");
    const TDataFile site = TDataFile::Load(dirs.Runio + opt.SiteFile, "site");
    if (opt.IOPT2 != 4) {
        // Without reruns there is one run, named by the timer's RUNNAM.
        TRunInput in{timer.Text("RUNNAM"), timer, site, {}};
        take(in);
        return;
    }
    const std::string rerunName = dirs.Runio + opt.RerunFile;
    const auto reruns = ReadRerunFile(rerunName);
    if (reruns.empty()) throw EModelError("in rerun file " + rerunName + ": no rerun found (IOPT2 = 4)");
    for (const auto& rr : reruns) {
        TRunInput in{rr.front().second, timer, site, {}};
        // Entry 0 is RUNNAM. Each further value replaces the timer entry of that name, or else the
        // site entry; a name that neither file has is passed on as a crop or soil value, in file
        // order.
        for (std::size_t k = 1; k < rr.size(); ++k) {
            const auto& [name, value] = rr[k];
            if (in.Timer.Has(name)) in.Timer.Set(name, value);
            else if (in.Site.Has(name)) in.Site.Set(name, value);
            else in.CropSoilValues.emplace_back(name, value);
        }
        take(in);
    }
}
