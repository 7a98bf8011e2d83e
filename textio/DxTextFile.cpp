#include "textio/DxTextFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "textio/DxErrors.h"
#include "textio/DxUtils.h"
#include "textio/Paths.h"

namespace {
constexpr std::size_t BufferSize = 1 << 18;
}

TDxTextFile::TDxTextFile(const std::string& fileName) : FFileName(fileName)
{
    const std::filesystem::path path = dx::ResolveCase(fileName);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || std::filesystem::is_directory(path, ec))
        throw EDxError("File '" + fileName + "' not found");
    FFile = std::fopen(path.c_str(), "rb");
    if (!FFile) throw std::system_error(errno, std::generic_category(), fileName);
    m_buf.resize(BufferSize);
}

TDxTextFile::~TDxTextFile()
{
    if (FFile) std::fclose(FFile);
}

bool TDxTextFile::Fill()
{
    if (m_atEnd) return false;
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

bool TDxTextFile::Eof()
{
    if (m_pos < m_end) return false;
    return !Fill();
}

// Reads the next line into the tokenizer; false at the end of the file.
bool TDxTextFile::ReadRawLine()
{
    if (Eof()) return false;
    m_carry.clear();
    bool carried = false;
    for (;;) {
        const char* start = m_buf.data() + m_pos;
        const void* nl = std::memchr(start, '\n', m_end - m_pos);
        if (nl) {
            const std::size_t len = static_cast<const char*>(nl) - start;
            m_pos += len + 1;
            std::string_view piece(start, len);
            if (carried) {
                m_carry.append(piece);
                if (!m_carry.empty() && m_carry.back() == '\r') m_carry.pop_back();
                FLine.SetStr(m_carry);
            } else {
                if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
                FLine.SetStr(piece);
            }
            return true;
        }
        m_carry.append(start, m_end - m_pos);
        carried = true;
        m_pos = m_end;
        if (!Fill()) {
            // A last line without a line break is still a line.
            if (!m_carry.empty() && m_carry.back() == '\r') m_carry.pop_back();
            FLine.SetStr(m_carry);
            return true;
        }
    }
}

void TDxTextFile::ResetFile()
{
    std::rewind(FFile);
    m_pos = m_end = 0;
    m_atEnd = false;
}

bool TDxTextFile::NextLine()
{
    if (!ReadRawLine()) return false;
    FLine.CutComment();
    return true;
}

bool TDxTextFile::SkipUntil(const std::vector<std::string>& list)
{
    while (NextLine())
        if (FLine.Match(list)) return true;
    return false;
}

bool TDxTextFile::SkipUntilFloat()
{
    while (NextLine())
        if (FLine.NoOfWords() > 0 && IsFloat(FLine.WordView(1))) return true;
    return false;
}

bool TDxTextFile::SkipUntilInt()
{
    while (NextLine())
        if (FLine.NoOfWords() > 0 && IsInteger(FLine.WordView(1))) return true;
    return false;
}

void TDxTextFile::SkipBlankLines()
{
    while (NextLine())
        if (FLine.NoOfWords() > 0) return;
}
