#include "textio/DxLine.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

char TDxLine::Separator(bool& strict) const
{
    strict = !FWordSeparator.empty();
    if (!strict) return ' ';
    if (FWordSeparator.size() >= 2 && FWordSeparator[0] == '^') {
        const char c = FWordSeparator[1];
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 1);
        if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 1);
        if (c == '[') return 27;
        return '^';
    }
    return FWordSeparator[0];
}

namespace {
// Bit i set where block[i] == sep; bytes past n count as separators.
inline uint64_t SeparatorMask(const char* block, int avail, char sep)
{
#if defined(__SSE2__)
    alignas(16) char tail[64];
    if (avail < 64) {
        std::memset(tail, sep, sizeof tail);
        std::memcpy(tail, block, static_cast<std::size_t>(avail));
        block = tail;
    }
    const __m128i s = _mm_set1_epi8(sep);
    uint64_t m = 0;
    for (int q = 0; q < 4; ++q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * q));
        m |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, s)))) << (16 * q);
    }
    return m;
#else
    uint64_t m = 0;
    for (int q = 0; q < 64; ++q)
        if (q >= avail || block[q] == sep) m |= uint64_t{1} << q;
    return m;
#endif
}

// Merging mode: words are the runs of non-separators. Works on 64 bytes at a time: word
// starts and ends are the edges of the separator mask.
int FindMergedWords(const char* p, int n, char sep, TDxLine::TWordPos* words)
{
    int starts = 0, ends = 0;
    uint64_t prevSep = 1;  // the position before the line counts as a separator
    for (int base = 0; base < n && ends < TDxLine::MaxWords; base += 64) {
        const uint64_t sepMask = SeparatorMask(p + base, n - base, sep);
        const uint64_t word = ~sepMask;
        uint64_t start = word & ((sepMask << 1) | prevSep);
        uint64_t end = sepMask & ((word << 1) | (prevSep ^ 1));
        prevSep = sepMask >> 63;
        while (start && starts < TDxLine::MaxWords) {
            words[starts++].Start = base + __builtin_ctzll(start) + 1;
            start &= start - 1;
        }
        while (end && ends < starts) {
            words[ends].Len = base + __builtin_ctzll(end) + 1 - words[ends].Start;
            ++ends;
            end &= end - 1;
        }
    }
    // A word running to the end of the line closes there (bytes past n are separators, so
    // this only matters when the line ends exactly on a block boundary).
    while (ends < starts) {
        words[ends].Len = n + 1 - words[ends].Start;
        ++ends;
    }
    return starts;
}
}  // namespace

// Same result as a scan that counts words and empty fields one character at a time, in two
// tight loops: merging mode skips runs of separators, strict mode makes every field a word
// (an empty field is placed at the separator that ends it, or has no position at the line's end).
void TDxLine::SetStr(std::string_view value)
{
    FLine.assign(value.data(), value.size());
    bool strict = false;
    const char sep = Separator(strict);
    const char* p = FLine.data();
    const int n = static_cast<int>(FLine.size());
    int k = 0;
    int i = 0;
    if (!strict) {
        k = FindMergedWords(p, n, sep, FWords);
    } else if (n > 0) {
        while (k < MaxWords) {
            const void* hit = std::memchr(p + i, sep, static_cast<std::size_t>(n - i));
            const int j = hit ? static_cast<int>(static_cast<const char*>(hit) - p) : n;
            if (j > i)
                FWords[k] = TWordPos{i + 1, j - i};
            else if (j < n)
                FWords[k] = TWordPos{j + 1, 0};
            else
                FWords[k] = TWordPos{};
            ++k;
            if (j >= n) break;
            i = j + 1;
        }
    }
    FNoOfWords = static_cast<uint8_t>(k);
}

std::string_view TDxLine::WordsFromView(uint8_t no) const
{
    if (no == 0) return FLine;
    if (no > FNoOfWords) return {};
    const TWordPos& w = FWords[no - 1];
    // After a comment cut a word may begin beyond the shortened line.
    if (w.Start == 0 || static_cast<std::size_t>(w.Start - 1) >= FLine.size()) return {};
    return std::string_view(FLine).substr(static_cast<std::size_t>(w.Start - 1));
}

std::string_view TDxLine::WordView(uint8_t no) const
{
    if (no == 0) return FLine;
    return WordsFromView(no).substr(0, no <= FNoOfWords ? static_cast<std::size_t>(FWords[no - 1].Len) : 0);
}

uint8_t TDxLine::GetNo(std::string_view word) const
{
    for (int i = 1; i <= FNoOfWords; ++i)
        if (WordView(static_cast<uint8_t>(i)) == word) return static_cast<uint8_t>(i);
    return 0;
}

std::vector<std::string> TDxLine::WordList() const
{
    std::vector<std::string> list;
    list.reserve(FNoOfWords);
    for (int i = 1; i <= FNoOfWords; ++i) list.emplace_back(WordView(static_cast<uint8_t>(i)));
    return list;
}

bool TDxLine::Match(const std::vector<std::string>& list) const
{
    if (list.size() > FNoOfWords) return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (WordView(static_cast<uint8_t>(i + 1)) != list[i]) return false;
    return true;
}

bool TDxLine::HasCh(uint8_t wordNo, int chNo, char ch) const
{
    if (chNo < 1) return false;
    const std::string_view w = WordView(wordNo);
    return static_cast<std::size_t>(chNo) <= w.size() && w[static_cast<std::size_t>(chNo - 1)] == ch;
}

void TDxLine::CutComment()
{
    if (FCommentChar.empty()) return;
    const std::size_t pos = FLine.find(FCommentChar);
    if (pos != std::string::npos) FLine.resize(pos);
}
