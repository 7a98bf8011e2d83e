#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>
#include <type_traits>

#include "ResultsCommand.h"
#include "output/DetailedOutput.h"
#include "output/SummaryOutput.h"

using nlohmann::json;

namespace {

bool ValidUtf8(std::string_view s)
{
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (len == 0 || i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        const auto c1 = static_cast<unsigned char>(s[i + 1]);
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 >= 0x90))
            return false;
        i += len;
    }
    return true;
}

// The files are 8-bit text: valid UTF-8 passes unchanged, anything else is taken as Latin-1.
std::string Utf8(std::string_view s)
{
    if (ValidUtf8(s)) return std::string(s);
    std::string out;
    out.reserve(s.size() * 2);
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

json Text(std::string_view s) { return Utf8(s); }

// A run's key (its name as the reader keeps it, cut to 16 characters) as the file wrote it.
std::string_view RunKey(std::string_view key, const THeader& h)
{
    return key == h.RunName.view() ? h.Whole(&THeader::RunName) : key;
}

// Value k of a line, whole.
std::string_view LineValue(const TOutputLine& line, const TLongValues& whole, int k)
{
    for (const auto& [no, value] : whole)
        if (no == k) return value;
    return line.Value[static_cast<std::size_t>(k)].view();
}

// The 25 values with the trailing empty ones dropped.
json Row(const TOutputLine& line, const TLongValues& whole)
{
    int last = TOutputLine::Count;
    while (last > 0 && line.Value[static_cast<std::size_t>(last)].empty()) --last;
    json a = json::array();
    for (int k = 1; k <= last; ++k) a.push_back(Text(LineValue(line, whole, k)));
    return a;
}

// A row word as the readers pad it (right-aligned in 8 characters), but never cut: a value of
// more than 16 characters is given whole, as the file has it. buf holds a padded short word.
constexpr std::size_t PadWidth = 8;
std::string_view PaddedWhole(std::string_view word, std::array<char, PadWidth>& buf)
{
    if (word.size() >= PadWidth) return word;
    const std::size_t pad = PadWidth - word.size();
    std::memset(buf.data(), ' ', pad);
    if (!word.empty()) std::memcpy(buf.data() + pad, word.data(), word.size());
    return {buf.data(), PadWidth};
}

// The values of a table row, taken from the row's text so that none is cut.
json RowValues(const TRowTable& table, std::size_t row)
{
    TRowTable::TWords words;
    const int n = table.Words(row, words);
    std::array<char, PadWidth> buf;
    json a = json::array();
    for (int k = 1; k <= n; ++k) a.push_back(Text(PaddedWhole(words[static_cast<std::size_t>(k)], buf)));
    return a;
}

json Rows(const TRowTable& days)
{
    json a = json::array();
    for (std::size_t i = 0; i < days.size(); ++i)
        a.push_back({{"key", Text(days.Key(i))}, {"Value", RowValues(days, i)}});
    return a;
}

json HeaderJson(const THeader& h)
{
    return {{"RunName", Text(h.Whole(&THeader::RunName))},   {"RunYear", Text(h.Whole(&THeader::RunYear))},
            {"RainYear", Text(h.Whole(&THeader::RainYear))}, {"WeatherName", Text(h.WeatherName)},
            {"WeatherFile", Text(h.WeatherFile)},  {"RainName", Text(h.RainName)},
            {"RainFile", Text(h.RainFile)},        {"CropName", Text(h.CropName)},
            {"CropFile", Text(h.CropFile)},        {"SoilName", Text(h.SoilName)},
            {"SoilFile", Text(h.SoilFile)},        {"Start", Text(h.Start)},
            {"SowingDate", Text(h.SowingDate)},    {"EmergenceDate", Text(h.EmergenceDate)},
            {"StartDay", Text(h.StartDay)}};
}

json PotentialJson(const std::string& key, const TPotentialOutput& p)
{
    return {{"key", Text(RunKey(key, p.Header))},
            {"Header", HeaderJson(p.Header)},
            {"Days", Rows(p.Days)},
            {"Summary", Row(p.Summary, p.SummaryLong)}};
}

// Every member of a balance's JSON object, its key and title included.
constexpr std::size_t BalanceMembers = 33;
std::array<std::pair<const char*, std::string_view>, BalanceMembers> BalanceFields(std::string_view key, const TWaterBalance& b)
{
    return {{
        {"key", key == b.RunName.view() ? b.Whole(&TWaterBalance::RunName) : key},
        {"Title", b.Title},
        {"RunName", b.Whole(&TWaterBalance::RunName)},
        {"RunYear", b.Whole(&TWaterBalance::RunYear)},
        {"RainYear", b.Whole(&TWaterBalance::RainYear)},
        {"Change1", b.Whole(&TWaterBalance::Change1)},
        {"Change2", b.Whole(&TWaterBalance::Change2)},
        {"ToAtmos", b.Whole(&TWaterBalance::ToAtmos)},
        {"CheckSum1", b.Whole(&TWaterBalance::CheckSum1)},
        {"Checksum2", b.Whole(&TWaterBalance::Checksum2)},
        {"InitMaxRootZone", b.Whole(&TWaterBalance::InitMaxRootZone)},
        {"InitSurfStorage", b.Whole(&TWaterBalance::InitSurfStorage)},
        {"Irrigation", b.Whole(&TWaterBalance::Irrigation)},
        {"Rainfall", b.Whole(&TWaterBalance::Rainfall)},
        {"TotalInitIn", b.Whole(&TWaterBalance::TotalInitIn)},
        {"FinalMaxRootZone", b.Whole(&TWaterBalance::FinalMaxRootZone)},
        {"FinalSurfStorage", b.Whole(&TWaterBalance::FinalSurfStorage)},
        {"EvapWaterSurface", b.Whole(&TWaterBalance::EvapWaterSurface)},
        {"EvapSoilSurface", b.Whole(&TWaterBalance::EvapSoilSurface)},
        {"Transpiration", b.Whole(&TWaterBalance::Transpiration)},
        {"SurfaceRunoff", b.Whole(&TWaterBalance::SurfaceRunoff)},
        {"LostToDeepSoil", b.Whole(&TWaterBalance::LostToDeepSoil)},
        {"TotalFinalOut", b.Whole(&TWaterBalance::TotalFinalOut)},
        {"InitialWaterStock", b.Whole(&TWaterBalance::InitialWaterStock)},
        {"Infiltration", b.Whole(&TWaterBalance::Infiltration)},
        {"AddedByRootGrowth", b.Whole(&TWaterBalance::AddedByRootGrowth)},
        {"CapillaryRise", b.Whole(&TWaterBalance::CapillaryRise)},
        {"TotalInitInRoot", b.Whole(&TWaterBalance::TotalInitInRoot)},
        {"FinalWaterStock", b.Whole(&TWaterBalance::FinalWaterStock)},
        {"EvapSoilSurfaceRoot", b.Whole(&TWaterBalance::EvapSoilSurfaceRoot)},
        {"TranspirationRoot", b.Whole(&TWaterBalance::TranspirationRoot)},
        {"Perculation", b.Whole(&TWaterBalance::Perculation)},
        {"FinalOut", b.Whole(&TWaterBalance::FinalOut)},
    }};
}

json BalanceJson(const std::string& key, const TWaterBalance& b)
{
    json j = json::object();
    for (const auto& [name, value] : BalanceFields(key, b)) j[name] = Text(value);
    return j;
}

json NutrientsJson(const std::string& key, const TNutrients& n)
{
    const std::string_view name = n.LongRunName.empty() ? n.RunName.view() : std::string_view(n.LongRunName);
    json j{{"key", Text(key == n.RunName.view() ? name : key)}, {"RunName", Text(name)}};
    const std::pair<const char*, TNutrients::TField> fields[] = {
        {"bas", &TNutrients::bas},
        {"rec", &TNutrients::rec},
        {"Leaves", &TNutrients::Leaves},
        {"Stems", &TNutrients::Stems},
        {"StorageOrgan", &TNutrients::StorageOrgan},
        {"Ratio", &TNutrients::Ratio},
        {"HarvestIndex", &TNutrients::HarvestIndex},
        {"FertilizerN", &TNutrients::FertilizerN},
        {"FertilizerP", &TNutrients::FertilizerP},
        {"FertilizerK", &TNutrients::FertilizerK},
    };
    for (const auto& [name, f] : fields) j[name] = json::array({Text(n.Whole(f, 1)), Text(n.Whole(f, 2)), Text(n.Whole(f, 3))});
    return j;
}

json SumRunJson(const std::string& key, const TPotentialOutputSum& r)
{
    return {{"key", Text(key)},
            {"RunName", Text(r.RunName)},
            {"WeatherName", Text(r.WeatherName)},
            {"WeatherFile", Text(r.WeatherFile)},
            {"RainName", Text(r.RainName)},
            {"RainFile", Text(r.RainFile)},
            {"CropName", Text(r.CropName)},
            {"CropFile", Text(r.CropFile)},
            {"SoilName", Text(r.SoilName)},
            {"SoilFile", Text(r.SoilFile)},
            {"Groundwater", Text(r.Groundwater)},
            {"Years", Rows(r.Years)},
            {"Summary", json::array({Row(r.Summary[1], r.SummaryLong[1]), Row(r.Summary[2], r.SummaryLong[2]),
                                     Row(r.Summary[3], r.SummaryLong[3])})}};
}

json WaterJson(const TListEntry<TWaterLimitedOutput>& e)
{
    json w = PotentialJson(e.Key, e.Object);
    w["RainYear"] = Text(e.Object.RainYear.view());
    w["Info"] = json::array({Text(e.Object.Info[1]), Text(e.Object.Info[2]), Text(e.Object.Info[3])});
    return w;
}

// The day tables are most of the output: their text is made here directly, byte for byte as
// the JSON library writes it (members sorted, no blanks, only '"', '\\' and control characters
// escaped, those without a short form as \u00xx).
void AppendEscaped(std::string& to, std::string_view s)
{
    static const char Hex[] = "0123456789abcdef";
    to += '"';
    std::size_t from = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        to.append(s, from, i - from);
        from = i + 1;
        switch (c) {
        case '"': to += "\\\""; break;
        case '\\': to += "\\\\"; break;
        case '\b': to += "\\b"; break;
        case '\t': to += "\\t"; break;
        case '\n': to += "\\n"; break;
        case '\f': to += "\\f"; break;
        case '\r': to += "\\r"; break;
        default:
            to += "\\u00";
            to += Hex[c >> 4];
            to += Hex[c & 0xF];
        }
    }
    to.append(s, from, s.size() - from);
    to += '"';
}

// ASCII text with nothing to escape, which goes out as it is: no byte below a blank, none
// past 0x7F, no '"' and no '\\'. Sixteen bytes at a time; most texts here are short.
bool Plain(std::string_view s)
{
    const char* p = s.data();
    std::size_t n = s.size();
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' '), quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    for (; n >= 16; p += 16, n -= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Signed: bytes past 0x7F are negative, so below a blank too.
        const __m128i bad = _mm_or_si128(_mm_cmplt_epi8(v, blank),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
        if (_mm_movemask_epi8(bad) != 0) return false;
    }
#endif
    bool bad = false;
    for (; n > 0; ++p, --n) {
        const auto c = static_cast<unsigned char>(*p);
        bad |= c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
    }
    return !bad;
}

void AppendText(std::string& to, std::string_view s)
{
    if (Plain(s)) {
        to += '"';
        to += s;
        to += '"';
        return;
    }
    if (ValidUtf8(s))
        AppendEscaped(to, s);
    else
        AppendEscaped(to, Utf8(s));
}

void AppendRow(std::string& to, const TOutputLine& line, const TLongValues& whole)
{
    int last = TOutputLine::Count;
    while (last > 0 && line.Value[static_cast<std::size_t>(last)].empty()) --last;
    to += '[';
    for (int k = 1; k <= last; ++k) {
        if (k > 1) to += ',';
        AppendText(to, LineValue(line, whole, k));
    }
    to += ']';
}

// A row's item of Rows(days).dump() when nothing in it needs escaping, which holds for every
// row the model writes, written to out (room for OutRowRoom bytes). False, with nothing
// written, for a row that needs the general path or is too long for the room.
constexpr std::size_t OutRowRoom = 1024;
bool PlainRowText(std::string_view text, const TRowTable::TWords& words, int count, char* out, std::size_t& written)
{
    // The words (no longer than the row), up to 8 blanks of padding, quotes and a comma for
    // each of 25 values, the key again and the frame.
    const std::string_view key = count > 0 ? words[1] : std::string_view();
    if (text.size() + key.size() + 25 * 11 + 32 > OutRowRoom || !Plain(text)) return false;
    constexpr std::size_t Width = PadWidth;
    char* o = out;
    constexpr std::string_view ValueStart = "{\"Value\":[";
    std::memcpy(o, ValueStart.data(), ValueStart.size());
    o += ValueStart.size();
    for (int k = 1; k <= count; ++k) {
        const std::string_view word = words[static_cast<std::size_t>(k)];
        if (k > 1) *o++ = ',';
        *o++ = '"';
        if (word.size() < Width) {
            std::memset(o, ' ', Width);
            std::memcpy(o + Width - word.size(), word.data(), word.size());
            o += Width;
        } else {
            std::memcpy(o, word.data(), word.size());
            o += word.size();
        }
        *o++ = '"';
    }
    constexpr std::string_view KeyStart = "],\"key\":\"";
    std::memcpy(o, KeyStart.data(), KeyStart.size());
    o += KeyStart.size();
    if (!key.empty()) std::memcpy(o, key.data(), key.size());  // an empty row has no key, and no data
    o += key.size();
    *o++ = '"';
    *o++ = '}';
    written = static_cast<std::size_t>(o - out);
    return true;
}

// Rows(days).dump().
void AppendRows(std::string& to, const TRowTable& days)
{
    to += '[';
    char buf[OutRowRoom];
    TRowTable::TWords words;
    std::array<char, PadWidth> pad;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (i > 0) to += ',';
        const int count = days.Words(i, words);
        std::size_t n = 0;
        if (PlainRowText(days.Text(i), words, count, buf, n)) {
            to.append(buf, n);
            continue;
        }
        to += "{\"Value\":[";
        for (int k = 1; k <= count; ++k) {
            if (k > 1) to += ',';
            AppendText(to, PaddedWhole(words[static_cast<std::size_t>(k)], pad));
        }
        to += "],\"key\":";
        AppendText(to, count > 0 ? words[1] : std::string_view());
        to += '}';
    }
    to += ']';
}

// "name":text for each member: the first after sep, the others after a comma.
void AppendMembers(std::string& to, std::span<const std::pair<const char*, std::string_view>> members, char sep)
{
    for (const auto& [name, value] : members) {
        to += sep;
        sep = ',';
        to += '"';
        to += name;
        to += "\":";
        AppendText(to, value);
    }
}

// BalanceJson(key, b).dump(), the members in the order the JSON library sorts them.
void AppendBalance(std::string& to, std::string_view key, const TWaterBalance& b)
{
    static const std::array<std::size_t, BalanceMembers> sorted = [] {
        const auto names = BalanceFields({}, TWaterBalance());
        std::array<std::size_t, BalanceMembers> order{};
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t x, std::size_t y) { return std::string_view(names[x].first) < names[y].first; });
        return order;
    }();
    const auto fields = BalanceFields(key, b);
    std::array<std::pair<const char*, std::string_view>, BalanceMembers> inOrder;
    for (std::size_t i = 0; i < sorted.size(); ++i) inOrder[i] = fields[sorted[i]];
    AppendMembers(to, inOrder, '{');
    to += '}';
}

// HeaderJson(h).dump(): one per run, so it matters as much as the rows.
void AppendHeader(std::string& to, const THeader& h)
{
    const std::pair<const char*, std::string_view> members[] = {
        {"CropFile", h.CropFile},          {"CropName", h.CropName},       {"EmergenceDate", h.EmergenceDate},
        {"RainFile", h.RainFile},          {"RainName", h.RainName},       {"RainYear", h.Whole(&THeader::RainYear)},
        {"RunName", h.Whole(&THeader::RunName)},  {"RunYear", h.Whole(&THeader::RunYear)}, {"SoilFile", h.SoilFile},
        {"SoilName", h.SoilName},          {"SowingDate", h.SowingDate},   {"Start", h.Start},
        {"StartDay", h.StartDay},          {"WeatherFile", h.WeatherFile}, {"WeatherName", h.WeatherName},
    };
    AppendMembers(to, members, '{');
    to += '}';
}

// PotentialJson(key, p).dump() and WaterJson(e).dump(), the members in sorted order.
void AppendPotential(std::string& to, const std::string& key, const TPotentialOutput& p,
                     const TWaterLimitedOutput* water = nullptr)
{
    to += "{\"Days\":";
    AppendRows(to, p.Days);
    to += ",\"Header\":";
    AppendHeader(to, p.Header);
    if (water) {
        to += ",\"Info\":[";
        for (std::size_t k = 1; k <= 3; ++k) {
            if (k > 1) to += ',';
            AppendText(to, water->Info[k]);
        }
        to += "],\"RainYear\":";
        AppendText(to, water->RainYear.view());
    }
    to += ",\"Summary\":";
    AppendRow(to, p.Summary, p.SummaryLong);
    to += ",\"key\":";
    AppendText(to, RunKey(key, p.Header));
    to += '}';
}

// SumRunJson(key, r).dump(), the members in sorted order.
template <class TSumRun>
void AppendSumRun(std::string& to, const std::string& key, const TSumRun& r)
{
    const std::pair<const char*, std::string_view> texts[] = {
        {"CropFile", r.CropFile},   {"CropName", r.CropName}, {"Groundwater", r.Groundwater},
        {"RainFile", r.RainFile},   {"RainName", r.RainName}, {"RunName", r.RunName},
        {"SoilFile", r.SoilFile},   {"SoilName", r.SoilName},
    };
    AppendMembers(to, texts, '{');
    to += ",\"Summary\":[";
    for (std::size_t k = 1; k <= 3; ++k) {
        if (k > 1) to += ',';
        AppendRow(to, r.Summary[k], r.SummaryLong[k]);
    }
    to += "],\"WeatherFile\":";
    AppendText(to, r.WeatherFile);
    to += ",\"WeatherName\":";
    AppendText(to, r.WeatherName);
    to += ",\"Years\":";
    AppendRows(to, r.Years);
    to += ",\"key\":";
    AppendText(to, key);
    to += '}';
}

// "name":[item,item,...], every item made on its own, so only about a megabyte of text is held.
// With a list that is not const, each item is removed once written.
template <class TList, class TAppend>
void StreamArray(std::ostream& os, const char* name, TList& list, TAppend append)
{
    os << '"' << name << "\":[";
    // Items are gathered up to about a megabyte a write: standard output is unbuffered when it
    // is synchronised with C's, and a write a run costs more than the text.
    constexpr std::size_t Chunk = 1 << 20;
    std::string text;
    text.reserve(Chunk + Chunk / 4);
    bool first = true;
    auto flush = [&] {
        os.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    };
    auto write = [&](const auto& e) {
        if (!first) text += ',';
        first = false;
        append(text, e);
        if (text.size() >= Chunk) flush();
    };
    if constexpr (std::is_const_v<TList>) {
        for (const auto& e : list) write(e);
    } else {
        for (; !list.empty(); list.pop_front()) write(list.front());
    }
    flush();
    os << ']';
}

// An appender from a function that makes the item as a JSON value.
template <class TToJson>
auto Dumped(TToJson toJson)
{
    return [toJson](std::string& to, const auto& e) { to += toJson(e).dump(); };
}

const char* Bool(bool b) { return b ? "true" : "false"; }

}  // namespace

json DetailedToJson(const TDetailedOutput& out)
{
    const TRunOutput& d = out.Data;
    json j{{"FileName", Text(out.FileName)},
           {"HasGroundwater", d.HasGroundwater},
           {"HasWaterLimited", d.HasWaterLimited},
           {"HasWaterBalance", d.HasWaterBalance},
           {"HasRootZone", d.HasRootZone},
           {"HasNutrients", d.HasNutrients}};
    json& pot = j["PotentialList"] = json::array();
    for (const auto& e : d.PotentialList) pot.push_back(PotentialJson(e.Key, e.Object));
    json& water = j["WaterList"] = json::array();
    for (const auto& e : d.WaterList)
        water.push_back(WaterJson(e));
    json& balance = j["BalanceList"] = json::array();
    for (const auto& e : d.BalanceList) balance.push_back(BalanceJson(e.Key, e.Object));
    json& nutrients = j["NutrientsList"] = json::array();
    for (const auto& e : d.NutrientsList) nutrients.push_back(NutrientsJson(e.Key, e.Object));
    return j;
}

json SummaryToJson(const TSummaryOutput& out)
{
    json j;
    json& pot = j["PotentialOutputList"] = json::array();
    for (const auto& e : out.PotentialOutputList) pot.push_back(SumRunJson(e.Key, e.Object));
    json& water = j["WaterLimitedOutputList"] = json::array();
    for (const auto& e : out.WaterLimitedOutputList) water.push_back(SumRunJson(e.Key, e.Object));
    j["Summary"] = {{"Years", Rows(out.Summary.Years)}};
    return j;
}

// The members in the order the JSON library sorts them, so the bytes are those of
// DetailedToJson(out).dump().
namespace {
// TOut is const, or not when the runs are to be freed as they are written.
template <class TOut>
void WriteDetailed(TOut& out, std::ostream& os)
{
    auto& d = out.Data;
    os << '{';
    StreamArray(os, "BalanceList", d.BalanceList,
                [](std::string& to, const auto& e) { AppendBalance(to, e.Key, e.Object); });
    os << ",\"FileName\":" << Text(out.FileName).dump() << ",\"HasGroundwater\":" << Bool(d.HasGroundwater)
       << ",\"HasNutrients\":" << Bool(d.HasNutrients) << ",\"HasRootZone\":" << Bool(d.HasRootZone)
       << ",\"HasWaterBalance\":" << Bool(d.HasWaterBalance) << ",\"HasWaterLimited\":" << Bool(d.HasWaterLimited)
       << ',';
    StreamArray(os, "NutrientsList", d.NutrientsList,
                Dumped([](const auto& e) { return NutrientsJson(e.Key, e.Object); }));
    os << ',';
    StreamArray(os, "PotentialList", d.PotentialList,
                [](std::string& to, const auto& e) { AppendPotential(to, e.Key, e.Object); });
    os << ',';
    StreamArray(os, "WaterList", d.WaterList,
                [](std::string& to, const auto& e) { AppendPotential(to, e.Key, e.Object, &e.Object); });
    os << '}';
}
}  // namespace

void WriteDetailedJson(const TDetailedOutput& out, std::ostream& os) { WriteDetailed(out, os); }

void WriteDetailedJsonReleasing(TDetailedOutput& out, std::ostream& os) { WriteDetailed(out, os); }

// Likewise the bytes of SummaryToJson(out).dump().
void WriteSummaryJson(const TSummaryOutput& out, std::ostream& os)
{
    os << '{';
    StreamArray(os, "PotentialOutputList", out.PotentialOutputList,
                [](std::string& to, const auto& e) { AppendSumRun(to, e.Key, e.Object); });
    os << ",\"Summary\":{\"Years\":";
    std::string years;
    AppendRows(years, out.Summary.Years);
    os << years << "},";
    StreamArray(os, "WaterLimitedOutputList", out.WaterLimitedOutputList,
                [](std::string& to, const auto& e) { AppendSumRun(to, e.Key, e.Object); });
    os << '}';
}
