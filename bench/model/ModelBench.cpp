// Seasons per second of potential production: a 30-year series with 20 reruns (600 seasons)
// on a copy of the sample workspace, with and without writing the detailed output.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "model/Simulation.h"

namespace fs = std::filesystem;

namespace {

fs::path StageBenchWorkspace()
{
    const fs::path dir = fs::temp_directory_path() / ("semora-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(SEMORA_SOURCE_DIR_DEFAULT) / "data", dir, fs::copy_options::recursive);
    fs::create_directories(dir / "output");
    const fs::path runio = dir / "runio";
    // Spring barley on the De Bilt climate with 30 years of generated rain, 20 reruns.
    std::ifstream in(runio / "DBCROPti.tim");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string t = ss.str();
    auto set = [&](const std::string& key, const std::string& value) {
        const auto at = t.find(key);
        const auto eol = t.find("\r\n", at);
        t.replace(at, eol - at, key + value);
    };
    set("IWEATH  = ", "1");
    set("CLFILE  = ", "'DEBILT.CLI'");
    set("IRNDAT  = ", "0");
    set("INYRG   = ", "30");
    std::ofstream(runio / "SMXTI.TIM") << t;
    fs::copy_file(runio / "DBCROP.smx", runio / "runopt.dat", fs::copy_options::overwrite_existing);
    fs::copy_file(runio / "DBCROPsi.sit", runio / "SMXSI.SIT", fs::copy_options::overwrite_existing);
    std::ofstream rr(runio / "SMXRR.RER");
    for (int r = 0; r < 20; ++r)
        rr << "RUNNAM='B" << r << "';\r\nTSUM1=" << 800 + 10 * r << " \r\n";
    return dir;
}

void RunSeasons(benchmark::State& state, bool write)
{
    const fs::path dir = StageBenchWorkspace();
    int seasons = 0;
    for (auto _ : state) {
        std::ostringstream log;
        seasons += RunModel((dir / "program").string(), log, {write}).Seasons;
    }
    state.counters["seasons/s"] = benchmark::Counter(seasons, benchmark::Counter::kIsRate);
    fs::remove_all(dir);
}

}  // namespace

static void BM_PotentialSeasonsWithOutput(benchmark::State& state) { RunSeasons(state, true); }
static void BM_PotentialSeasonsWithoutOutput(benchmark::State& state) { RunSeasons(state, false); }
BENCHMARK(BM_PotentialSeasonsWithOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PotentialSeasonsWithoutOutput)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
