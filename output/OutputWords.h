#pragma once
// Word access and value filling shared by the output readers. Word numbers outside the
// line give empty text (never the whole line, as word 0 of TDxLine would).
#include <string>
#include <string_view>

#include "textio/DxLine.h"
#include "textio/Str16.h"

namespace smout {

std::string_view Word(const TDxLine& line, int no);
std::string WordsFrom(const TDxLine& line, int no);
// Words first, first + 1, ... joined by single blanks, up to (not including) the first word
// equal to stop or the end of the line; *stopNo is the number of the word where it ended.
std::string WordsUntil(const TDxLine& line, int first, std::string_view stop, int* stopNo = nullptr);

// The word right-aligned in 8 characters (a longer word stays whole), cut to 16.
Str16 PadValue(std::string_view word);

// Value[1], Value[2], ... := words firstWord, firstWord + 1, ... of the line, at most 25 of
// them, padded or as written. The other values are left as they are. With whole, that list is
// made the values that had to be cut, whole.
void FillValues(TOutputLine& out, const TDxLine& line, int firstWord, bool padded, TLongValues* whole = nullptr);

}  // namespace smout
