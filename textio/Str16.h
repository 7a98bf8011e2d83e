#pragma once
// Short output values: every value read from the model's output is kept as text.
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An 8-bit string of at most 16 characters; longer text is cut.
class Str16 {
public:
    static constexpr std::size_t Capacity = 16;

    Str16() = default;
    Str16(std::string_view s) { assign(s); }  // NOLINT: converts like the short string it stands for
    Str16(const char* s) { assign(std::string_view(s)); }
    Str16(const std::string& s) { assign(std::string_view(s)); }

    Str16& operator=(std::string_view s) { assign(s); return *this; }
    Str16& operator=(const std::string& s) { assign(std::string_view(s)); return *this; }
    Str16& operator=(const char* s) { assign(std::string_view(s)); return *this; }

    void assign(std::string_view s)
    {
        m_len = static_cast<unsigned char>(s.size() < Capacity ? s.size() : Capacity);
        if (m_len > 0) std::memcpy(m_data.data(), s.data(), m_len);  // an empty view may have no data
    }
    void clear() { m_len = 0; }

    std::string_view view() const { return {m_data.data(), m_len}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }  // NOLINT
    std::size_t size() const { return m_len; }
    bool empty() const { return m_len == 0; }

    friend bool operator==(const Str16& a, const Str16& b) { return a.view() == b.view(); }
    friend bool operator==(const Str16& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const Str16& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const Str16& a, const std::string& b) { return a.view() == std::string_view(b); }

private:
    std::array<char, Capacity> m_data{};
    unsigned char m_len = 0;
};

// One table line of the model's output: values 1 to 25, as text.
class TOutputLine {
public:
    static constexpr int Count = 25;
    // Value[k] for k in 1..25; Value[0] is unused so the numbering matches the files.
    std::array<Str16, Count + 1> Value{};

    void Clear()
    {
        for (auto& v : Value) v.clear();
    }
};

// The values of a TOutputLine that it holds cut, whole, by their number (1..25): for outputs
// that give every value as the file wrote it. Most lines have none, and then this costs no heap.
using TLongValues = std::vector<std::pair<int, std::string>>;
