#pragma once
// Small text helpers shared by every module. Texts are 8-bit (the ANSI code page).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The mark that opens UTF-8 text.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Removes every character with a code up to 32 (blanks, control characters) at both ends.
std::string Trim(std::string_view Text);
std::string_view TrimView(std::string_view Text); // the same, as a view into Text
std::u16string Trim(std::u16string_view Text);

// Turns the letters a to z into capitals (A to Z into small letters); nothing else changes.
std::string UpperAscii(std::string_view Text);
std::string LowerAscii(std::string_view Text);

inline char UpperAsciiChar(char C) {
    return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}
inline char LowerAsciiChar(char C) {
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

// Text with a to z in capitals equals Upper, which is in capitals already. Compared from the
// end: names that are looked up tend to share their beginnings.
inline bool EqualsUpperAscii(std::string_view Text, std::string_view Upper) {
    if (Text.size() != Upper.size())
        return false;
    for (std::size_t i = Text.size(); i-- > 0;)
        if (UpperAsciiChar(Text[i]) != Upper[i])
            return false;
    return true;
}
// Text with A to Z in small letters equals Lower, which is in small letters already.
inline bool EqualsLowerAscii(std::string_view Text, std::string_view Lower) {
    if (Text.size() != Lower.size())
        return false;
    for (std::size_t i = Text.size(); i-- > 0;)
        if (LowerAsciiChar(Text[i]) != Lower[i])
            return false;
    return true;
}

bool StartsWith(std::string_view Text, std::string_view Prefix);

// Text with its first Old (if any) replaced by New.
std::string ReplaceFirst(std::string Text, std::string_view Old, std::string_view New);

// The position of the first CR or LF in Text from From on; Text.size() when there is none.
inline std::size_t FindLineEnd(std::string_view Text, std::size_t From) {
    const char* const data = Text.data();
    const std::size_t size = Text.size();
    std::size_t i = From;
#ifdef __SSE2__
    // Sixteen bytes at a time: lines are short, so a library search per line costs more.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= size; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < size; ++i)
        if (data[i] == '\r' || data[i] == '\n')
            return i;
    return size;
}

// Where the next line begins after the line end at Stop (FindLineEnd's result, below
// Text.size()): CR LF is one line end, a lone CR or LF another.
inline std::size_t NextLineStart(std::string_view Text, std::size_t Stop) {
    return Stop + (Text[Stop] == '\r' && Stop + 1 < Text.size() && Text[Stop + 1] == '\n' ? 2 : 1);
}

// Splits a text into lines at CR LF, a lone CR or a lone LF. A NUL ends the text; a line break
// at the very end adds no empty line; an empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view Text);

// Cuts a text at CR LF, a lone CR or a lone LF into every piece, as the progress log does: an
// empty text is one empty piece, a break at the end gives a final empty piece, NUL is kept.
std::vector<std::string> LinePieces(std::string_view Text);
