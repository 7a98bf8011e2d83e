#pragma once
// Forward line reader over an 8-bit text file; the current line is kept split into words.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textio/DxLine.h"

class TDxTextFile {
public:
    // Throws EDxError "File '<name>' not found" when there is no such file (whatever its
    // case), EDxError "'<name>' is not a regular file" for a FIFO, a device or a directory,
    // std::system_error when it exists but cannot be opened.
    explicit TDxTextFile(const std::string& fileName);
    ~TDxTextFile();
    TDxTextFile(const TDxTextFile&) = delete;
    TDxTextFile& operator=(const TDxTextFile&) = delete;

    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string name) { FFileName = std::move(name); }
    bool Eof();
    // The file's size now, and whether other reads the same file (not just the same name).
    std::uint64_t Size() const;
    bool SameFileAs(const TDxTextFile& other) const;
    TDxLine& Line() { return FLine; }
    const TDxLine& Line() const { return FLine; }
    void SetWordSep(std::string sep) { FLine.SetWordSep(std::move(sep)); }
    void SetCommentChar(std::string c) { FLine.SetCommentChar(std::move(c)); }

    void ResetFile();
    // Where the line read last begins in the file; SeekLine(it) makes that line the next one
    // read, so a reader can come back to a line it found without passing over the file again.
    std::uint64_t LineStart() const { return m_lineStart; }
    void SeekLine(std::uint64_t offset);
    bool NextLine();
    // The next line without its break and unsplit, for readers that split long tables
    // themselves; the current line stays as it was. The view is valid until the next read.
    bool NextRawLine(std::string_view& raw) { return ReadRawLine(raw); }
    bool SkipUntil(const std::vector<std::string>& list);
    // Passes over lines unsplit, from the next one on, to the first whose first blank-separated
    // words are those of one of the lists (as Match compares them), and makes it the next line
    // read; which := the index of that list. False at the end of the file, and for a list that
    // is empty or has a word with a blank or no characters. For finding rare lines in long
    // files: whole buffers are searched for the longest word of each list, not line by line.
    bool SeekLineMatchingAny(std::span<const std::vector<std::string>* const> lists, std::size_t& which);
    bool SeekLineMatching(const std::vector<std::string>& list);
    bool SkipUntilFloat();
    bool SkipUntilInt();
    void SkipBlankLines();

private:
    bool Fill();
    // The next line without its break and unsplit; valid until the next read.
    bool ReadRawLine(std::string_view& raw);
    // Skips lines whose first word cannot pass the test without splitting them; the last line
    // read is split at the end of the file, so the loops leave the same current line.
    template <class TMayMatch, class TMatch>
    bool SkipQuickly(TMayMatch mayMatch, TMatch match);

    std::string FFileName;
    std::FILE* FFile = nullptr;
    TDxLine FLine;

    std::vector<char> m_buf;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint64_t m_bufStart = 0;   // file offset of m_buf[0]
    std::uint64_t m_lineStart = 0;  // file offset of the line read last
    bool m_atEnd = false;
    std::string m_carry;    // a line that spans two buffer fills
    std::string m_skipped;  // the last line passed over unsplit
};
