/*
 * Keeps every row's text in one buffer, plus one 64-bit entry per row packing its end offset in
 * m_text (the low 56 bits) with its word count capped at Count (the bits above). Text takes a
 * row's slice from the previous row's end to its own; Key, Words, Value and Line split that slice
 * on blanks only when called, padding through smout::PadValue. Because Add counts the words once,
 * WordCount answers without splitting the row.
 */
#include "output/RowTable.h"

#include <stdexcept>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "output/OutputWords.h"

void TRowTable::clear()
{
    m_text.clear();
    m_ends.clear();
}

void TRowTable::Release()
{
    // Swapping with empty containers gives their storage back, which clear keeps.
    std::string().swap(m_text);
    std::vector<std::uint64_t>().swap(m_ends);
}

void TRowTable::reserve(std::size_t rows, std::size_t bytes)
{
    m_ends.reserve(rows);
    m_text.reserve(bytes);
}

void TRowTable::ShrinkToFit()
{
    // Only a clear waste is worth the copy.
    if (m_text.capacity() > m_text.size() + m_text.size() / 8 + 64) m_text.shrink_to_fit();
    // Example: with 800 entries, capacity above 800 + 100 + 8 = 908 triggers the shrink.
    if (m_ends.capacity() > m_ends.size() + m_ends.size() / 8 + 8) m_ends.shrink_to_fit();
}

void TRowTable::Add(std::string_view row)
{
    // The offset must stay below 2^56 to fit in the low bits; the count goes above them.
    m_text.append(row);
    // The count is taken while the row is in cache; later checks of whole tables read it for free.
    m_ends.push_back(static_cast<std::uint64_t>(m_text.size()) |
                     (static_cast<std::uint64_t>(CountWords(row)) << EndBits));
}

std::string_view TRowTable::Key(std::size_t row) const
{
    const std::string_view t = Text(row);
    // Word 1 as written, without padding; a row of blanks only gives an empty key.
    const std::size_t start = t.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const std::size_t end = t.find(' ', start);
    return t.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

int TRowTable::Words(std::size_t row, TWords& words) const
{
    const std::string_view t = Text(row);
    const char* p = t.data();
    const char* const end = p + t.size();
    int n = 0;
    // Words past Count are not split out, so n never exceeds Count and fits in TWords.
    while (n < TOutputLine::Count) {
        while (p < end && *p == ' ')
            ++p;
        if (p == end) break;
        const char* const start = p;
        while (p < end && *p != ' ')
            ++p;
        words[static_cast<std::size_t>(++n)] = std::string_view(start, static_cast<std::size_t>(p - start));
    }
    return n;
}

namespace {
// Without a popcount instruction in the baseline, the builtin is a library call.
inline int BitCount16(unsigned v)
{
    // Adds bits in pairs, then nibbles, then bytes; the total of 16 bits is at most 16, which the
    // 0x1F mask keeps.
    v = v - ((v >> 1) & 0x5555u);
    v = (v & 0x3333u) + ((v >> 2) & 0x3333u);
    v = (v + (v >> 4)) & 0x0F0Fu;
    return static_cast<int>((v + (v >> 8)) & 0x1Fu);
}
}  // namespace

int TRowTable::CountWords(std::string_view t)
{
    const char* p = t.data();
    const std::size_t size = t.size();
    std::size_t i = 0;
    int n = 0;
    unsigned blankBefore = 1;  // before the row counts as a blank
#if defined(__SSE2__)
    // A word starts where a byte is not a blank and the byte before it is.
    const __m128i blank = _mm_set1_epi8(' ');
    // Each 16 bytes give a mask with one bit per blank; a word start is a non-blank bit whose
    // lower neighbour, or blankBefore carried from the previous block's top bit, is blank.
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank)));
        n += BitCount16(~blanks & ((blanks << 1) | blankBefore) & 0xFFFFu);
        blankBefore = blanks >> 15;
    }
#endif
    // Remaining bytes one at a time, same rule: in "ab  c" words start at bytes 0 and 4, giving 2.
    for (; i < size; ++i) {
        const unsigned isBlank = p[i] == ' ';
        n += static_cast<int>((isBlank ^ 1u) & blankBefore);
        blankBefore = isBlank;
    }
    // Capped so the count fits above EndBits and equals what Words returns for the row.
    return n < TOutputLine::Count ? n : TOutputLine::Count;
}

Str16 TRowTable::Value(std::size_t row, int k) const
{
    TWords words;
    // A k below 1 or beyond the row's words gives an empty value, not an error.
    if (k < 1 || k > Words(row, words)) return {};
    return smout::PadValue(words[static_cast<std::size_t>(k)]);
}

TOutputLine TRowTable::Line(std::size_t row) const
{
    TWords words;
    const int n = Words(row, words);
    TOutputLine line;
    for (int k = 1; k <= n; ++k)
        line.Value[static_cast<std::size_t>(k)] = smout::PadValue(words[static_cast<std::size_t>(k)]);
    return line;
}

TRowTable::TEntry TRowTable::at(std::size_t row) const
{
    // Only at checks the row number; operator[], front and back do not.
    if (row >= size()) throw std::out_of_range("table row " + std::to_string(row));
    return (*this)[row];
}
