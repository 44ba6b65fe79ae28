/*
 * Trims, case-maps, compares and splits 8-bit text. SplitLines and LinePieces both walk the text
 * with FindLineEnd and NextLineStart and differ only at the ends: "a\n" gives one line but two
 * pieces.
 */
#include "common/Text.h"

#include <type_traits>

namespace {
// Compares as unsigned: bytes above 127 are letters of the code page, not control codes.
template <class View> View TrimAtBothEnds(View Text) {
    std::size_t first = 0;
    // first and last bound the kept range; an all-blank text ends with both equal and gives an
    // empty view.
    std::size_t last = Text.size();
    while (first < last &&
           static_cast<std::make_unsigned_t<typename View::value_type>>(Text[first]) <= 32)
        ++first;
    while (last > first &&
           static_cast<std::make_unsigned_t<typename View::value_type>>(Text[last - 1]) <= 32)
        --last;
    return Text.substr(first, last - first);
}
} // namespace

std::string_view TrimView(std::string_view Text) {
    return TrimAtBothEnds(Text);
}

std::string Trim(std::string_view Text) {
    return std::string(TrimAtBothEnds(Text));
}

std::u16string Trim(std::u16string_view Text) {
    return std::u16string(TrimAtBothEnds(Text));
}

std::string UpperAscii(std::string_view Text) {
    std::string result(Text);
    for (char& c : result)
        c = UpperAsciiChar(c);
    return result;
}

std::string LowerAscii(std::string_view Text) {
    std::string result(Text);
    for (char& c : result)
        c = LowerAsciiChar(c);
    return result;
}

bool StartsWith(std::string_view Text, std::string_view Prefix) {
    // substr clamps to the text's length, so a prefix longer than the text never matches.
    return Text.substr(0, Prefix.size()) == Prefix;
}

std::vector<std::string> SplitLines(std::string_view Text) {
    const auto nul = Text.find('\0');
    if (nul != std::string_view::npos)
        Text = Text.substr(0, nul);
    std::vector<std::string> lines;
    // "a\r\n\nb" gives "a", "", "b"; the loop stops once a line reaches the end, so no empty line
    // follows a final break.
    for (std::size_t start = 0; start < Text.size();) {
        const std::size_t stop = FindLineEnd(Text, start);
        lines.emplace_back(Text.substr(start, stop - start));
        if (stop == Text.size())
            break;
        start = NextLineStart(Text, stop);
    }
    return lines;
}

std::vector<std::string> LinePieces(std::string_view Text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t stop; (stop = FindLineEnd(Text, start)) < Text.size();) {
        pieces.emplace_back(Text.substr(start, stop - start));
        start = NextLineStart(Text, stop);
    }
    // Runs even when nothing is left, which gives the final empty piece and the single piece of an
    // empty text.
    pieces.emplace_back(Text.substr(start));
    return pieces;
}

std::string ReplaceFirst(std::string Text, std::string_view Old, std::string_view New) {
    // An empty Old is found at position 0, so New is then put in front.
    const std::size_t at = Text.find(Old);
    if (at != std::string::npos)
        Text.replace(at, Old.size(), New);
    return Text;
}
