/*
 * Gives the text form of any TVariant by visiting its alternative, where compile-time branches
 * pick one text form for each kind.
 */
#include "inistore/Variant.h"

#include "common/CodePage.h"
#include "inistore/FloatText.h"

#include <type_traits>

std::string VarToAnsi(const TVariant& Value) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // Any kind not matched earlier falls to the final else, so bool, TCurrency and
            // TDateTime need their own branches. Widening to int64 there makes an int8 of 65 give
            // "65", not "A".
            if constexpr (std::is_same_v<T, TVarEmpty> || std::is_same_v<T, TVarNull>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return value;
            else if constexpr (std::is_same_v<T, std::u16string>)
                return WideToAnsi(value);
            else if constexpr (std::is_same_v<T, bool>)
                return value ? "True" : "False";
            else if constexpr (std::is_same_v<T, TCurrency> || std::is_same_v<T, TDateTime>)
                return ShortestText(value.Value);
            else if constexpr (std::is_floating_point_v<T>)
                return ShortestText(value);
            else // the integer kinds; 8-bit ones as numbers, not characters
                return std::to_string(static_cast<std::int64_t>(value));
        },
        Value);
}
