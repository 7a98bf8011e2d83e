#include "textio/DxTextFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "textio/DxErrors.h"
#include "textio/DxUtils.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/RegularFile.h"

namespace {
constexpr std::size_t BufferSize = 1 << 18;
}

TDxTextFile::TDxTextFile(const std::string& fileName) : FFileName(fileName)
{
    dx::TOpenFailure failure;
    int err = 0;
    const int fd = dx::OpenRegularFile(dx::ResolveCase(fileName), failure, err);
    if (failure == dx::TOpenFailure::Missing) throw EDxError("File '" + fileName + "' not found");
    if (failure == dx::TOpenFailure::NotRegular) throw EDxError(dx::NotRegularFileMessage(fileName));
    if (fd < 0) throw std::system_error(err, std::generic_category(), fileName);
    FFile = plat::OpenStream(fd);
    if (!FFile) {
        err = errno;
        plat::Close(fd);
        throw std::system_error(err, std::generic_category(), fileName);
    }
    m_buf.resize(BufferSize);
}

TDxTextFile::~TDxTextFile()
{
    if (FFile) std::fclose(FFile);
}

bool TDxTextFile::Fill()
{
    if (m_atEnd) return false;
    m_bufStart += m_end;
    m_pos = 0;
    m_end = std::fread(m_buf.data(), 1, m_buf.size(), FFile);
    if (m_end == 0) {
        if (std::ferror(FFile)) {
            const int err = errno ? errno : EIO;
            std::clearerr(FFile);
            throw std::system_error(err, std::generic_category(), FFileName);
        }
        m_atEnd = true;
        return false;
    }
    return true;
}

std::uint64_t TDxTextFile::Size() const
{
    plat::TFileStat st;
    if (plat::StatFd(plat::StreamFd(FFile), st) != 0) return 0;
    return st.Size;
}

bool TDxTextFile::SameFileAs(const TDxTextFile& other) const
{
    plat::TFileStat a, b;
    if (plat::StatFd(plat::StreamFd(FFile), a) != 0 || plat::StatFd(plat::StreamFd(other.FFile), b) != 0) return false;
    const plat::TFileId ia = plat::FileIdOf(plat::StreamFd(FFile));
    return ia.Known() && ia == plat::FileIdOf(plat::StreamFd(other.FFile)) && a.Size == b.Size;
}

bool TDxTextFile::Eof()
{
    if (m_pos < m_end) return false;
    return !Fill();
}

bool TDxTextFile::ReadRawLine(std::string_view& raw)
{
    if (Eof()) return false;
    m_lineStart = m_bufStart + m_pos;
    m_carry.clear();
    bool carried = false;
    for (;;) {
        const char* start = m_buf.data() + m_pos;
        const void* nl = std::memchr(start, '\n', m_end - m_pos);
        if (nl) {
            const std::size_t len = static_cast<const char*>(nl) - start;
            m_pos += len + 1;
            if (carried) {
                m_carry.append(start, len);
                raw = m_carry;
            } else {
                raw = std::string_view(start, len);
            }
            break;
        }
        m_carry.append(start, m_end - m_pos);
        carried = true;
        m_pos = m_end;
        if (!Fill()) {
            // A last line without a line break is still a line.
            raw = m_carry;
            break;
        }
    }
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    return true;
}

void TDxTextFile::ResetFile()
{
    std::rewind(FFile);
    m_pos = m_end = 0;
    m_bufStart = m_lineStart = 0;
    m_atEnd = false;
}

void TDxTextFile::SeekLine(std::uint64_t offset)
{
    if (plat::SeekFile(FFile, offset) != 0)
        throw std::system_error(errno, std::generic_category(), FFileName);
    m_pos = m_end = 0;
    m_bufStart = offset;
    m_atEnd = false;
}

bool TDxTextFile::NextLine()
{
    std::string_view raw;
    if (!ReadRawLine(raw)) return false;
    FLine.SetStr(raw);
    FLine.CutComment();
    return true;
}

namespace {
// The first word of a line split on blanks: the text from the first non-blank up to the next blank.
std::string_view FirstBlankWord(std::string_view raw)
{
    const std::size_t start = raw.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const std::size_t end = raw.find(' ', start);
    return raw.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}
}  // namespace

template <class TMayMatch, class TMatch>
bool TDxTextFile::SkipQuickly(TMayMatch mayMatch, TMatch match)
{
    std::string_view raw, skipped;
    bool pending = false;
    while (ReadRawLine(raw)) {
        if (!mayMatch(raw)) {
            // Only a line that the next read may overwrite (the buffer is used up, or the line
            // spans two fills) is copied; any other stays valid until a later line replaces it.
            if (m_pos >= m_end || raw.data() == m_carry.data()) {
                m_skipped.assign(raw);
                skipped = m_skipped;
            } else {
                skipped = raw;
            }
            pending = true;
            continue;
        }
        pending = false;
        FLine.SetStr(raw);
        if (match()) return true;
    }
    if (pending) FLine.SetStr(skipped);
    return false;
}

// Output files are long and their readers skip far: lines whose first word already rules
// them out are not split. This holds for blank separation without a comment marker only.
bool TDxTextFile::SkipUntil(const std::vector<std::string>& list)
{
    if (FLine.WordSep().empty() && FLine.CommentChar().empty() && !list.empty())
        return SkipQuickly([&](std::string_view raw) { return FirstBlankWord(raw) == list[0]; },
                           [&] { return FLine.Match(list); });
    while (NextLine())
        if (FLine.Match(list)) return true;
    return false;
}

bool TDxTextFile::SeekLineMatching(const std::vector<std::string>& list)
{
    const std::vector<std::string>* lists[] = {&list};
    std::size_t which = 0;
    return SeekLineMatchingAny(lists, which);
}

namespace {
// Whether the first blank-separated words of the line are those of the list.
bool LineMatches(std::string_view line, const std::vector<std::string>& list)
{
    std::size_t p = 0;
    for (const std::string& word : list) {
        while (p < line.size() && line[p] == ' ')
            ++p;
        if (p == line.size()) return false;
        const std::size_t blank = line.find(' ', p);
        const std::size_t end = blank == std::string_view::npos ? line.size() : blank;
        if (line.substr(p, end - p) != word) return false;
        p = end;
    }
    return true;
}

// The start of the first line in [begin, limit) that matches the list, found through its word
// needle, or nullptr. begin is where a line begins and every line in the range ends with a break.
const char* FirstMatchingLine(const char* begin, const char* limit, const std::vector<std::string>& list,
                              std::string_view needle)
{
    for (const char* p = begin; p < limit;) {
        const auto* hit = plat::MemMem(p, static_cast<std::size_t>(limit - p), needle.data(), needle.size());
        if (!hit) return nullptr;
        const auto* before = plat::MemRChr(begin, '\n', static_cast<std::size_t>(hit - begin));
        const char* const lineStart = before ? before + 1 : begin;
        const auto* lineBreak = static_cast<const char*>(std::memchr(hit, '\n', static_cast<std::size_t>(limit - hit)));
        const char* lineEnd = lineBreak;
        if (lineEnd > lineStart && lineEnd[-1] == '\r') --lineEnd;  // as a read line loses it
        if (LineMatches(std::string_view(lineStart, static_cast<std::size_t>(lineEnd - lineStart)), list)) return lineStart;
        p = lineBreak + 1;
    }
    return nullptr;
}

bool UsableList(const std::vector<std::string>& list)
{
    if (list.empty()) return false;
    for (const std::string& w : list)
        if (w.empty() || w.find(' ') != std::string::npos) return false;
    return true;
}

std::string_view LongestWord(const std::vector<std::string>& list)
{
    std::string_view longest;
    for (const std::string& w : list)
        if (w.size() > longest.size()) longest = w;
    return longest;
}
}  // namespace

bool TDxTextFile::SeekLineMatchingAny(std::span<const std::vector<std::string>* const> lists, std::size_t& which)
{
    for (const auto* list : lists)
        if (!UsableList(*list)) return false;
    for (;;) {
        if (m_pos >= m_end && !Fill()) return false;
        // m_pos is always where a line begins. Only the whole lines in the buffer are searched;
        // a line that runs past its end is read the usual way.
        const char* const begin = m_buf.data() + m_pos;
        const char* const end = m_buf.data() + m_end;
        const auto* lastBreak = plat::MemRChr(begin, '\n', static_cast<std::size_t>(end - begin));
        if (!lastBreak) {
            std::string_view raw;
            ReadRawLine(raw);
            for (std::size_t i = 0; i < lists.size(); ++i)
                if (LineMatches(raw, *lists[i])) {
                    which = i;
                    SeekLine(m_lineStart);
                    return true;
                }
            continue;
        }
        const char* const limit = lastBreak + 1;
        const char* found = nullptr;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const char* at = FirstMatchingLine(begin, found ? found : limit, *lists[i], LongestWord(*lists[i]));
            if (at) {
                found = at;
                which = i;
            }
        }
        if (found) {
            m_pos = static_cast<std::size_t>(found - m_buf.data());
            return true;
        }
        m_pos = static_cast<std::size_t>(limit - m_buf.data());
    }
}

bool TDxTextFile::SkipUntilFloat()
{
    while (NextLine())
        if (FLine.NoOfWords() > 0 && IsFloat(FLine.WordView(1))) return true;
    return false;
}

bool TDxTextFile::SkipUntilInt()
{
    // An integer word begins with a digit, a sign or a tab (blanks around it are allowed).
    auto mayBeInteger = [](std::string_view raw) {
        const std::string_view w = FirstBlankWord(raw);
        if (w.empty()) return false;
        const char c = w.front();
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '\t';
    };
    if (FLine.WordSep().empty() && FLine.CommentChar().empty())
        return SkipQuickly(mayBeInteger, [&] { return IsInteger(FLine.WordView(1)); });
    while (NextLine())
        if (FLine.NoOfWords() > 0 && IsInteger(FLine.WordView(1))) return true;
    return false;
}

void TDxTextFile::SkipBlankLines()
{
    while (NextLine())
        if (FLine.NoOfWords() > 0) return;
}
