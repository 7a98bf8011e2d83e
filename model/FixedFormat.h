#pragma once
// printf-style formatting of output rows without printf: the day tables are the bulk of the
// output, and glibc's float printing costs more than the crop model's day. Only what the rows
// use is supported: "%Nd", "%N.Mf" and "%Ns", each also left-aligned ("%-Nd"), width N optional,, "%%" and plain text.
// Numbers are written by std::to_chars, which gives the same digits and rounding as printf
// (the exact decimal value rounded half to even), in the "C" format whatever the locale, but a
// number that rounds to zero has no sign: "0.000" where printf writes "-0.000".
#include <string>
#include <string_view>
#include <vector>

struct TFormatArg {
    enum TKind { Int, Real, Text } Kind;
    long long I = 0;
    double D = 0;
    std::string_view S;
    TFormatArg(int v) : Kind(Int), I(v) {}
    TFormatArg(long v) : Kind(Int), I(v) {}
    TFormatArg(long long v) : Kind(Int), I(v) {}
    TFormatArg(double v) : Kind(Real), D(v) {}
    TFormatArg(const char* v) : Kind(Text), S(v) {}
    TFormatArg(std::string_view v) : Kind(Text), S(v) {}
    TFormatArg(const std::string& v) : Kind(Text), S(v) {}
};

// Appends a number right-aligned in `width` characters, as "%*.*f" and "%*d" do.
void AppendFixed(std::string& out, double value, int width, int decimals);
void AppendInt(std::string& out, long long value, int width);
// The number alone, as "%.*f" with the sign rule above.
std::string FixedText(double value, int decimals);

// Appends fmt with its conversions filled from args. Throws std::logic_error when a conversion
// does not match its argument or the number of arguments differs (a fault of the caller).
void AppendFormatted(std::string& out, std::string_view fmt, const TFormatArg* args, std::size_t count);

template <typename... A>
void AppendFormat(std::string& out, std::string_view fmt, const A&... args)
{
    const TFormatArg list[] = {TFormatArg(args)..., TFormatArg(0)};
    AppendFormatted(out, fmt, list, sizeof...(A));
}

// A format parsed once, for the day rows that are written many times with it: the same text
// as AppendFormatLine with the same format.
class TLineFormat {
public:
    // Throws std::logic_error on a conversion that AppendFormatted does not support.
    explicit TLineFormat(std::string_view fmt);
    template <typename... A>
    void AppendLine(std::string& out, const A&... args) const
    {
        const TFormatArg list[] = {TFormatArg(args)..., TFormatArg(0)};
        AppendLine(out, list, sizeof...(A));
    }
    void AppendLine(std::string& out, const TFormatArg* args, std::size_t count) const;

private:
    // Plain text up to a conversion, and the conversion ('\0' after the last one).
    struct TPart {
        std::size_t From = 0, Length = 0;
        char Conv = '\0';
        bool Left = false;
        int Width = 0, Decimals = 6;
    };
    std::string m_fmt;
    std::string m_text;  // the plain text of every part, the last one ending in CR LF
    std::vector<TPart> m_parts;
};

// The same as a line: fmt, its values and CR LF.
template <typename... A>
void AppendFormatLine(std::string& out, std::string_view fmt, const A&... args)
{
    AppendFormat(out, fmt, args...);
    out += "\r\n";
}

template <typename... A>
std::string FormatText(std::string_view fmt, const A&... args)
{
    std::string s;
    AppendFormat(s, fmt, args...);
    return s;
}
