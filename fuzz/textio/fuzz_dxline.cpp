// Splits arbitrary bytes with arbitrary separator and comment settings and asks every query.
#include <cstddef>
#include <cstdint>
#include <string>

#include "textio/DxLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two bytes choose the settings, so at least one byte must remain for the text.
    if (size < 3) return 0;
    TDxLine line;
    // The separator and the comment string are each 0 to 2 bytes long.
    const std::size_t sepLen = data[0] % 3;
    const std::size_t cmtLen = data[1] % 3;
    std::size_t pos = 2;
    // take clamps n to the bytes left, so it never reads past data + size.
    auto take = [&](std::size_t n) {
        n = std::min(n, size - pos);
        std::string s(reinterpret_cast<const char*>(data) + pos, n);
        pos += n;
        return s;
    };
    line.SetWordSep(take(sepLen));
    line.SetCommentChar(take(cmtLen));
    line.SetStr(take(size - pos));
    line.CutComment();
    std::size_t total = 0;
    // i runs to 256, and the cast turns 256 into 0, so index 0 is asked twice.
    for (int i = 0; i <= 256; ++i) {
        const auto n = static_cast<uint8_t>(i);
        total += line.Words(n).size() + line.WordsFrom(n).size();
        total += line.HasCh(n, 1, 'a') ? 1 : 0;
    }
    total += line.GetNo("a") + line.WordList().size() + line.LastWord().size();
    total += line.Match({"a", ""}) ? 1 : 0;
    if (line.NoOfWords() > TDxLine::MaxWords) __builtin_trap();
    // Every query's result feeds the return value through total.
    return total == static_cast<std::size_t>(-1);
}
