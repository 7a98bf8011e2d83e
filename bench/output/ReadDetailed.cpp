// The detailed output reader as a whole process, for timing beside awk over the same file:
// reads the file, prints the number of runs and day rows, and ends. With --free the data is
// freed before the end, as a result window does when it closes; without, the process leaves
// that to its exit, as `semora-batch results` does.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "output/DetailedOutput.h"

int main(int argc, char** argv)
{
    const bool free = argc == 3 && std::strcmp(argv[1], "--free") == 0;
    if (argc != 2 && !free) {
        std::fprintf(stderr, "usage: read_detailed [--free] FILE\n");
        return 2;
    }
    const char* file = argv[argc - 1];
    auto out = std::make_unique<TDetailedOutput>(file);
    try {
        out->ReadOutputFile(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "read_detailed: %s\n", e.what());
        return 1;
    }
    std::size_t rows = 0;
    for (const auto& e : out->Data.PotentialList) rows += e.Object.Days.size();
    for (const auto& e : out->Data.WaterList) rows += e.Object.Days.size();
    std::printf("%zu potential runs, %zu water-limited runs, %zu day rows\n", out->Data.PotentialList.size(),
                out->Data.WaterList.size(), rows);
    if (free)
        out.reset();
    else
        (void)out.release();  // the exit gives it back at once
    return 0;
}
