#pragma once
// A table of rows of blank-separated values: the day tables of the detailed output file and
// the year tables of the summary files. Long studies hold millions of rows, so a row is kept
// as the text the file had (one buffer for the table) and its values are split out when asked
// for: each value is the word right-aligned in 8 characters (a longer word stays whole), cut
// to 16, as the readers have always handed them out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "textio/Str16.h"

class TRowTable {
public:
    // Words 1..Count of a row as written; Word[0] is unused so the numbering matches the files.
    using TWords = std::array<std::string_view, TOutputLine::Count + 1>;

    // A row handed out whole, for code that walks the table as a keyed list.
    struct TEntry {
        std::string_view Key;  // word 1 as written
        TOutputLine Object;    // the values, padded
    };

    // Rows are made as they are reached, so the iterator hands out values, not references.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TEntry;

        const_iterator() = default;
        const_iterator(const TRowTable* t, std::size_t i) : m_table(t), m_row(i) {}
        TEntry operator*() const { return (*m_table)[m_row]; }
        const_iterator& operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            auto c = *this;
            ++m_row;
            return c;
        }
        bool operator==(const const_iterator& o) const { return m_row == o.m_row; }

    private:
        const TRowTable* m_table = nullptr;
        std::size_t m_row = 0;
    };

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    void clear();
    // Empties the table and gives its memory back.
    void Release();
    // Room for rows of about bytes characters in all, so reading a table need not regrow.
    void reserve(std::size_t rows, std::size_t bytes);
    // Gives back the room a table did not use.
    void ShrinkToFit();

    // Adds a row of blank-separated words (the line without its break); a row without words
    // is kept as an empty row.
    void Add(std::string_view row);

    // The row's text as stored.
    std::string_view Text(std::size_t row) const
    {
        const std::size_t from = row == 0 ? 0 : End(row - 1);
        return std::string_view(m_text).substr(from, End(row) - from);
    }
    std::string_view Key(std::size_t row) const;
    // Fills words[1..n] and returns n, the number of words the row has up to Count.
    int Words(std::size_t row, TWords& words) const;
    // What Words returns, without the words: checks of whole tables need only the counts,
    // which are counted once, as the row is added.
    int WordCount(std::size_t row) const { return static_cast<int>(m_ends[row] >> EndBits); }
    // Value k (1..Count) of the row, padded; empty when the row has fewer words.
    Str16 Value(std::size_t row, int k) const;
    TOutputLine Line(std::size_t row) const;

    TEntry operator[](std::size_t row) const { return {Key(row), Line(row)}; }
    TEntry at(std::size_t row) const;
    TEntry front() const { return (*this)[0]; }
    TEntry back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // What the table keeps, in bytes.
    std::size_t Bytes() const { return m_text.capacity() + m_ends.capacity() * sizeof(std::uint64_t); }
    std::size_t TextSize() const { return m_text.size(); }

private:
    static int CountWords(std::string_view row);

    std::string m_text;  // the rows one after the other
    // Per row: where its text ends in m_text (the low bits) and its word count up to Count.
    static constexpr int EndBits = 56;
    std::vector<std::uint64_t> m_ends;
    std::size_t End(std::size_t row) const
    {
        return static_cast<std::size_t>(m_ends[row] & ((std::uint64_t{1} << EndBits) - 1));
    }
};

