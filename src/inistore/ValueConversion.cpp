/*
 * Turns an entry's raw value text into a TVariant whose kind follows the default. ConvertValue
 * sorts the default into integer, float, bool or text kinds and passes the text to ParseInt32,
 * ParseDecimal or DecodeUtf8. The parsers keep no state, report failure by returning false, and
 * then leave their result untouched.
 */
#include "inistore/ValueConversion.h"

#include "common/Text.h"
#include "inistore/FloatText.h"
#include "inistore/Utf8.h"

#include <string>

namespace {

// Returns the digit's value when it is below Base, else -1. With Base 10, the letters a..f give
// 10..15 and so fail the final check.
int DigitValue(char c, int Base) {
    int digit = -1;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    return digit < Base ? digit : -1;
}

template <class T> bool Holds(const TVariant& Value) {
    return std::holds_alternative<T>(Value);
}

bool IsIntegerKind(const TVariant& Value) {
    return Holds<std::int8_t>(Value) || Holds<std::uint8_t>(Value) || Holds<std::int16_t>(Value) ||
           Holds<std::uint16_t>(Value) || Holds<std::int32_t>(Value) || Holds<std::uint32_t>(Value);
}

bool IsFloatKind(const TVariant& Value) {
    return Holds<float>(Value) || Holds<double>(Value) || Holds<TCurrency>(Value) ||
           Holds<TDateTime>(Value);
}

} // namespace

bool ParseInt32(std::string_view Text, std::int32_t& Result) {
    std::size_t i = 0;
    const std::size_t size = Text.size();
    while (i < size && Text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < size && (Text[i] == '+' || Text[i] == '-'))
        negative = Text[i++] == '-';
    int base = 10;
    // The sign comes before any prefix, so "$1F", "x1F" and "0x1F" all give 31, and "-$10" gives
    // -16.
    if (i < size && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < size && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A text of only spaces, a sign or a prefix, such as "0x", has no digits and fails here.
    if (i == size)
        return false;
    // The magnitude may reach 2^31 only for a negative number, so "-2147483648" parses while
    // "2147483648" and "$80000000" fail. The check after every digit stops the 64-bit sum as soon
    // as it passes the limit.
    const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t magnitude = 0;
    for (; i < size; ++i) {
        const int digit = DigitValue(Text[i], base);
        if (digit < 0)
            return false;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (magnitude > limit)
            return false;
    }
    // Negating in 64 bits lets a magnitude of 0x80000000 become the 32-bit minimum.
    Result = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                      : static_cast<std::int32_t>(magnitude);
    return true;
}

bool ParseDecimal(std::string_view Text, char Separator, double& Result) {
    std::size_t i = 0;
    const std::size_t size = Text.size();
    while (i < size && Text[i] == ' ')
        ++i;
    // The number is copied in the one form that ReadDouble reads: no "+", "." as separator.
    std::string number;
    if (i < size && (Text[i] == '+' || Text[i] == '-')) {
        if (Text[i] == '-')
            number += '-';
        ++i;
    }
    const auto digits = [&] {
        std::size_t count = 0;
        while (i < size && Text[i] >= '0' && Text[i] <= '9') {
            number += Text[i++];
            ++count;
        }
        return count;
    };
    // The count covers digits on both sides of the separator, so ".5" and "5." pass this check but
    // a lone separator does not.
    std::size_t mantissa = digits();
    if (i < size && Text[i] == Separator) {
        number += '.';
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < size && (Text[i] == 'e' || Text[i] == 'E')) {
        number += 'e';
        ++i;
        if (i < size && (Text[i] == '+' || Text[i] == '-'))
            number += Text[i++];
        // An "e" needs at least one digit after its optional sign, so "1e" and "1e+" fail.
        if (digits() == 0)
            return false;
    }
    // Any trailing byte, a space included, fails: "1.5 " is rejected.
    if (i != size)
        return false;
    return ReadDouble(number, Result);
}

TVariant ConvertValue(std::string_view Value, const TVariant& Default) {
    if (IsIntegerKind(Default)) {
        // An empty value gives 0 as int32, whatever number the default holds.
        if (Value.empty())
            return std::int32_t{0};
        std::int32_t number = 0;
        // The result is int32 even for an 8-bit default, so "300" read with a uint8 default gives
        // 300.
        return ParseInt32(Value, number) ? TVariant(number) : Default;
    }
    if (IsFloatKind(Default)) {
        double number = 0.0;
        // The outcome is not tested: number starts at 0.0 and stays there on failure, so bad text
        // gives 0.0 rather than the default. This kind always uses '.', while bool below uses the
        // user's separator.
        ParseDecimal(Value, '.', number);
        return number;
    }
    if (Holds<bool>(Default)) {
        double number = 0.0;
        // With ',' as the user's separator, "0,0" gives false and "2" gives true. Text that is not
        // a number is then compared with "true" and "false".
        if (ParseDecimal(Value, UserDecimalSeparator(), number))
            return number != 0.0;
        if (EqualsLowerAscii(Value, "true"))
            return true;
        if (EqualsLowerAscii(Value, "false"))
            return false;
        return Default;
    }
    if (Holds<std::string>(Default) || Holds<std::u16string>(Default)) {
        // Only the three mark bytes decide. A malformed remainder gives empty wide text, and a
        // wide default without the mark still gets 8-bit text.
        if (Value.substr(0, kUtf8Mark.size()) == kUtf8Mark)
            return DecodeUtf8(Value.substr(kUtf8Mark.size()));
        return std::string(Value);
    }
    return Default;
}
