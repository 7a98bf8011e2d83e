// Reads and splits a generated text file (about 20 blank-separated words a line) with the
// text file reader and the tokenizer, and times awk '{n+=NF} END {print n}' on the same file.
// Size in MB from SEMORA_BENCH_MB (default 100).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"

namespace {
// g_file is set by main before any benchmark runs; g_words keeps the word count of the last
// iteration so it can be reported as the "words" counter.
std::string g_file;
std::uint64_t g_words = 0;

std::string MakeFile(std::size_t megabytes)
{
    const std::string name = (std::filesystem::temp_directory_path() / "semora-bench-text.txt").string();
    // Decimal megabytes: the default of 100 gives a target of 100,000,000 bytes.
    const std::size_t target = megabytes * 1000 * 1000;
    std::error_code ec;
    // A file left over from an earlier run is reused only if its size is exactly the target; a
    // missing file sets ec and is written anew.
    if (std::filesystem::file_size(name, ec) == target) return name;
    std::ofstream out(name, std::ios::binary);
    // A fixed seed makes every regenerated file the same.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-1000, 1000);
    std::string line;
    std::size_t written = 0;
    while (written < target) {
        line.clear();
        for (int w = 0; w < 20; ++w) {
            // Each line is two blanks before the first word, one blank between words, and CRLF at
            // the end, so both readers see 20 words a line.
            line += w == 0 ? "  " : " ";
            line += Format("%.3f", value(rng));
        }
        line += "\r\n";
        // The last line is cut to land exactly on the target, which the size check above needs to
        // reuse the file; that line may end mid-number and without its CRLF.
        if (written + line.size() > target) line.resize(target - written);
        out << line;
        written += line.size();
    }
    return name;
}

void BM_ReadAndSplit(benchmark::State& state)
{
    for (auto _ : state) {
        TDxTextFile f(g_file);
        std::uint64_t words = 0;
        while (f.NextLine()) words += f.Line().NoOfWords();
        benchmark::DoNotOptimize(words);
        g_words = words;
    }
    // Bytes processed is iterations times the file size, so the reported rate is per byte of the
    // file.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(g_file)));
    state.counters["words"] = static_cast<double>(g_words);
}
BENCHMARK(BM_ReadAndSplit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Awk(benchmark::State& state)
{
    // The file name is single-quoted for the shell and awk's count is thrown away; only the exit
    // status is checked.
    const std::string cmd = "awk '{n+=NF} END {print n}' '" + g_file + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("awk failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(g_file)));
}
BENCHMARK(BM_Awk)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

int main(int argc, char** argv)
{
    const char* mb = std::getenv("SEMORA_BENCH_MB");
    g_file = MakeFile(mb ? std::strtoul(mb, nullptr, 10) : 100);
    // The file is made before the library starts, so generating it is never timed.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
