#include "model/FixedFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

// Text gathered in a buffer on the stack and appended to the string in large pieces.
class TSink {
public:
    explicit TSink(std::string& out) : m_out(out) {}
    ~TSink() { Flush(); }
    void Put(char c)
    {
        if (m_n == sizeof m_buf) Flush();
        m_buf[m_n++] = c;
    }
    void Put(const char* s, std::size_t n)
    {
        if (n > sizeof m_buf - m_n) {
            Flush();
            if (n > sizeof m_buf) return m_out.append(s, n), void();
        }
        std::memcpy(m_buf + m_n, s, n);
        m_n += n;
    }
    void Spaces(std::size_t n)
    {
        if (n > sizeof m_buf - m_n) Flush();
        for (; n > sizeof m_buf; n -= sizeof m_buf)
            m_out.append(sizeof m_buf, ' ');
        std::memset(m_buf + m_n, ' ', n);
        m_n += n;
    }
    // Room for n characters more (n at most the buffer's size); Used(k) takes k of them.
    char* Room(std::size_t n)
    {
        if (n > sizeof m_buf - m_n) Flush();
        return m_buf + m_n;
    }
    void Used(std::size_t k) { m_n += k; }
    void Flush()
    {
        m_out.append(m_buf, m_n);
        m_n = 0;
    }

private:
    std::string& m_out;
    char m_buf[512];
    std::size_t m_n = 0;
};

void Pad(TSink& out, int width, bool left, const char* text, std::size_t len)
{
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (!left && len < w) out.Spaces(w - len);
    out.Put(text, len);
    if (left && len < w) out.Spaces(w - len);
}

constexpr std::uint64_t Pow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of value rounded to `decimals` places, half to even on the exact binary value as
// glibc's printf rounds, for the values a table holds (below 2^53, at most 6 decimals). The
// text ends at `end` and takes at most 32 characters before it; returns its start, nullptr
// when the value needs the general way.
const char* ShortFixed(char* end, double value, int decimals)
{
    if (decimals < 0 || decimals > 6 || !std::isfinite(value) || std::fabs(value) >= 9007199254740992.0) return nullptr;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 63;
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int shift;  // value = mantissa * 2^-shift
    if (exponent == 0)
        shift = 1074;
    else
        mantissa |= std::uint64_t{1} << 52, shift = 1075 - exponent;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * Pow10[decimals];
    std::uint64_t q;
    if (decimals <= 3 && shift > 0 && shift < 64) {
        // Most table values: mantissa * 1000 < 2^63, so 64 bits hold the exact product.
        const std::uint64_t m = mantissa * Pow10[decimals];
        const std::uint64_t rest = m & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        q = m >> shift;
        if (rest > half || (rest == half && (q & 1))) ++q;
    } else if (shift <= 0) {
        // An integer below 2^53: no rounding, and shift is 0 here.
        if (shift < 0 || scaled > ~std::uint64_t{0}) return nullptr;
        q = static_cast<std::uint64_t>(scaled);
    } else if (shift >= 127) {
        q = 0;  // far below half a unit of the last place
    } else {
        const unsigned __int128 whole = scaled >> shift;
        const unsigned __int128 rest = scaled - (whole << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (whole > ~std::uint64_t{0}) return nullptr;
        q = static_cast<std::uint64_t>(whole);
        if (rest > half || (rest == half && (q & 1))) ++q;
    }
    // A value that rounds to zero is written without its sign: the last bit of a sum that
    // cancels differs between platforms' maths libraries, and "-0.000" tells nothing.
    const bool zero = q == 0;
    // Written from the end: the decimals, the point, the whole part (at least one digit).
    char* p = end;
    for (int k = 0; k < decimals; ++k) {
        *--p = static_cast<char>('0' + q % 10);
        q /= 10;
    }
    if (decimals > 0) *--p = '.';
    while (q >= 100) {
        const std::size_t d = static_cast<std::size_t>(q % 100) * 2;
        q /= 100;
        *--p = DigitPairs[d + 1];
        *--p = DigitPairs[d];
    }
    if (q >= 10) {
        const std::size_t d = static_cast<std::size_t>(q) * 2;
        *--p = DigitPairs[d + 1];
        *--p = DigitPairs[d];
    } else {
        *--p = static_cast<char>('0' + q);
    }
    if (negative && !zero) *--p = '-';
    return p;
}

// Drops the sign of a number whose printed digits are all zero ("-0.00000000" as "0.00000000").
std::size_t UnsignedZero(char* buf, std::size_t len)
{
    if (len < 2 || buf[0] != '-') return len;
    for (std::size_t k = 1; k < len; ++k)
        if (buf[k] != '0' && buf[k] != '.') return len;
    std::memmove(buf, buf + 1, len - 1);
    return len - 1;
}

void Fixed(TSink& out, double value, int width, int decimals, bool left)
{
    // A table's number, right-aligned: the text is written after 32 spaces and the field is
    // taken from its end, all in pieces of fixed size, which need no calls to memset and memcpy.
    if (!left && width <= 32) {
        char field[96];
        std::memset(field, ' ', sizeof field);
        if (const char* start = ShortFixed(field + 64, value, decimals)) {
            const std::size_t len = static_cast<std::size_t>(field + 64 - start);
            const std::size_t n = std::max(len, static_cast<std::size_t>(std::max(width, 0)));
            std::memcpy(out.Room(32), field + 64 - n, 32);
            out.Used(n);
            return;
        }
    }
    char shortBuf[32];
    if (const char* text = ShortFixed(shortBuf + 32, value, decimals)) {
        Pad(out, width, left, text, static_cast<std::size_t>(shortBuf + 32 - text));
        return;
    }
    // Large enough for any double in fixed notation with the decimals the rows use.
    char buf[400];
    std::size_t len = 0;
    {
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        if (r.ec != std::errc()) {
            // Hundreds of decimals: room for the 309 digits of the largest double and the point.
            std::string big(static_cast<std::size_t>(decimals) + 320, '\0');
            const auto b = std::to_chars(big.data(), big.data() + big.size(), value, std::chars_format::fixed, decimals);
            const std::size_t n = UnsignedZero(big.data(), static_cast<std::size_t>(b.ptr - big.data()));
            return Pad(out, width, left, big.data(), n);
        }
        len = UnsignedZero(buf, static_cast<std::size_t>(r.ptr - buf));
    }
    Pad(out, width, left, buf, len);
}

void Int(TSink& out, long long value, int width, bool left)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    Pad(out, width, left, buf, static_cast<std::size_t>(r.ptr - buf));
}

}  // namespace

void AppendFixed(std::string& out, double value, int width, int decimals)
{
    TSink sink(out);
    Fixed(sink, value, width, decimals, false);
}

std::string FixedText(double value, int decimals)
{
    std::string s;
    AppendFixed(s, value, 0, decimals);
    return s;
}

void AppendInt(std::string& out, long long value, int width)
{
    TSink sink(out);
    Int(sink, value, width, false);
}

TLineFormat::TLineFormat(std::string_view fmt) : m_fmt(fmt)
{
    TPart part;
    std::string text;  // "%%" is taken as one '%' of plain text
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            text += fmt[i];
            continue;
        }
        if (++i < fmt.size() && fmt[i] == '%') {
            text += '%';
            continue;
        }
        if (i < fmt.size() && fmt[i] == '-') part.Left = true, ++i;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9')
            part.Width = part.Width * 10 + (fmt[i++] - '0');
        if (i < fmt.size() && fmt[i] == '.') {
            part.Decimals = 0;
            while (++i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9')
                part.Decimals = part.Decimals * 10 + (fmt[i] - '0');
        }
        part.Conv = i < fmt.size() ? fmt[i] : '\0';
        if (part.Conv != 'f' && part.Conv != 'd' && part.Conv != 's')
            throw std::logic_error("format \"" + std::string(fmt) + "\": unsupported conversion");
        m_parts.push_back(part);
        m_parts.back().From = m_text.size();
        m_parts.back().Length = text.size();
        m_text += text;
        text.clear();
        part = TPart{};
    }
    part.From = m_text.size();
    part.Length = text.size();
    m_text += text;
    m_text += "\r\n";
    part.Length += 2;
    m_parts.push_back(part);
}

void TLineFormat::AppendLine(std::string& out, const TFormatArg* args, std::size_t count) const
{
    if (count + 1 != m_parts.size())
        throw std::logic_error("format \"" + m_fmt + "\": " + std::to_string(count) + " argument(s) for " +
                               std::to_string(m_parts.size() - 1) + " conversion(s)");
    TSink sink(out);
    const char* text = m_text.data();
    for (std::size_t k = 0; k < count; ++k) {
        const TPart& p = m_parts[k];
        sink.Put(text + p.From, p.Length);
        const TFormatArg& a = args[k];
        const TFormatArg::TKind kind = p.Conv == 'f' ? TFormatArg::Real : p.Conv == 'd' ? TFormatArg::Int : TFormatArg::Text;
        if (a.Kind != kind)
            throw std::logic_error("format \"" + m_fmt + "\": argument " + std::to_string(k + 1) +
                                   " does not match its conversion");
        if (kind == TFormatArg::Real)
            Fixed(sink, a.D, p.Width, p.Decimals, p.Left);
        else if (kind == TFormatArg::Int)
            Int(sink, a.I, p.Width, p.Left);
        else
            Pad(sink, p.Width, p.Left, a.S.data(), a.S.size());
    }
    sink.Put(text + m_parts.back().From, m_parts.back().Length);
}

void AppendFormatted(std::string& out, std::string_view fmt, const TFormatArg* args, std::size_t count)
{
    std::size_t next = 0;
    auto take = [&](TFormatArg::TKind kind) -> const TFormatArg& {
        if (next >= count || args[next].Kind != kind)
            throw std::logic_error("format \"" + std::string(fmt) + "\": argument " + std::to_string(next + 1) +
                                   " does not match its conversion");
        return args[next++];
    };
    TSink sink(out);
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        if (c != '%') {
            sink.Put(c);
            continue;
        }
        if (++i < fmt.size() && fmt[i] == '%') {
            sink.Put('%');
            continue;
        }
        bool left = false;
        if (i < fmt.size() && fmt[i] == '-') left = true, ++i;
        int width = 0, decimals = 6;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9')
            width = width * 10 + (fmt[i++] - '0');
        if (i < fmt.size() && fmt[i] == '.') {
            decimals = 0;
            while (++i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9')
                decimals = decimals * 10 + (fmt[i] - '0');
        }
        const char conv = i < fmt.size() ? fmt[i] : '\0';
        if (conv == 'f')
            Fixed(sink, take(TFormatArg::Real).D, width, decimals, left);
        else if (conv == 'd')
            Int(sink, take(TFormatArg::Int).I, width, left);
        else if (conv == 's') {
            const std::string_view s = take(TFormatArg::Text).S;
            Pad(sink, width, left, s.data(), s.size());
        } else
            throw std::logic_error("format \"" + std::string(fmt) + "\": unsupported conversion");
    }
    if (next != count)
        throw std::logic_error("format \"" + std::string(fmt) + "\": " + std::to_string(count - next) + " argument(s) too many");
}
