// Seasons per CPU-second of the model program, measured as whole processes: the DBCROP sample
// session with N reruns that cycle its five crops (200 by default) over Y years (20), at each
// production level. The model runs on T cores (1 by default) through its CPU set; the figure is
// the number of seasons over the process's user + system time (the least of R repeats, since
// the machine may be shared), which is the rate per core whatever T is.
// Usage: model_bench [--model PATH] [--reruns N] [--years Y] [--threads T] [--repeat R]
//                    [--levels 1,2,3] [--keep DIR] [--workspace DIR]
// --keep DIR keeps each level's output files in DIR/IPRODL<level>, the workspace folder in them
// written as WORKSPACE (for diff -r between builds).
// --workspace DIR stages the study there and keeps it (for a profiler run in DIR/program).
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Seasons per CPU-second per core that the model is to reach (potential, water-limited; the
// nutrient-limited level costs the same as the water-limited one).
constexpr double GoalPotential = 10000, GoalWaterLimited = 5000;

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

// Replaces the value word after "KEY =" in a "KEY = value" file.
void SetValue(std::string& text, const std::string& key, const std::string& value)
{
    const auto at = text.find("\n" + key);
    if (at == std::string::npos) throw std::runtime_error("no line " + key);
    const auto from = text.find_first_not_of(' ', text.find('=', at) + 1);
    const auto to = text.find_first_of(" \r\n", from);
    text.replace(from, to - from, value);
}

// The rerun blocks of a rerun file: each starts with RUNNAM= and runs to the next.
std::vector<std::string> RerunBlocks(const std::string& text)
{
    std::vector<std::string> blocks;
    std::size_t at = text.find("RUNNAM=");
    while (at != std::string::npos) {
        const std::size_t next = text.find("RUNNAM=", at + 7);
        blocks.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return blocks;
}

void Stage(const fs::path& ws, const fs::path& source, const fs::path& model, int reruns, int years, int level)
{
    fs::remove_all(ws);
    fs::create_directories(ws.parent_path());
    fs::copy(source / "data", ws, fs::copy_options::recursive);
    fs::create_directories(ws / "output");
    fs::create_directories(ws / "meteo" / "dbmrep");
    fs::copy_file(model, ws / "program" / "semora", fs::copy_options::overwrite_existing);
    const fs::path runio = ws / "runio";
    std::string opt = ReadText(runio / "DBCROP.smx");
    SetValue(opt, "IPRODL", std::to_string(level));
    SetValue(opt, "IOPT2", "4");
    WriteText(runio / "runopt.dat", opt);
    std::string tim = ReadText(runio / "DBCROPti.tim");
    SetValue(tim, "INYEAR", std::to_string(years));
    WriteText(runio / "SMXTI.TIM", tim);
    fs::copy_file(runio / "DBCROPsi.sit", runio / "SMXSI.SIT", fs::copy_options::overwrite_existing);
    // The five crops in turn, each rerun with its own name.
    std::vector<std::string> blocks = RerunBlocks(ReadText(runio / "DBCROPrr.rer"));
    if (blocks.empty()) throw std::runtime_error("DBCROPrr.rer holds no reruns");
    std::string rer = "** File        : SMXRR.RER\r\n";
    for (int r = 0; r < reruns; ++r) {
        std::string b = blocks[r % blocks.size()];
        const auto q = b.find('\'', 8);
        char tag[16];
        std::snprintf(tag, sizeof tag, "%04d", r + 1);
        b.insert(q, tag);
        rer += b;
        if (rer.back() != '\n') rer += "\r\n";
    }
    WriteText(runio / "SMXRR.RER", rer);
}

struct TMeasure {
    double Cpu = 0, Wall = 0;
    long PeakKiB = 0;
    int Seasons = 0;
};

// Runs the model in ws/program on the first `threads` cores of this process's CPU set.
TMeasure RunModel(const fs::path& ws, unsigned threads)
{
    cpu_set_t all, some;
    CPU_ZERO(&all);
    CPU_ZERO(&some);
    sched_getaffinity(0, sizeof all, &all);
    unsigned n = 0;
    for (int c = 0; c < CPU_SETSIZE && n < threads; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &some);
            ++n;
        }
    const fs::path log = ws / "runio" / "model.log";
    const auto start = std::chrono::steady_clock::now();
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (::chdir((ws / "program").c_str()) != 0) ::_exit(126);
        sched_setaffinity(0, sizeof some, &some);
        if (!std::freopen(log.c_str(), "w", stdout)) ::_exit(126);
        ::execl("./semora", "semora", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage ru{};
    ::wait4(pid, &status, 0, &ru);
    TMeasure m;
    m.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.Cpu = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec * 1e-6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec * 1e-6;
    m.PeakKiB = ru.ru_maxrss;
    const std::string text = ReadText(log);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the model failed:\n" + text);
    const auto at = text.find("Simulation finished: ");
    const auto comma = text.find(", ", at);
    if (at == std::string::npos || comma == std::string::npos) throw std::runtime_error("no season count in the log");
    m.Seasons = std::atoi(text.c_str() + comma + 2);
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path source = SEMORA_SOURCE_DIR_DEFAULT;
    fs::path model = fs::path(argv[0]).parent_path() / ".." / ".." / "model" / "semora";
    int reruns = 200, years = 20, repeat = 3;
    unsigned threads = 1;
    std::string levels = "1,2,3";
    fs::path keep, workspace;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "model_bench: " << a << " needs a value\n";
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--model") model = v;
        else if (a == "--reruns") reruns = std::max(1, std::atoi(v.c_str()));
        else if (a == "--years") years = std::max(1, std::atoi(v.c_str()));
        else if (a == "--threads") threads = static_cast<unsigned>(std::max(1, std::atoi(v.c_str())));
        else if (a == "--repeat") repeat = std::max(1, std::atoi(v.c_str()));
        else if (a == "--levels") levels = v;
        else if (a == "--keep") keep = v;
        else if (a == "--workspace") workspace = v;
        else {
            std::cerr << "model_bench: unknown option " << a << "\n";
            return 2;
        }
    }
    if (!fs::exists(model)) {
        std::cerr << "model_bench: no model program at " << model << " (give --model PATH)\n";
        return 2;
    }
    std::printf("DBCROP, %d reruns x %d years, %u thread(s), least CPU of %d\n", reruns, years, threads, repeat);
    std::printf("%-16s %8s %9s %9s %10s %16s %8s\n", "level", "seasons", "CPU s", "wall s", "peak MiB",
                "seasons/CPU-s", "goal");
    std::fflush(stdout);
    try {
        for (char c : levels) {
            if (c < '1' || c > '3') continue;
            const int level = c - '0';
            const fs::path ws = workspace.empty()
                                    ? fs::temp_directory_path() / ("semora-model-bench-" + std::to_string(::getpid()))
                                    : workspace / ("IPRODL" + std::to_string(level));
            Stage(ws, source, model, reruns, years, level);
            TMeasure best;
            for (int r = 0; r < repeat; ++r) {
                const TMeasure m = RunModel(ws, threads);
                if (r == 0 || m.Cpu < best.Cpu) best.Cpu = m.Cpu, best.Wall = m.Wall;
                if (r == 0 || m.PeakKiB < best.PeakKiB) best.PeakKiB = m.PeakKiB;
                best.Seasons = m.Seasons;
            }
            const char* names[] = {"", "potential", "water-limited", "nutrient-limited"};
            std::printf("%-16s %8d %9.2f %9.2f %10.1f %16.0f %8.0f\n", names[level], best.Seasons, best.Cpu, best.Wall,
                        best.PeakKiB / 1024.0, best.Seasons / std::max(best.Cpu, 1e-3),
                        level == 1 ? GoalPotential : GoalWaterLimited);
            std::fflush(stdout);
            if (!keep.empty()) {
                const fs::path to = keep / ("IPRODL" + std::to_string(level));
                fs::create_directories(to);
                // The file names written hold the workspace folder, which differs from run to run.
                for (const auto& e : fs::directory_iterator(ws / "output")) {
                    std::string text = ReadText(e.path());
                    const std::string folder = ws.string();
                    for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
                        text.replace(at, folder.size(), "WORKSPACE");
                    WriteText(to / e.path().filename(), text);
                }
            }
            if (workspace.empty()) fs::remove_all(ws);
        }
    } catch (const std::exception& e) {
        std::cerr << "model_bench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
