#include "output/OutputWords.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace smout {

std::string_view Word(const TDxLine& line, int no)
{
    if (no < 1 || no > line.NoOfWords()) return {};
    return line.WordView(static_cast<uint8_t>(no));
}

std::string WordsFrom(const TDxLine& line, int no)
{
    if (no < 1 || no > line.NoOfWords()) return {};
    return std::string(line.WordsFromView(static_cast<uint8_t>(no)));
}

std::string WordsUntil(const TDxLine& line, int first, std::string_view stop, int* stopNo)
{
    std::string words(Word(line, first));
    int i = first + 1;
    for (; i <= line.NoOfWords() && Word(line, i) != stop; ++i) {
        words += ' ';
        words += Word(line, i);
    }
    if (stopNo) *stopNo = i;
    return words;
}

namespace {
void AssignPadded(Str16& to, std::string_view word)
{
    constexpr std::size_t Width = 8;
    if (word.size() >= Width) {
        to.assign(word);
        return;
    }
    char buf[Width];
    const std::size_t pad = Width - word.size();
    std::memset(buf, ' ', pad);
    std::memcpy(buf + pad, word.data(), word.size());
    to.assign(std::string_view(buf, Width));
}
}  // namespace

Str16 PadValue(std::string_view word)
{
    Str16 s;
    AssignPadded(s, word);
    return s;
}

void FillValues(TOutputLine& out, const TDxLine& line, int firstWord, bool padded)
{
    if (firstWord < 1) firstWord = 1;
    const int last = line.NoOfWords();
    for (int k = 1, w = firstWord; k <= TOutputLine::Count && w <= last; ++k, ++w) {
        const std::string_view word = line.WordView(static_cast<uint8_t>(w));
        Str16& to = out.Value[static_cast<std::size_t>(k)];
        if (padded)
            AssignPadded(to, word);
        else
            to.assign(word);
    }
}

namespace {
constexpr std::size_t RowBuffer = 512;

// The 8 bytes from p: a word of len 1..8 bytes (and what follows it) right-aligned in blanks.
inline void AssignShortPadded(Str16& to, const char* p, std::size_t len)
{
    constexpr uint64_t Blanks = 0x2020202020202020ull;
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    static_assert(std::endian::native == std::endian::little);
    if (len < 8) w = (w << (8 * (8 - len))) | (Blanks >> (8 * len));
    char buf[8];
    std::memcpy(buf, &w, sizeof buf);
    to.assign(std::string_view(buf, sizeof buf));
}
}  // namespace

int FillPaddedRow(TOutputLine& out, std::string_view raw, std::string_view& first)
{
    // The row is copied with blanks after it, so that 8 bytes can be read at any word.
    alignas(64) char line[RowBuffer + 16];
    if (raw.size() > RowBuffer) {
        // Rare: split through the general path.
        TDxLine l;
        l.SetStr(raw);
        FillValues(out, l, 1, true);
        first = raw.substr(static_cast<std::size_t>(l.WordPos(1).Start > 0 ? l.WordPos(1).Start - 1 : 0),
                           static_cast<std::size_t>(l.WordPos(1).Len));
        return l.NoOfWords() < TOutputLine::Count ? l.NoOfWords() : TOutputLine::Count;
    }
    std::memcpy(line, raw.data(), raw.size());
    std::memset(line + raw.size(), ' ', 16);
    const char* p = line;
    const char* const end = line + raw.size();
    int k = 0;
    while (k < TOutputLine::Count) {
        while (p < end && *p == ' ')
            ++p;
        if (p >= end) break;
        const char* const start = p;
        while (*p != ' ')
            ++p;  // the blanks after the row stop it
        const auto len = static_cast<std::size_t>(p - start);
        if (k == 0) first = raw.substr(static_cast<std::size_t>(start - line), len);
        Str16& to = out.Value[static_cast<std::size_t>(++k)];
        if (len <= 8)
            AssignShortPadded(to, start, len);
        else
            to.assign(std::string_view(start, len));
    }
    return k;
}

}  // namespace smout
