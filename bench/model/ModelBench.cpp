// Seasons per second: a 30-year series with 20 reruns (600 seasons) on a copy of the sample
// workspace, for potential and for water-limited production (which also simulates the
// potential crop), on one core and on all cores, with and without writing the output files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "model/Simulation.h"

namespace fs = std::filesystem;

namespace {

fs::path StageBenchWorkspace(int iprodl)
{
    const fs::path dir = fs::temp_directory_path() / ("semora-bench-" + std::to_string(::getpid()) + "-" + std::to_string(iprodl));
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
    {
        std::ifstream opt(runio / "DBCROP.smx");
        std::stringstream os;
        os << opt.rdbuf();
        std::string o = os.str();
        const auto at = o.find("IPRODL = ");
        o[at + 9] = static_cast<char>('0' + iprodl);
        std::ofstream(runio / "runopt.dat") << o;
    }
    fs::copy_file(runio / "DBCROPsi.sit", runio / "SMXSI.SIT", fs::copy_options::overwrite_existing);
    std::ofstream rr(runio / "SMXRR.RER");
    for (int r = 0; r < 20; ++r)
        rr << "RUNNAM='B" << r << "';\r\nTSUM1=" << 800 + 10 * r << " \r\n";
    return dir;
}

// range(0): production level (1 potential, 2 water-limited); range(1): threads (0 all cores);
// range(2): 1 write the output files.
void RunSeasons(benchmark::State& state)
{
    const int iprodl = static_cast<int>(state.range(0));
    const fs::path dir = StageBenchWorkspace(iprodl);
    TModelRunOptions options;
    options.Threads = static_cast<unsigned>(state.range(1));
    options.WriteOutput = state.range(2) != 0;
    int seasons = 0;
    for (auto _ : state) {
        std::ostringstream log;
        seasons += RunModel((dir / "program").string(), log, options).Seasons;
    }
    state.counters["seasons/s"] = benchmark::Counter(seasons, benchmark::Counter::kIsRate);
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(RunSeasons)
    ->ArgNames({"IPRODL", "threads", "write"})
    ->Args({1, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({2, 1, 0})
    ->Args({2, 0, 0})
    ->Args({2, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
