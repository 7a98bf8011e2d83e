/*
 * Helpers over TDxLine that keep word numbers inside the line, join runs of words, and copy words
 * into the values of a TOutputLine, either as written or right-aligned to 8 characters, optionally
 * listing the values too long for Str16.
 */
#include "output/OutputWords.h"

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
    // stop is matched exactly; *stopNo ends as the stop word's number, or NoOfWords() + 1 when no
    // word matches.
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
    // Example: "12" becomes six blanks followed by "12"; a 20-character word is assigned as it is,
    // and Str16 keeps only its first 16 characters.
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

void FillValues(TOutputLine& out, const TDxLine& line, int firstWord, bool padded, TLongValues* whole)
{
    // Cleared first, so a reused list holds only this line's cut values.
    if (whole) whole->clear();
    if (firstWord < 1) firstWord = 1;
    const int last = line.NoOfWords();
    for (int k = 1, w = firstWord; k <= TOutputLine::Count && w <= last; ++k, ++w) {
        const std::string_view word = line.WordView(static_cast<uint8_t>(w));
        Str16& to = out.Value[static_cast<std::size_t>(k)];
        if (padded)
            AssignPadded(to, word);
        else
            to.assign(word);
        // Value[k] keeps the cut text; the pair (k, word) lets a caller recover the whole value.
        if (whole && word.size() > Str16::Capacity) whole->emplace_back(k, word);
    }
}

}  // namespace smout
