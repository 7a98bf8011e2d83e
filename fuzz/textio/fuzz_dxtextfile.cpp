// Walks arbitrary file contents with every loop of the reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "textio/DxTextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string name = "/tmp/semora-fuzz-text-" + std::to_string(getpid());
    if (std::FILE* f = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    TDxTextFile file(name);
    file.SetCommentChar("!");
    while (file.NextLine()) {
    }
    file.ResetFile();
    file.SkipUntil({"Press"});
    file.ResetFile();
    file.SkipUntilFloat();
    file.SetWordSep(",");
    file.SkipBlankLines();
    file.ResetFile();
    while (file.SkipUntilInt()) {
    }
    return 0;
}
