// Building the data catalogues at start-up, beside grep reading the first description line of
// the same files: 5,000 weather-station year files and 200 crop and 200 soil files of 2-20 KB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/SmFileManager.h"
#include "reruns/DataCatalogue.h"

namespace fs = std::filesystem;

namespace {
// Builds a temporary data tree of crop, soil and weather files once, and removes it when it is
// destroyed.
class TBenchWorkspace {
public:
    TBenchWorkspace() : m_root(fs::temp_directory_path() / ("semora-bench-" + std::to_string(::getpid())))
    {
        for (const char* d : {"program", "cropd", "soild", "meteo/climd", "meteo/nivawe", "runio", "output"})
            fs::create_directories(m_root / d);
        Write("program/DIRECT.INI", "[Directory settings for SEMORA]\r\n");
        // A fixed seed gives the same file sizes and contents on every run.
        std::mt19937 rng(42);
        auto filler = [&](std::string& text, std::size_t size) {
            while (text.size() < size)
                text += "  " + std::to_string(rng() % 1000) + "  12.5  3.25  0.75  18.0\r\n";
        };
        // Target sizes run from 2,048 to 2,048 + 18,431 bytes.
        auto size = [&] { return 2048 + rng() % (18 * 1024); };
        for (int i = 0; i < 200; ++i) {
            std::string crop = "** crop data file " + std::to_string(i) + "\r\n";
            // The crop name line follows filler up to about a third of one size draw, so it is not
            // on the first line.
            filler(crop, size() / 3);
            crop += "CRPNAM='Crop " + std::to_string(i) + "'\r\n";
            filler(crop, size());
            Write("cropd/crop" + std::to_string(i) + ".cab", crop);
            std::string soil = "** soil data file\r\nSOLNAM='Soil " + std::to_string(i) + "'\r\n";
            filler(soil, size());
            Write("soild/soil" + std::to_string(i) + ".sol", soil);
        }
        // 250 stations of 20 years each, one file per year.
        for (int station = 0; station < 250; ++station)
            for (int year = 1980; year < 2000; ++year) {
                std::string w = "** SMXDESCRIPTION=Station " + std::to_string(station) +
                                "\r\n** SMXFORMAT=2\r\n** SMXYEARNR=" + std::to_string(year) + "\r\n";
                filler(w, size());
                char ext[8];
                // The extension is the last three digits of the year: 1980 gives ".980".
                std::snprintf(ext, sizeof ext, ".%03d", year % 1000);
                Write("meteo/nivawe/ST" + std::to_string(station) + ext, w);
            }
    }
    ~TBenchWorkspace()
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    // The trailing slash is kept in the path handed to the file manager.
    std::string Program() const { return (m_root / "program").string() + "/"; }
    std::string GrepCommand() const
    {
        const std::string r = m_root.string();
        // -m1 stops each file at its first match and -H prints its name; the output itself is
        // discarded.
        return "grep -r -m1 -H \"SMXDESCRIPTION\" " + r + "/cropd " + r + "/soild " + r + "/meteo >/dev/null";
    }

private:
    void Write(const std::string& rel, const std::string& text) const
    {
        std::ofstream(m_root / rel, std::ios::binary) << text;
    }
    fs::path m_root;
};

const TBenchWorkspace& Workspace()
{
    // The static builds the workspace once, shared by both benchmarks.
    static const TBenchWorkspace ws;
    return ws;
}

void BM_BuildDataCatalogues(benchmark::State& state)
{
    const TSmFileManager fm(Workspace().Program());
    for (auto _ : state) {
        BuildDataCatalogues(fm);
        // The catalogues are globals; DoNotOptimize keeps the build from being dropped.
        benchmark::DoNotOptimize(StationCatalogue.data());
    }
    state.counters["stations"] = static_cast<double>(StationCatalogue.size());
    state.counters["crops"] = static_cast<double>(CropCatalogue.size());
    // The global catalogues are freed after their sizes are recorded.
    FreeDataCatalogues();
}
BENCHMARK(BM_BuildDataCatalogues)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrepFirstDescription(benchmark::State& state)
{
    const std::string command = Workspace().GrepCommand();
    // The command's return value is passed to DoNotOptimize and not checked.
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_GrepFirstDescription)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
