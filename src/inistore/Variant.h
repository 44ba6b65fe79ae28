#pragma once
// TVariant: a value that carries its kind, as ReadEntry/ReadValue give it. The kind of a
// default decides how an entry's value is converted.

#include <cstdint>
#include <string>
#include <variant>

struct TVarEmpty {
    bool operator==(const TVarEmpty&) const { return true; }
};
struct TVarNull {
    bool operator==(const TVarNull&) const { return true; }
};
struct TCurrency {
    double Value = 0;
    bool operator==(const TCurrency& o) const { return Value == o.Value; }
};
struct TDateTime {
    double Value = 0;
    bool operator==(const TDateTime& o) const { return Value == o.Value; }
};

using TVariant = std::variant<TVarEmpty, TVarNull, std::int8_t, std::uint8_t, std::int16_t,
                              std::uint16_t, std::int32_t, std::uint32_t, std::int64_t, float,
                              double, TCurrency, TDateTime, bool, std::string, std::u16string>;

// The text form of a value: 8-bit text as it is, wide text converted to the ANSI code page,
// numbers in decimal, booleans as "True"/"False", empty and null as empty text.
std::string VarToAnsi(const TVariant& Value);
