#include "common/Text.h"

#include <type_traits>

namespace {
// Compares as unsigned: bytes above 127 are letters of the code page, not control codes.
template <class View> View TrimAtBothEnds(View Text) {
    std::size_t first = 0;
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
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string LowerAscii(std::string_view Text) {
    std::string result(Text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

bool StartsWith(std::string_view Text, std::string_view Prefix) {
    return Text.substr(0, Prefix.size()) == Prefix;
}

std::vector<std::string> SplitLines(std::string_view Text) {
    const auto nul = Text.find('\0');
    if (nul != std::string_view::npos)
        Text = Text.substr(0, nul);
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::size_t size = Text.size();
    while (start < size) {
        std::size_t end = start;
        while (end < size && Text[end] != '\r' && Text[end] != '\n')
            ++end;
        lines.emplace_back(Text.substr(start, end - start));
        if (end < size && Text[end] == '\r' && end + 1 < size && Text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}
