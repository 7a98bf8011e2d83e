#pragma once
// One line of text split into numbered words.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDxLine {
public:
    static constexpr int TableSize = 256;
    // The count is 8 bits wide: words after the 255th are ignored.
    static constexpr int MaxWords = 255;

    struct TWordPos {
        int32_t Start = 0;  // 1-based position in the line, 0 when the word has no position
        int32_t Len = 0;
    };

    TDxLine() = default;

    const std::string& Str() const { return FLine; }
    void SetStr(std::string_view value);

    const std::string& WordSep() const { return FWordSeparator; }
    void SetWordSep(std::string value) { FWordSeparator = std::move(value); }
    const std::string& CommentChar() const { return FCommentChar; }
    void SetCommentChar(std::string value) { FCommentChar = std::move(value); }

    uint8_t NoOfWords() const { return FNoOfWords; }
    std::string Words(uint8_t no) const { return std::string(WordView(no)); }
    std::string WordsFrom(uint8_t no) const { return std::string(WordsFromView(no)); }
    uint8_t WordNo(std::string_view word) const { return GetNo(word); }
    std::string FirstWord() const { return Words(1); }
    std::string LastWord() const { return Words(FNoOfWords); }
    std::vector<std::string> WordList() const;

    std::string GetWord(uint8_t no) const { return Words(no); }
    std::string GetWordsFrom(uint8_t no) const { return WordsFrom(no); }
    uint8_t GetNo(std::string_view word) const;
    // Views into the stored line; valid until the line changes.
    std::string_view WordView(uint8_t no) const;
    std::string_view WordsFromView(uint8_t no) const;

    bool Match(const std::vector<std::string>& list) const;
    bool MatchNo(std::string_view word, uint8_t no) const { return WordView(no) == word; }
    bool HasCh(uint8_t wordNo, int chNo, char ch) const;
    void CutComment();

    const TWordPos& WordPos(uint8_t no) const { return FWords[no == 0 ? 0 : no - 1]; }

private:
    char Separator(bool& strict) const;

    std::string FWordSeparator;
    std::string FCommentChar;
    std::string FLine;
    uint8_t FNoOfWords = 0;
    TWordPos FWords[TableSize]{};
};
