// Walks arbitrary file contents with every loop of the reader.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/FuzzFile.h"
#include "textio/DxTextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDxTextFile file(WriteFuzzFile(data, size));
    file.SetCommentChar("!");
    // Reads through to the end of the file. Each ResetFile below starts the next scan at the top
    // again.
    while (file.NextLine()) {
    }
    file.ResetFile();
    file.SkipUntil({"Press"});
    file.ResetFile();
    file.SkipUntilFloat();
    file.SetWordSep(",");
    // Continues from wherever SkipUntilFloat stopped, now with comma as separator.
    file.SkipBlankLines();
    file.ResetFile();
    while (file.SkipUntilInt()) {
    }
    return 0;
}
