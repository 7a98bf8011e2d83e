// Any three summary files read to their ends without fault, hang or leak. The input is cut
// into the ".pps", ".wps" and ".sum" files at its first two 0x01 bytes.
#include <cstdint>
#include <string_view>

#include "fuzz/support/FuzzFile.h"
#include "output/SummaryOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const TFuzzFiles files;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    std::size_t from = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t to = k < 2 ? text.find('\x01', from) : std::string_view::npos;
        parts[k] = to == std::string_view::npos ? text.substr(from) : text.substr(from, to - from);
        from = to == std::string_view::npos ? text.size() : to + 1;
    }
    const char* exts[3] = {"SMX.pps", "SMX.wps", "SMX.sum"};
    for (int k = 0; k < 3; ++k)
        files.Write(exts[k], reinterpret_cast<const uint8_t*>(parts[k].data()), parts[k].size());

    TSummaryOutput out;
    out.ReadOutputFiles(files.Path("SMX.out"));
    return 0;
}
