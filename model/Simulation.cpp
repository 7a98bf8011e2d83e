#include "model/Simulation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "core/SmRunLock.h"
#include "model/CropParameters.h"
#include "model/DataFile.h"
#include "model/FixedFormat.h"
#include "model/ModelError.h"
#include "model/OutputWriter.h"
#include "model/Quefts.h"
#include "model/RunInput.h"
#include "model/Season.h"
#include "model/SoilWater.h"
#include "model/SummaryWriter.h"
#include "model/Weather.h"
#include "reruns/CropRegion.h"
#include "textio/FileSet.h"
#include "textio/FileUtils.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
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
        case 0:
            s = "fixed emergence on day " + std::to_string(c.IDEM);
            break;
        case 1:
            s = "fixed sowing on day " + std::to_string(c.IDSOW);
            break;
        default:
            s = "variable sowing between day " + std::to_string(c.IDESOW) + " and " + std::to_string(c.IDLSOW);
            break;
    }
    switch (c.IENCHO) {
        case 1:
            return s + ", end on day " + std::to_string(c.IDAYEN);
        case 2:
            return s + ", end at maturity within " + std::to_string(c.IDURMX) + " days";
        default:
            return s + ", end at maturity or on day " + std::to_string(c.IDAYEN);
    }
}

// Years that a run simulates, counted as the control centre counts them.
int SeasonCount(const TTimer& t)
{
    const int y = t.IWEATH == 1 ? 1 : t.INYEAR;
    if (t.IRNDAT == 0 || t.IRNDAT == 1 || t.IRNDAT == 2) return std::max(y, t.INYRG);
    return y;
}

struct TPreparedRun {
    std::string RunName;
    TTimer Timer;
    // Runs with the same crop file and the same crop values share one set of parameters.
    std::shared_ptr<const TCropParameters> Params;
    TWaterSetup Water;
    TQueftsCrop Quefts;
    TNutrientSupply Nutrients;
    double RDMSOL = 0;
    std::string CropFile, SoilFile, SoilName;
    int Seasons = 0;
};

struct TSeasonTask {
    std::size_t Run = 0;
    int Index = 0;
    int Year = 0;
    TRunHeader Header;
    TSeasonResult Potential, Water;
    std::string Out;  // the season's part of the detailed output
    std::string Note;  // for the log: the crop used far outside its region (first season of a run)
    std::exception_ptr Error;
};

std::string GroundwaterText(const TSiteWater& s, double rdmsol)
{
    if (s.IZT != 1)
        return "no groundwater: free drainage below the maximum rooting depth (RDMSOL " + FormatFixed(rdmsol, 0) +
               " cm)";
    return "groundwater: initial depth " + FormatFixed(s.ZTI, 0) + " cm" +
           (s.IDRAIN == 1 ? ", drains at " + FormatFixed(s.DD, 0) + " cm" : ", no drains");
}

TPreparedRun PrepareRun(const TRunInput& run, const TDirectories& dirs, const TRunOptions& opt,
                        std::map<std::string, TDataFile>& dataFiles,
                        std::map<std::string, std::shared_ptr<const TCropParameters>>& cropParams)
{
    auto dataFile = [&](const std::string& name, const char* kind) -> const TDataFile& {
        auto it = dataFiles.find(name);
        if (it == dataFiles.end()) it = dataFiles.emplace(name, TDataFile::Load(name, kind)).first;
        return it->second;
    };
    if (run.RunName.empty()) throw EModelError("a run without a name (RUNNAM is empty)");
    TPreparedRun p;
    p.RunName = run.RunName;
    p.Timer = ReadTimer(run.Timer);
    std::string soilName;
    p.RDMSOL = ReadSite(run.Site, soilName);
    TDataFile crop = dataFile(dirs.Crop + p.Timer.CRFILE, "crop");
    TDataFile soil = dataFile(dirs.Soil + soilName, "soil");
    std::string cropKey = crop.FileName();
    for (const auto& [name, value] : run.CropSoilValues) {
        if (crop.Has(name)) {
            crop.Set(name, value);
            cropKey += '\n' + name + '=' + value;
        }
        else if (soil.Has(name))
            soil.Set(name, value);
        else
            throw EModelError("in rerun file " + dirs.Runio + opt.RerunFile + ": variable " + name + " of run " +
                              run.RunName + " is not a variable of the timer, site, crop or soil data");
    }
    auto& params = cropParams[cropKey];
    if (!params) params = std::make_shared<const TCropParameters>(TCropParameters::Read(crop));
    p.Params = params;
    CheckSoil(soil);
    p.CropFile = crop.FileName();
    p.SoilFile = soil.FileName();
    p.SoilName = soil.TextOr("SOLNAM", "");
    p.Seasons = SeasonCount(p.Timer);
    const TDataFile& s = run.Site;
    TSiteWater& w = p.Water.Site;
    w.IZT = s.Int("IZT", 0, 1);
    w.IFUNRN = s.Int("IFUNRN", 0, 1);
    w.IDRAIN = s.Int("IDRAIN", 0, 1);
    w.IOXWL = opt.IOXWL;
    w.SSMAX = s.Real("SSMAX", 0, 100);
    w.SSI = s.Real("SSI", 0, 100);
    w.WAV = s.Real("WAV", 0, 500);
    w.SMLIM = s.Real("SMLIM", 0, 1);
    w.NOTINF = s.Real("NOTINF", 0, 1);
    w.ZTI = s.Real("ZTI", 0, 1000);
    w.DD = s.Real("DD", 0, 1000);
    p.Water.ISDAY = p.Timer.ISDAY;
    if (opt.IPRODL >= 2) p.Water.Soil = TSoilParameters::Read(soil);
    if (opt.IPRODL == 3) {
        p.Quefts = TQueftsCrop::Read(crop);
        const char* names[3][2] = {{"NBASE", "NREC"}, {"PBASE", "PREC"}, {"KBASE", "KREC"}};
        for (int i = 0; i < 3; ++i) {
            p.Nutrients.Base[i] = s.Real(names[i][0], 0, 1000);
            p.Nutrients.Rec[i] = s.Real(names[i][1], 0, 1);
        }
    }
    return p;
}

void RunSeasonTask(TSeasonTask& task, const TPreparedRun& run, const TDirectories& dirs, const TRunOptions& opt,
                   const TModelRunOptions& options, TWeatherCache& weatherCache)
{
    const TTimer& t = run.Timer;
    const int i = task.Index;
    const int weatherYear = t.IWEATH == 1 ? t.ISYR + i : t.ISYR + i % t.INYEAR;
    task.Year = weatherYear;
    TWeatherSettings ws;
    ws.Format = t.IWEATH;
    ws.WeatherDir = dirs.Weather;
    ws.ClimateDir = dirs.Climate;
    ws.StationFile = t.CLFILE;
    ws.RainOption = t.IRNDAT;
    ws.RainFile = t.RAFILE;
    // Rainfall years cycle through the INYRG years of the rain file as weather years cycle
    // through the INYEAR years of the weather.
    const int rainYear = t.ISYRR + i % std::max(1, t.INYRG);
    ws.RainYearOffset = rainYear - weatherYear;
    ws.Seed = Fnv1a(run.RunName, Fnv1a(t.CLFILE)) ^ static_cast<std::uint64_t>(i);
    TSeasonWeather weather(ws, weatherCache);
    const int interval = std::max(1, static_cast<int>(std::lround(t.PRDEL)));
    // The potential crop of the season also bounds the water-limited crop's daily growth.
    TReferenceGrowth growth;
    task.Potential = RunPotentialSeason(t.Calendar, *run.Params, run.RDMSOL, weatherYear, interval, weather,
                                        opt.IPRODL >= 2 ? &growth : nullptr);
    // The station's latitude is known once the season has read its weather.
    if (i == 0)
        task.Note = CropRegionWarning(run.Params->Description, {run.Params->LATMIN, run.Params->LATMAX}, weather.Latitude());
    if (opt.IPRODL >= 2)
        task.Water = RunWaterLimitedSeason(t.Calendar, *run.Params, run.RDMSOL, weatherYear, interval, weather, run.Water,
                                           &growth);

    TRunHeader& h = task.Header;
    h.RunName = run.RunName;
    h.WeatherName = weather.StationDescription();
    h.WeatherFile = weather.WeatherFileName(weatherYear);
    h.RunYear = weatherYear;
    h.RainOption = t.IRNDAT;
    h.RainYear = t.IRNDAT == 2 ? rainYear : weatherYear;
    if (t.IRNDAT == 2) {
        h.RainFile = weatherCache.Where({dirs.Climate, dirs.Weather}, t.RAFILE);
        h.RainName = weatherCache.Get(h.RainFile, "rainfall")->Description;
    }
    h.CropName = run.Params->Description;
    h.CropFile = run.CropFile;
    h.SoilName = run.SoilName;
    h.SoilFile = run.SoilFile;
    h.StartText = StartText(t.Calendar);
    h.StartDay = t.ISDAY;
    const TSiteWater& sw = run.Water.Site;
    h.IZT = sw.IZT;
    h.IOXWL = sw.IOXWL;
    h.IBAL = t.IBAL;
    h.RDMSOL = run.RDMSOL;
    h.GroundwaterText = GroundwaterText(sw, run.RDMSOL);
    if (opt.IPRODL >= 2) {
        const TSoilParameters& so = run.Water.Soil;
        h.SoilInfo = FormatText(
            "soil: SMW %.3f  SMFCF %.3f  SM0 %.3f  CRAIRC %.3f  K0 %.2f cm/d  rooting depth at most %.0f cm", so.SMW,
            so.SMFCF, so.SM0, so.CRAIRC, so.K0, std::max(run.Params->RDI, std::min(run.Params->RDMCR, run.RDMSOL)));
        h.WaterInfo =
            sw.IZT == 1
                ? GroundwaterText(sw, run.RDMSOL) + FormatText("; SSMAX %.2f cm, NOTINF %.2f", sw.SSMAX, sw.NOTINF)
                : FormatText("initial available water %.1f cm, SMLIM %.3f; SSMAX %.2f cm, SSI %.2f cm, NOTINF %.2f%s",
                         sw.WAV, sw.SMLIM, sw.SSMAX, sw.SSI, sw.NOTINF, sw.IFUNRN == 1 ? " by storm size" : "");
    }
    if (!options.WriteOutput) return;
    AppendPotentialRun(task.Out, h, task.Potential);
    if (opt.IPRODL >= 2) AppendWaterLimitedRun(task.Out, h, task.Water);
    // The summaries need the totals only.
    task.Potential.Rows.clear();
    task.Water.Rows.clear();
}

// Day 366 of a year of 365 days: a sowing or emergence day is taken as day 365, which the log
// says; the start of the water balance and a fixed end have no such day to fall back on and
// are errors.
void CheckDay366(const TPreparedRun& run, std::ostream& log)
{
    const TTimer& t = run.Timer;
    int shortYear = 0;
    for (int i = 0; i < run.Seasons && shortYear == 0; ++i) {
        const int year = t.IWEATH == 1 ? t.ISYR + i : t.ISYR + i % t.INYEAR;
        if (DaysInYear(year) == 365) shortYear = year;
    }
    if (shortYear == 0) return;
    const std::string year = std::to_string(shortYear);
    if (t.ISDAY == 366)
        throw EModelError("in timer file of run " + run.RunName + ": ISDAY = 366, but " + year +
                              " has 365 days",
                          {"Start the water balance on a day from 1 to 365."});
    // A fixed end on day 366 would move to the year after, a whole season later.
    const TCropCalendar& c = t.Calendar;
    if (c.IDAYEN == 366 && (c.IENCHO == 1 || c.IENCHO == 3))
        throw EModelError("in timer file of run " + run.RunName + ": IDAYEN = 366, but " + year +
                              " has 365 days",
                          {"End the season on a day from 1 to 365."});
    const std::pair<const char*, int> days[] = {{"IDEM", c.ISTCHO == 0 ? c.IDEM : 0},
                                                {"IDSOW", c.ISTCHO == 1 ? c.IDSOW : 0},
                                                {"IDESOW", c.ISTCHO == 2 ? c.IDESOW : 0},
                                                {"IDLSOW", c.ISTCHO == 2 ? c.IDLSOW : 0}};
    for (const auto& [name, day] : days)
        if (day == 366)
            log << "WARNING run " << run.RunName << ": " << name << " = 366, but " << year
                << " has 365 days; day 365 is taken there.\r\n";
}

// A summary file written as its text grows. What follows the last line with words is held
// back: the finish may drop blank lines at the very end.
struct TSummaryFile {
    std::optional<dx::TAtomicFile> File;
    std::string Text;
    void Start(const std::string& name, std::string heading)
    {
        File.emplace(plat::PathOf(name));
        Text = std::move(heading);
    }
    void Flush()
    {
        if (!File) return;
        const auto last = Text.find_last_not_of("\r\n");
        if (last == std::string::npos) return;
        File->Write(std::string_view(Text).substr(0, last + 1));
        Text.erase(0, last + 1);
    }
};

TNutrientSummary NutrientSummary(const TPreparedRun& run, const TRunSeasons& seasons)
{
    auto mean = [](const std::vector<TSeasonResult>& v, double TSeasonResult::*m) {
        double s = 0;
        for (const auto& r : v)
            s += r.*m;
        return v.empty() ? 0.0 : s / v.size();
    };
    TNutrientSummary n;
    for (int i = 0; i < 3; ++i) {
        n.Base[i] = run.Nutrients.Base[i];
        n.Rec[i] = run.Nutrients.Rec[i];
    }
    const double yp = mean(seasons.Potential, &TSeasonResult::TWSO), yw = mean(seasons.Water, &TSeasonResult::TWSO);
    const double ynl = std::min(yw, QueftsYield(run.Quefts, run.Nutrients.Base, yp));
    const double scale = yw > 0 ? ynl / yw : 0.0;
    n.Leaves[0] = mean(seasons.Potential, &TSeasonResult::TWLV);
    n.Stems[0] = mean(seasons.Potential, &TSeasonResult::TWST);
    n.StorageOrgan[0] = yp;
    n.Leaves[2] = mean(seasons.Water, &TSeasonResult::TWLV);
    n.Stems[2] = mean(seasons.Water, &TSeasonResult::TWST);
    n.StorageOrgan[2] = yw;
    // The nutrient-limited crop keeps the proportions of the water-limited crop.
    n.Leaves[1] = n.Leaves[2] * scale;
    n.Stems[1] = n.Stems[2] * scale;
    n.StorageOrgan[1] = ynl;
    for (int c = 0; c < 3; ++c) {
        const double straw = n.Leaves[c] + n.Stems[c];
        n.Ratio[c] = straw > 0 ? n.StorageOrgan[c] / straw : 0.0;
        n.HarvestIndex[c] = straw + n.StorageOrgan[c] > 0 ? n.StorageOrgan[c] / (straw + n.StorageOrgan[c]) : 0.0;
    }
    const TFertiliserAdvice ap = QueftsAdvice(run.Quefts, run.Nutrients, yp, yp);
    const TFertiliserAdvice aw = QueftsAdvice(run.Quefts, run.Nutrients, yw, yp);
    const auto &fp = ap.Amount, &fw = aw.Amount;
    n.AdviceNote = AdviceBoundText(ap, aw);
    n.FertN[0] = fp[0], n.FertP[0] = fp[1], n.FertK[0] = fp[2];
    n.FertN[2] = fw[0], n.FertP[2] = fw[1], n.FertK[2] = fw[2];
    return n;
}

}  // namespace

unsigned UsableCores()
{
    return plat::UsableCores();
}

void KeepLowestFailure(std::atomic<std::size_t>& first, std::size_t index)
{
    std::size_t f = first.load();
    while (index < f && !first.compare_exchange_weak(f, index)) {
    }
}

TModelRunSummary RunModel(const std::string& programDir, std::ostream& log, const TModelRunOptions& options)
{
    const TDirectories dirs = ReadDirectories(programDir);
    if (!dirs.IniFound)
        log << "Note: " << dirs.Program << "DIRECT.INI not found; every folder is the program folder.\r\n";
    const TRunOptions opt = ReadRunOptions(dirs);

    // Every input is read and checked first, in run order, so that the first faulty run is
    // the one reported.
    std::map<std::string, TDataFile> dataFiles;
    std::map<std::string, std::shared_ptr<const TCropParameters>> cropParams;
    std::vector<TPreparedRun> prepared;
    // Which season of which run, in output order; a season's results live in a slot while it
    // is simulated and until it is collected.
    struct TSeasonRef {
        std::size_t Run = 0;
        int Index = 0;
    };
    std::vector<TSeasonRef> tasks;
    // Each run's input files are read as it is prepared; what the run needs of them is in its
    // prepared form.
    ForEachRun(dirs, opt, [&](TRunInput& run) {
        prepared.push_back(PrepareRun(run, dirs, opt, dataFiles, cropParams));
        CheckDay366(prepared.back(), log);
        for (int i = 0; i < prepared.back().Seasons; ++i) {
            tasks.emplace_back();
            tasks.back().Run = prepared.size() - 1;
            tasks.back().Index = i;
        }
    });

    TModelRunSummary summary;
    summary.Runs = static_cast<int>(prepared.size());
    const std::string base = dirs.Out + dx::UpperCase(opt.FixName);
    // The detailed output goes to its file as seasons finish, in run and year order; it is put
    // in place only when every season succeeded.
    std::optional<dx::TAtomicFile> outFile;
    std::string out = OutputFileHeader(opt.FixName);
    if (options.WriteOutput) {
        if (!dx::DirectoryExists(dirs.Out)) throw EModelError("output directory not found: " + dirs.Out);
        // A set that a killed run or merge left half replaced is put right before this run's.
        dx::CompleteFileSet(dx::OutputSetJournal(base + ".OUT"));
        dx::RemoveLeftTemporaries(base + ".OUT");
        summary.OutFile = base + ".OUT";
        outFile.emplace(plat::PathOf(summary.OutFile));
    }
    constexpr std::size_t FlushAt = std::size_t{1} << 20, SummaryFlushAt = std::size_t{1} << 16;
    std::vector<TRunSeasons> seasons(prepared.size());
    // The summary files grow run by run, like the detailed output; a run's seasons go once its
    // part is written.
    const bool summaries = options.WriteOutput && opt.REPORT == 1;
    const TSummaryOptions so{opt.FixName, opt.SERIES == 1};
    TSummaryFile pps, wps, sum;
    if (summaries) {
        pps.Start(base + ".PPS", PotentialSummaryHeading(so));
        if (opt.IPRODL >= 2) wps.Start(base + ".WPS", WaterLimitedSummaryHeading(so));
        if (opt.RQUIRD == 1) sum.Start(base + ".SUM", StatisticsHeading(so));
    }
    std::set<std::string> nutrientNames;
    // Each season is logged as it is collected, in run and year order, and the log flushed: the
    // control centre follows the growing log to show the run's progress.
    auto collect = [&](TSeasonTask& task) {
        log << "Run " << prepared[task.Run].RunName << ", year " << task.Year
            << (opt.IPRODL >= 2 ? ", potential and water-limited production\r\n" : ", potential production\r\n")
            << std::flush;
        if (!task.Note.empty()) log << task.Note << "\r\n";
        ++summary.Seasons;
        TRunSeasons& rs = seasons[task.Run];
        if (rs.Years.empty()) rs.Header = task.Header;
        rs.Years.push_back(task.Year);
        rs.Potential.push_back(std::move(task.Potential));
        if (opt.IPRODL >= 2) rs.Water.push_back(std::move(task.Water));
        // Only the totals stay for the summaries; the day rows' memory goes with them.
        std::vector<TOutputRow>().swap(rs.Potential.back().Rows);
        if (opt.IPRODL >= 2) std::vector<TOutputRow>().swap(rs.Water.back().Rows);
        out += task.Out;
        std::string().swap(task.Out);
        task.Header = {};
        const bool lastOfRun = task.Index + 1 == prepared[task.Run].Seasons;
        // The reader gives the k-th nutrient block to the k-th run name that differs from
        // those before it regardless of case; a run whose name repeats gets none.
        if (lastOfRun && opt.IPRODL == 3 && options.WriteOutput &&
            nutrientNames.insert(dx::UpperCase(prepared[task.Run].RunName)).second)
            AppendNutrientSummary(out, prepared[task.Run].RunName, NutrientSummary(prepared[task.Run], rs));
        if (lastOfRun) {
            if (summaries) {
                AppendPotentialSummaryRun(pps.Text, rs, task.Run, so);
                if (opt.IPRODL >= 2) AppendWaterLimitedSummaryRun(wps.Text, rs, task.Run, so);
                if (opt.RQUIRD == 1) AppendStatisticsRun(sum.Text, rs);
                for (TSummaryFile* f : {&pps, &wps, &sum})
                    if (f->Text.size() >= SummaryFlushAt) f->Flush();
            }
            rs = TRunSeasons{};
        }
        if (outFile && out.size() >= FlushAt) {
            outFile->Write(out);
            out.clear();
        }
    };

    unsigned threads = options.Threads ? options.Threads : UsableCores();
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(1, tasks.size())));
    // A season starts only when it is within this many of the oldest one not yet collected,
    // so the finished seasons held at once do not grow with the number of reruns.
    const std::size_t window = 4 * std::size_t{threads};

    TWeatherCache weatherCache;
    std::atomic<std::size_t> next{0};
    // Seasons after a failed one are not simulated; those before it are, so the failure
    // reported is the first in run and year order, whatever the threads did.
    std::atomic<std::size_t> firstFailure{tasks.size()};
    std::mutex mutex;
    std::condition_variable collected;
    std::vector<unsigned char> done(tasks.size(), 0);  // guarded by mutex
    std::vector<TSeasonTask> slots(window);            // season k in slot k % window
    std::size_t written = 0;                           // seasons collected; guarded by mutex
    bool collecting = false;                           // one thread collects at a time
    auto fail = [&](std::size_t k, std::exception_ptr error) {
        slots[k % window].Error = std::move(error);
        KeepLowestFailure(firstFailure, k);
        std::lock_guard lock(mutex);
        collected.notify_all();
    };
    auto finish = [&](std::size_t k) {
        std::unique_lock lock(mutex);
        done[k] = 1;
        if (collecting) return;  // that thread will find this season too
        collecting = true;
        while (written < tasks.size() && done[written] && written < firstFailure.load()) {
            const std::size_t i = written;
            lock.unlock();
            try {
                collect(slots[i % window]);
            } catch (...) {
                fail(i, std::current_exception());
            }
            lock.lock();
            if (i < firstFailure.load()) ++written;
            collected.notify_all();
        }
        collecting = false;
    };
    auto worker = [&] {
        for (;;) {
            const std::size_t k = next.fetch_add(1);
            if (k >= tasks.size()) return;
            {
                std::unique_lock lock(mutex);
                collected.wait(lock, [&] { return k < written + window || k > firstFailure.load(); });
            }
            if (k > firstFailure.load()) continue;
            // The season that had this slot was collected before k could start.
            TSeasonTask& task = slots[k % window];
            task = TSeasonTask{};
            task.Run = tasks[k].Run;
            task.Index = tasks[k].Index;
            try {
                RunSeasonTask(task, prepared[task.Run], dirs, opt, options, weatherCache);
            } catch (...) {
                fail(k, std::current_exception());
            }
            finish(k);
        }
    };
    {
        std::vector<std::jthread> pool;
        for (unsigned n = 1; n < threads; ++n) pool.emplace_back(worker);
        worker();
    }
    if (firstFailure.load() < tasks.size()) std::rethrow_exception(slots[firstFailure.load() % window].Error);

    if (options.WriteOutput) {
        // The detailed output and the summary files replace the earlier ones as one set;
        // summary files of an earlier run that this one does not write would mislead.
        dx::TFileSetCommit set(dx::OutputSetJournal(summary.OutFile));
        outFile->Write(out);
        set.Put(outFile->Keep(), plat::PathOf(summary.OutFile));
        // The summary files grew beside the run; their last part goes in before the set is put in place.
        auto write = [&](const char* ext, TSummaryFile& f, bool wanted, const std::function<std::string()>& text) {
            if (!wanted) {
                set.Remove(plat::PathOf(base + ext));
                return;
            }
            summary.SummaryFiles.push_back(base + ext);
            f.File->Write(text());
            set.Put(f.File->Keep(), plat::PathOf(base + ext));
        };
        write(".PPS", pps, summaries, [&] { return FinishSummary(std::move(pps.Text)); });
        write(".WPS", wps, summaries && opt.IPRODL >= 2, [&] { return FinishSummary(std::move(wps.Text)); });
        write(".SUM", sum, summaries && opt.RQUIRD == 1, [&] { return std::move(sum.Text); });
        // A run whose log could not be written (a full disk) is not taken for a success.
        if (!log.flush()) throw EModelError("the log cannot be written (is the disk full?)");
        set.Commit();
        log << "Detailed output: " << summary.OutFile << "\r\n";
        for (const std::string& f : summary.SummaryFiles)
            log << "Summary output: " << f << "\r\n";
    }
    log << "Simulation finished: " << summary.Runs << " run(s), " << summary.Seasons << " season(s) on " << threads
        << " thread(s).\r\n";
    return summary;
}

int RunModelProgram(const std::string& programDir, std::ostream& log)
{
    log << "SEMORA crop growth model\r\n";
    try {
        // The run folder's lock, as the control centre and semora-batch take it: handed on by
        // the run script that started the model, or taken here when it was started by hand.
        TSmRunLock lock;
        if (!dx::StartedWithRunLock() || dx::HandedOnLockArrived())
            lock.Acquire(ReadDirectories(programDir).Runio, TRunLockWait::Fail, nullptr);
        RunModel(programDir, log);
        return 0;
    } catch (const EModelError& e) {
        log << "ERROR " << e.what() << "\r\n";
        for (const auto& d : e.Details())
            log << "   " << d << "\r\n";
    } catch (const std::exception& e) {
        log << "ERROR " << e.what() << "\r\n";
    }
    log << "   The simulation stopped; no detailed output was written.\r\n";
    return 1;
}
