/*
 * Converts between 8-bit ANSI text and UTF-16: on Windows through the system's conversion calls,
 * elsewhere through a Windows-1252 table. AnsiToUtf8 goes through UTF-16 on both and then encodes
 * each code point in one to four bytes.
 */
#include "common/CodePage.h"

#ifdef _WIN32
#include <windows.h>

std::u16string AnsiToWide(const std::string& Text) {
    // Returns early so that no conversion call gets a zero length. Otherwise each conversion runs
    // twice: first with no buffer to learn the length, then to fill the sized result.
    if (Text.empty())
        return {};
    const int size = static_cast<int>(Text.size());
    const int count = MultiByteToWideChar(CP_ACP, 0, Text.data(), size, nullptr, 0);
    std::u16string result(static_cast<std::size_t>(count), u'\0');
    // char16_t and Windows' wchar_t are both 16 bits, so the result's buffer is passed as wchar_t.
    MultiByteToWideChar(CP_ACP, 0, Text.data(), size, reinterpret_cast<wchar_t*>(result.data()),
                        count);
    return result;
}

std::string WideToAnsi(const std::u16string& Text) {
    if (Text.empty())
        return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(Text.data());
    const int size = static_cast<int>(Text.size());
    const int count =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, result.data(), count, nullptr,
                        nullptr);
    return result;
}

#else

namespace {
// Windows-1252 bytes 0x80 to 0x9F; the five unassigned bytes map to the C1 control of the same
// number, as Windows does.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 to 0xFF map to the code point of the same number; other
// characters are looked up in kHigh. So U+20AC gives 0x80, but U+0080, which no byte maps to,
// gives '?'.
char ToAnsi(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}
} // namespace

std::u16string AnsiToWide(const std::string& Text) {
    std::u16string result;
    // Each byte becomes exactly one 16-bit unit, so Text.size() is the final length.
    result.reserve(Text.size());
    for (const char ch : Text) {
        const auto byte = static_cast<unsigned char>(ch);
        result += (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return result;
}

std::string WideToAnsi(const std::u16string& Text) {
    std::string result;
    result.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i];
        // A surrogate pair is one character that the code page cannot hold.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
            Text[i + 1] <= 0xDFFF)
            ++i;
        // The high half of a pair is not in kHigh, so the whole pair becomes a single '?'.
        result += ToAnsi(c);
    }
    return result;
}

#endif

std::string AnsiToUtf8(const std::string& Text) {
    const std::u16string wide = AnsiToWide(Text);
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD; // a lone surrogate has no UTF-8 form
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC gives E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
