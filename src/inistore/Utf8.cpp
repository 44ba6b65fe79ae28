/*
 * Converts UTF-8 bytes into UTF-16 units for values that carry the UTF-8 mark, in one pass where
 * each sequence yields exactly one unit.
 */
#include "inistore/Utf8.h"

std::u16string DecodeUtf8(std::string_view Bytes) {
    std::u16string result;
    result.reserve(Bytes.size());
    const std::size_t size = Bytes.size();
    std::size_t i = 0;
    // Reads the next byte as a continuation and shifts its low six bits into bits; running out of
    // input or meeting a byte outside 0x80..0xBF makes the whole result empty.
    const auto follower = [&](unsigned& bits) {
        if (i >= size)
            return false;
        const auto byte = static_cast<unsigned char>(Bytes[i++]);
        if (byte < 0x80 || byte > 0xBF)
            return false;
        bits = (bits << 6) | (byte & 0x3Fu);
        return true;
    };
    while (i < size) {
        const auto lead = static_cast<unsigned char>(Bytes[i++]);
        if (lead < 0x80) {
            result += static_cast<char16_t>(lead);
            continue;
        }
        // Only the 16 bits of one UTF-16 unit are kept, so a three-byte lead gives 4 bits.
        unsigned bits = (lead & 0x20u) ? (lead & 0x0Fu) : (lead & 0x1Fu);
        // Examples: C3 A9 takes one follower, giving 0x03 and then (0x03 << 6) | 0x29 = 0xE9. E2
        // 82 AC takes two, giving 0x02, then 0x82, then 0x20AC.
        if ((lead & 0x20u) && !follower(bits))
            return {};
        if (!follower(bits))
            return {};
        result += static_cast<char16_t>(bits & 0xFFFFu);
    }
    return result;
}
