// Reads a generated detailed output file of about 100 MB (SEMORA_BENCH_MB to change; kept as
// SEMORA_BENCH_FILE when that is set) with the
// detailed output reader, beside awk counting the words of the same file. The reader's peak
// memory is shown against the size of what it keeps.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "output/DetailedOutput.h"

namespace fs = std::filesystem;

namespace {

// Writes the test file once, in the constructor, until it reaches the target size. It records the
// bytes written and the number of run blocks, which the reader benchmark checks against.
class TGeneratedFile {
public:
    TGeneratedFile()
    {
        const char* mb = std::getenv("SEMORA_BENCH_MB");
        // The target is in bytes, for example SEMORA_BENCH_MB=2.5 gives 2,621,440; the default is
        // 100 MiB.
        const double target = (mb ? std::atof(mb) : 100.0) * 1024 * 1024;
        // SEMORA_BENCH_FILE keeps the file, for timing other programs over it.
        const char* keep = std::getenv("SEMORA_BENCH_FILE");
        m_keep = keep != nullptr;
        // The process id in the name keeps concurrent runs from writing the same temporary file.
        m_path = keep ? fs::path(keep) : fs::temp_directory_path() / ("semora-bench-" + std::to_string(::getpid()) + ".out");
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!f) std::abort();
        char line[2048];
        long written = 0;
        // n is snprintf's return, the length of the formatted text, so written counts the bytes
        // passed to fwrite.
        auto put = [&](int n) {
            std::fwrite(line, 1, static_cast<std::size_t>(n), f);
            written += n;
        };
        // Reruns over many years, each at both production levels with its water balance.
        for (int run = 0; written < target; ++run) {
            // Reruns cycle from R1 to R40 and the year moves on every 40 runs; run 41 gives R2 in
            // 1951.
            const int rerun = run % 40 + 1, year = 1950 + run / 40;
            // Each run writes two blocks, potential first and then water-limited, and m_runs
            // counts both.
            for (int level = 0; level < 2; ++level) {
                const bool water = level == 1;
                put(std::snprintf(line, sizeof line,
                                  "RUNNAM = R%d\r\nWEATHER-> : Hupsel (NL) station\r\n"
                                  "file: ../meteo/nivawe/HUP1 start year: %d\r\n"
                                  "RAIN-> : Hupsel rain data of year %d\r\n"
                                  "CROP-> crop name: Winter wheat\r\nfile: ../cropd/WHEAT1.CAB\r\n"
                                  "SOIL-> soil name: Clay loam\r\nfile: ../soild/CLAY.SOL\r\n"
                                  "START : at sowing day 280\r\n\r\n",
                                  rerun, year, year));
                put(std::snprintf(line, sizeof line, water ? "Start day wb 270 ; crop sowing date 280 ; emergence date 295\r\n\r\n"
                                                           : "Start day wb 270 ; sowing date 280 ; emergence date 295\r\n\r\n"));
                // The water-limited header carries extra lines after the title, which the
                // potential block lacks.
                put(std::snprintf(line, sizeof line, water ? "WATER LIMITED CROP PRODUCTION\r\n skip\r\n groundwater at 120 cm\r\n fc\r\n"
                                                           : "POTENTIAL CROP PRODUCTION\r\n"));
                put(std::snprintf(line, sizeof line, "\r\n  YEAR  DAY IDSEM   DVS   TSUM    WLV    WST    WSO   TAGP   LAI   TRA  GASS  MRES   DMI\r\n"
                                                     "                      degrd  kg/ha  kg/ha  kg/ha  kg/ha m2/m2  mm/d  CH2O  CH2O kg/ha/d\r\n"));
                // Each block has 300 day rows. The day of year wraps past 365: day 0 gives 281 and
                // day 85 gives 1. Water-limited rows carry one extra column.
                for (int day = 0; day < 300; ++day)
                    put(std::snprintf(line, sizeof line,
                                      "%6d%5d%6d%6.2f%7.1f%7.1f%7.1f%7.1f%7.1f%6.2f%6.2f%6.1f%6.1f%6.1f%s\r\n", year,
                                      (day + 280) % 365 + 1, day, day * 0.007, day * 12.5, day * 7.25, day * 3.5, day * 9.75,
                                      day * 20.5, day * 0.02, 0.1 + day % 7, 3.25, 1.5, 40.75, water ? "  0.31" : ""));
                put(std::snprintf(line, sizeof line, "\r\n  HALT  ANTH  TWRT\r\n   320   240  1500  2300  4100  7600 15000 0.51 250 0.2 13000 7000\r\n"));
                // Only the water-limited block gets the two water balance sections.
                if (water)
                    put(std::snprintf(line, sizeof line,
                                      "\r\nWATER BALANCE WHOLE SYSTEM  (1 dimens. column; cm)\r\n"
                                      "init within zone : 25.3 final within zone : 12.1 change: -13.2\r\n"
                                      "init surf storage: 0.1 final surf storage: 0.2 change: 0.1\r\n"
                                      "irrigation: 0.0 evap water surface: 0.3\r\nrainfall: 30.5 evap soil surface: 8.2\r\n"
                                      "transp: 20.1 to atmos: 28.6\r\nsurface runoff: 0.4\r\nlost to deep: 1.2\r\n"
                                      "TOTAL INIT + IN: 55.8 TOTAL FINAL + OUT: 55.7 checksum: 0.1\r\n\r\n"
                                      "WATER BALANCE ROOT ZONE\r\ninit water stock: 10.2 final water stock: 8.1\r\n"
                                      "infiltration: 25.0 evap soil surface: 8.3\r\nadded by root growth: 3.1 transpiration: 20.2\r\n"
                                      "capillary rise 2.0 percolation: 1.0\r\n"
                                      "TOTAL INIT + IN: 38.3 FINAL + OUT: 38.4 checksum: -0.1\r\n"));
            }
            // The size test runs only before each run, so the file can pass the target by up to
            // one run pair.
            m_runs += 2;
        }
        // Forty summary blocks follow once the target is reached, which adds to the final size.
        for (int rerun = 1; rerun <= 40; ++rerun)
            put(std::snprintf(line, sizeof line,
                              "\r\nSUMMARY CROP PRODUCTION AND NUTRIENT REQUIREMENTS\r\nNbas = 60, Pbas = 20, Kbas = 50\r\n"
                              "Nrec = 120, Prec = 30, Krec = 80\r\nLeaves : 1 : 2 : 3\r\nStems : 1 : 2 : 3\r\n"
                              "Storage organ : 1 : 2 : 3\r\nRatio SO/straw : 1 : 2 : 3\r\nHarvest index : 1 : 2 : 3\r\n"
                              "Fertilizer N : 1 : 2 : 3\r\nFertilizer P : 1 : 2 : 3\r\nFertilizer K : 1 : 2 : 3\r\n"));
        std::fclose(f);
        m_size = written;
    }
    ~TGeneratedFile()
    {
        // A kept file outlives the benchmark.
        if (!m_keep) fs::remove(m_path);
    }

    std::string Path() const { return m_path.string(); }
    long Size() const { return m_size; }
    int Runs() const { return m_runs; }

private:
    fs::path m_path;
    bool m_keep = false;
    long m_size = 0;
    int m_runs = 0;
};

const TGeneratedFile& File()
{
    // The function-local static builds the file on first use, shares it between both benchmarks
    // and removes it at program exit.
    static const TGeneratedFile file;
    return file;
}

long PeakRssBytes()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    // On Linux ru_maxrss is in KiB, so it is scaled to bytes.
    return u.ru_maxrss * 1024L;
}

// RUSAGE_CHILDREN covers only children that have been waited for, which here are the shell and awk
// started by std::system.
double ChildrenCpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The bytes of the objects the reader keeps: list entries, day rows, headers and balances.
long KeptBytes(const TRunOutput& d)
{
    // Run entries count their own size plus their day rows; balance and nutrient entries count
    // only their entry size.
    long n = 0;
    auto runBytes = [&](const auto& list) {
        for (const auto& e : list) {
            n += static_cast<long>(sizeof e);
            n += static_cast<long>(e.Object.Days.Bytes());
        }
    };
    runBytes(d.PotentialList);
    runBytes(d.WaterList);
    n += static_cast<long>(d.BalanceList.size() * sizeof(TListEntry<TWaterBalance>));
    n += static_cast<long>(d.NutrientsList.size() * sizeof(TListEntry<TNutrients>));
    return n;
}

void BM_DetailedOutputReader(benchmark::State& state)
{
    const TGeneratedFile& file = File();
    // The baseline is taken after File() has generated the file, so the growth measured below
    // leaves the generation out.
    const long before = PeakRssBytes();
    long kept = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        auto out = std::make_unique<TDetailedOutput>(file.Path());
        out->ReadOutputFile(file.Path());
        // Taking the sizes and freeing the data happen while the timer is paused.
        state.PauseTiming();  // freeing what was read is not reading
        kept = KeptBytes(out->Data);
        runs = out->Data.PotentialList.size() + out->Data.WaterList.size();
        out.reset();
        state.ResumeTiming();
    }
    // Only the last iteration's run count is checked, against the blocks written.
    if (runs != static_cast<std::size_t>(file.Runs())) state.SkipWithError("runs missing");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.Size());
    state.counters["file_MB"] = static_cast<double>(file.Size()) / 1048576.0;
    state.counters["kept_MB"] = static_cast<double>(kept) / 1048576.0;
    state.counters["peak_MB"] = static_cast<double>(PeakRssBytes()) / 1048576.0;
    // This gives the peak growth per kept byte, for example 300 MiB of growth over 100 MiB kept
    // gives 3.
    state.counters["peak_growth_per_kept"] = static_cast<double>(PeakRssBytes() - before) / static_cast<double>(kept);
}

void BM_AwkWordCount(benchmark::State& state)
{
    const TGeneratedFile& file = File();
    // The path is quoted for the shell, and awk's output is discarded.
    const std::string cmd = "awk '{n+=NF} END {print n}' '" + file.Path() + "' > /dev/null";
    const double before = ChildrenCpuSeconds();
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("awk failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.Size());
    // The CPU column above is this process's only; awk's own CPU time a pass:
    state.counters["awk_cpu_ms"] = (ChildrenCpuSeconds() - before) * 1000.0 / static_cast<double>(state.iterations());
}

}  // namespace

// The reader runs first, so the peak memory it shows is its own and not the file generation's.
BENCHMARK(BM_DetailedOutputReader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AwkWordCount)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
