#include "textio/DxLine.h"

char TDxLine::Separator(bool& strict) const
{
    strict = !FWordSeparator.empty();
    if (!strict) return ' ';
    if (FWordSeparator.size() >= 2 && FWordSeparator[0] == '^') {
        const char c = FWordSeparator[1];
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 1);
        if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 1);
        if (c == '[') return 27;
        return '^';
    }
    return FWordSeparator[0];
}

void TDxLine::SetStr(std::string_view value)
{
    FLine.assign(value.data(), value.size());
    bool strict = false;
    const char sep = Separator(strict);

    // k is the 1-based number of the word being found; entries past MaxWords are never touched.
    int k = 1;
    bool inWord = false;
    FWords[0] = TWordPos{};
    const char* p = FLine.data();
    const int n = static_cast<int>(FLine.size());
    for (int i = 0; i < n; ++i) {
        if (p[i] != sep) {
            if (inWord) {
                if (k <= MaxWords) ++FWords[k - 1].Len;
            } else {
                if (k <= MaxWords) FWords[k - 1] = TWordPos{i + 1, 1};
                inWord = true;
            }
        } else if (inWord) {
            inWord = false;
            ++k;
            if (k <= MaxWords) FWords[k - 1] = TWordPos{};
        } else if (strict) {
            if (k <= MaxWords) FWords[k - 1] = TWordPos{i + 1, 0};
            ++k;
            if (k <= MaxWords) FWords[k - 1] = TWordPos{};
        }
    }
    int count = k;
    if (!strict && !inWord) --count;
    if (FWords[0].Start == 0) count = 0;
    FNoOfWords = static_cast<uint8_t>(count > MaxWords ? MaxWords : count);
}

std::string_view TDxLine::WordView(uint8_t no) const
{
    if (no == 0) return FLine;
    if (no > FNoOfWords) return {};
    const TWordPos& w = FWords[no - 1];
    if (w.Start == 0) return {};
    const std::size_t start = static_cast<std::size_t>(w.Start - 1);
    if (start >= FLine.size()) return {};
    return std::string_view(FLine).substr(start, static_cast<std::size_t>(w.Len));
}

std::string_view TDxLine::WordsFromView(uint8_t no) const
{
    if (no == 0) return FLine;
    if (no > FNoOfWords) return {};
    const TWordPos& w = FWords[no - 1];
    if (w.Start == 0) return {};
    const std::size_t start = static_cast<std::size_t>(w.Start - 1);
    if (start >= FLine.size()) return {};
    return std::string_view(FLine).substr(start);
}

uint8_t TDxLine::GetNo(std::string_view word) const
{
    for (int i = 1; i <= FNoOfWords; ++i)
        if (WordView(static_cast<uint8_t>(i)) == word) return static_cast<uint8_t>(i);
    return 0;
}

std::vector<std::string> TDxLine::WordList() const
{
    std::vector<std::string> list;
    list.reserve(FNoOfWords);
    for (int i = 1; i <= FNoOfWords; ++i) list.emplace_back(WordView(static_cast<uint8_t>(i)));
    return list;
}

bool TDxLine::Match(const std::vector<std::string>& list) const
{
    if (list.size() > FNoOfWords) return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (WordView(static_cast<uint8_t>(i + 1)) != list[i]) return false;
    return true;
}

bool TDxLine::HasCh(uint8_t wordNo, int chNo, char ch) const
{
    if (chNo < 1) return false;
    const std::string_view w = WordView(wordNo);
    return static_cast<std::size_t>(chNo) <= w.size() && w[static_cast<std::size_t>(chNo - 1)] == ch;
}

void TDxLine::CutComment()
{
    if (FCommentChar.empty()) return;
    const std::size_t pos = FLine.find(FCommentChar);
    if (pos != std::string::npos) FLine.resize(pos);
}
