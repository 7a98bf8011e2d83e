#include "model/FixedFormat.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace {

void Pad(std::string& out, std::size_t len, int width, bool left, std::string_view text)
{
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (!left && len < w) out.append(w - len, ' ');
    out += text;
    if (left && len < w) out.append(w - len, ' ');
}

}  // namespace

namespace {

void Fixed(std::string& out, double value, int width, int decimals, bool left)
{
    // Large enough for any double in fixed notation with the decimals the rows use.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) {
        const int n = std::snprintf(buf, sizeof buf, left ? "%-*.*f" : "%*.*f", width, decimals, value);
        out.append(buf, n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1) : 0);
        return;
    }
    const std::size_t len = static_cast<std::size_t>(r.ptr - buf);
    Pad(out, len, width, left, std::string_view(buf, len));
}

void Int(std::string& out, long long value, int width, bool left)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    const std::size_t len = static_cast<std::size_t>(r.ptr - buf);
    Pad(out, len, width, left, std::string_view(buf, len));
}

}  // namespace

void AppendFixed(std::string& out, double value, int width, int decimals) { Fixed(out, value, width, decimals, false); }

void AppendInt(std::string& out, long long value, int width) { Int(out, value, width, false); }

void AppendFormatted(std::string& out, std::string_view fmt, const TFormatArg* args, std::size_t count)
{
    std::size_t next = 0;
    auto take = [&](TFormatArg::TKind kind) -> const TFormatArg& {
        if (next >= count || args[next].Kind != kind)
            throw std::logic_error("format \"" + std::string(fmt) + "\": argument " + std::to_string(next + 1) +
                                   " does not match its conversion");
        return args[next++];
    };
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (++i < fmt.size() && fmt[i] == '%') {
            out += '%';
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
            Fixed(out, take(TFormatArg::Real).D, width, decimals, left);
        else if (conv == 'd')
            Int(out, take(TFormatArg::Int).I, width, left);
        else if (conv == 's') {
            const std::string_view s = take(TFormatArg::Text).S;
            Pad(out, s.size(), width, left, s);
        } else
            throw std::logic_error("format \"" + std::string(fmt) + "\": unsupported conversion");
    }
    if (next != count)
        throw std::logic_error("format \"" + std::string(fmt) + "\": " + std::to_string(count - next) + " argument(s) too many");
}
