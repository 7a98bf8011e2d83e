#include "model/Simulation.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "model/CropParameters.h"
#include "model/DataFile.h"
#include "model/ModelError.h"
#include "model/OutputWriter.h"
#include "model/RunInput.h"
#include "model/Season.h"
#include "model/Weather.h"
#include "textio/Paths.h"
#include "textio/StrUtils.h"

namespace {

struct TTimer {
    int IWEATH, ISYR, INYEAR, IRNDAT, ISYRR, INYRG, IBAL, ISDAY;
    std::string CLFILE, RAFILE, CRFILE, RAINAM;
    TCropCalendar Calendar;
    double PRDEL;
};

TTimer ReadTimer(const TDataFile& t)
{
    TTimer r{};
    r.IWEATH = t.Int("IWEATH", 0, 2);
    r.CLFILE = t.Text("CLFILE");
    r.ISYR = t.Int("ISYR", 1000, 3000);
    r.INYEAR = t.Int("INYEAR", 1, 200);
    r.IRNDAT = t.Int("IRNDAT", 0, 3);
    r.RAFILE = t.Text("RAFILE");
    r.INYRG = t.Int("INYRG", 0, 200);
    r.ISYRR = r.IRNDAT == 2 ? t.Int("ISYRR", 1000, 3000) : t.Int("ISYRR", -999, 3000);
    r.CRFILE = t.Text("CRFILE");
    auto& c = r.Calendar;
    c.ISTCHO = t.Int("ISTCHO", 0, 2);
    c.IDEM = t.Int("IDEM", 1, 366);
    c.IDSOW = t.Int("IDSOW", 1, 366);
    c.IDESOW = t.Int("IDESOW", 1, 366);
    c.IDLSOW = t.Int("IDLSOW", 1, 366);
    c.IENCHO = t.Int("IENCHO", 1, 3);
    c.IDAYEN = t.Int("IDAYEN", 1, 366);
    c.IDURMX = t.Int("IDURMX", 1, 730);
    r.IBAL = t.Int("IBAL", 0, 3);
    r.PRDEL = t.Real("PRDEL", 1, 366);
    r.RAINAM = t.TextOr("RAINAM", "");
    r.ISDAY = t.Int("ISDAY", 1, 366);
    if (r.CLFILE.empty()) t.Fail(t.Find("CLFILE"), "CLFILE", "is empty: no weather station chosen");
    if (r.CRFILE.empty()) t.Fail(t.Find("CRFILE"), "CRFILE", "is empty: no crop chosen");
    if (r.IRNDAT == 2 && (r.RAFILE.empty() || r.RAFILE == "<none>"))
        t.Fail(t.Find("RAFILE"), "RAFILE", "names no rainfall file, which rainfall option 2 needs");
    return r;
}

double ReadSite(const TDataFile& s, std::string& soilFile)
{
    soilFile = s.Text("SOFILE");
    if (soilFile.empty()) s.Fail(s.Find("SOFILE"), "SOFILE", "is empty: no soil chosen");
    s.Int("IZT", 0, 1);
    s.Int("IFUNRN", 0, 1);
    s.Int("IDRAIN", 0, 1);
    s.Real("SSMAX", 0, 100);
    s.Real("WAV", 0, 500);
    s.Real("ZTI", 0, 1000);
    s.Real("DD", 0, 1000);
    s.Real("NOTINF", 0, 1);
    s.Real("NBASE", 0, 1000);
    s.Real("NREC", 0, 1);
    s.Real("PBASE", 0, 1000);
    s.Real("PREC", 0, 1);
    s.Real("KBASE", 0, 1000);
    s.Real("KREC", 0, 1);
    s.Real("SSI", 0, 100);
    s.Real("SMLIM", 0, 1);
    return s.Real("RDMSOL", 10, 500);
}

void CheckSoil(const TDataFile& soil)
{
    if (soil.TextOr("SOLNAM", "").empty()) soil.Fail(nullptr, "SOLNAM", "is missing");
    const double sm0 = soil.Real("SM0", 0.2, 0.95);
    const double smfcf = soil.Real("SMFCF", 0.05, 0.9);
    const double smw = soil.Real("SMW", 0.0, 0.6);
    if (!(smw < smfcf && smfcf < sm0)) soil.Fail(soil.Find("SMFCF"), "SMFCF", "must lie between SMW and SM0");
    soil.Real("CRAIRC", 0.01, 0.3);
    soil.Real("K0", 0.1, 1000);
    soil.Real("SOPE", 0.0, 1000);
    soil.Real("KSUB", 0.0, 1000);
    soil.Table("SMTAB", 0.0, 0.95);
    soil.Table("CONTAB", -10.0, 5.0);
}

std::uint64_t Fnv1a(const std::string& s, std::uint64_t h = 1469598103934665603ull)
{
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string StartText(const TCropCalendar& c)
{
    std::string s;
    switch (c.ISTCHO) {
    case 0: s = "fixed emergence on day " + std::to_string(c.IDEM); break;
    case 1: s = "fixed sowing on day " + std::to_string(c.IDSOW); break;
    default: s = "variable sowing between day " + std::to_string(c.IDESOW) + " and " + std::to_string(c.IDLSOW); break;
    }
    switch (c.IENCHO) {
    case 1: return s + ", end on day " + std::to_string(c.IDAYEN);
    case 2: return s + ", end at maturity within " + std::to_string(c.IDURMX) + " days";
    default: return s + ", end at maturity or on day " + std::to_string(c.IDAYEN);
    }
}

// Years that a run simulates, counted as the control centre counts them.
int SeasonCount(const TTimer& t)
{
    const int y = t.IWEATH == 1 ? 1 : t.INYEAR;
    if (t.IRNDAT == 0 || t.IRNDAT == 1 || t.IRNDAT == 2) return std::max(y, t.INYRG);
    return y;
}

}  // namespace

TModelRunSummary RunModel(const std::string& programDir, std::ostream& log, const TModelRunOptions& options)
{
    const TDirectories dirs = ReadDirectories(programDir);
    if (!dirs.IniFound) log << "Note: " << dirs.Program << "DIRECT.INI not found; every folder is the program folder.\r\n";
    const TRunOptions opt = ReadRunOptions(dirs);
    if (opt.IPRODL != 1)
        throw EModelError("in run options file " + dirs.Runio + "runopt.dat: IPRODL = " + std::to_string(opt.IPRODL) +
                              " asks for water-limited production, which this version of the model does not simulate",
                          {"Choose potential production only (IPRODL = 1)."});
    const std::vector<TRunInput> runs = BuildRuns(dirs, opt);

    TWeatherCache weatherCache;
    std::map<std::string, TDataFile> dataFiles;
    auto dataFile = [&](const std::string& name, const char* kind) -> const TDataFile& {
        auto it = dataFiles.find(name);
        if (it == dataFiles.end()) it = dataFiles.emplace(name, TDataFile::Load(name, kind)).first;
        return it->second;
    };

    TModelRunSummary summary;
    std::string out = OutputFileHeader(opt.FixName);
    for (const TRunInput& run : runs) {
        if (run.RunName.empty()) throw EModelError("a run without a name (RUNNAM is empty)");
        const TTimer t = ReadTimer(run.Timer);
        std::string soilName;
        const double rdmsol = ReadSite(run.Site, soilName);
        TDataFile crop = dataFile(dirs.Crop + t.CRFILE, "crop");
        TDataFile soil = dataFile(dirs.Soil + soilName, "soil");
        for (const auto& [name, value] : run.CropSoilValues) {
            if (crop.Has(name)) crop.Set(name, value);
            else if (soil.Has(name)) soil.Set(name, value);
            else
                throw EModelError("in rerun file " + dirs.Runio + opt.RerunFile + ": variable " + name + " of run " + run.RunName +
                                  " is not a variable of the timer, site, crop or soil data");
        }
        const TCropParameters params = TCropParameters::Read(crop);
        CheckSoil(soil);
        ++summary.Runs;

        const int seasons = SeasonCount(t);
        for (int i = 0; i < seasons; ++i) {
            const int weatherYear = t.IWEATH == 1 ? t.ISYR + i : t.ISYR + i % t.INYEAR;
            TWeatherSettings ws;
            ws.Format = t.IWEATH;
            ws.WeatherDir = dirs.Weather;
            ws.ClimateDir = dirs.Climate;
            ws.StationFile = t.CLFILE;
            ws.RainOption = t.IRNDAT;
            ws.RainFile = t.RAFILE;
            ws.RainYearOffset = t.ISYRR + i - weatherYear;
            ws.Seed = Fnv1a(run.RunName, Fnv1a(t.CLFILE)) ^ static_cast<std::uint64_t>(i);
            TSeasonWeather weather(ws, weatherCache);
            log << "Run " << run.RunName << ", year " << weatherYear << ", potential production\r\n";
            const int interval = std::max(1, static_cast<int>(std::lround(t.PRDEL)));
            const TSeasonResult r = RunPotentialSeason(t.Calendar, params, rdmsol, weatherYear, interval, weather);
            ++summary.Seasons;
            if (!options.WriteOutput) continue;
            TRunHeader h;
            h.RunName = run.RunName;
            h.WeatherName = weather.StationDescription();
            h.WeatherFile = weather.WeatherFileName(weatherYear);
            h.RunYear = weatherYear;
            h.RainOption = t.IRNDAT;
            h.RainYear = t.IRNDAT == 2 ? t.ISYRR + i : weatherYear;
            if (t.IRNDAT == 2) {
                h.RainFile = TWeatherCache::Locate({dirs.Climate, dirs.Weather}, t.RAFILE);
                h.RainName = weatherCache.Get(h.RainFile, "rainfall")->Description;
            }
            h.CropName = params.Description;
            h.CropFile = crop.FileName();
            h.SoilName = soil.TextOr("SOLNAM", "");
            h.SoilFile = soil.FileName();
            h.StartText = StartText(t.Calendar);
            h.StartDay = t.ISDAY;
            AppendPotentialRun(out, h, r);
        }
    }
    if (options.WriteOutput) {
        summary.OutFile = dirs.Out + dx::UpperCase(opt.FixName) + ".OUT";
        if (!dx::DirectoryExists(dirs.Out)) throw EModelError("output directory not found: " + dirs.Out);
        dx::WriteFileAtomic(summary.OutFile, out);
        log << "Detailed output: " << summary.OutFile << "\r\n";
    }
    log << "Simulation finished: " << summary.Runs << " run(s), " << summary.Seasons << " season(s).\r\n";
    return summary;
}

int RunModelProgram(const std::string& programDir, std::ostream& log)
{
    log << "SEMORA crop growth model\r\n";
    try {
        RunModel(programDir, log);
        return 0;
    } catch (const EModelError& e) {
        log << "ERROR " << e.what() << "\r\n";
        for (const auto& d : e.Details()) log << "   " << d << "\r\n";
    } catch (const std::exception& e) {
        log << "ERROR " << e.what() << "\r\n";
    }
    log << "   The simulation stopped; no detailed output was written.\r\n";
    return 1;
}
