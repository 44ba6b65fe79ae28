#pragma once
// How ReadEntry turns an entry's value into a result by the kind of the default.

#include "inistore/Variant.h"

#include <cstdint>
#include <string_view>

// By the kind of Default:
// - integer kinds (8/16/32-bit, signed or not): an empty value gives 0; a value ParseInt32
//   accepts gives that number as std::int32_t; anything else gives Default.
// - float, double, TCurrency, TDateTime: the double ParseDecimal(Value, '.') gives, or 0.0.
// - bool: a decimal number in the user's locale gives number != 0; else "True"/"False" in any
//   letter case; anything else (the empty value too) gives Default.
// - 8-bit or wide text: after the mark EF BB BF the rest decoded from UTF-8 (DecodeUtf8) as
//   wide text; any other value as 8-bit text, unchanged.
// - every other kind (empty, null, 64-bit integer): Default.
TVariant ConvertValue(std::string_view Value, const TVariant& Default);

// Spaces in front, an optional sign, then decimal digits, or hexadecimal digits after "$",
// "x", "X", "0x" or "0X"; nothing may follow. The value must fit a 32-bit signed integer
// (also when written in hexadecimal). False (Result unchanged) otherwise.
bool ParseInt32(std::string_view Text, std::int32_t& Result);

// Spaces in front, an optional sign, digits with an optional Separator and further digits
// (at least one digit in all), an optional exponent ("e"/"E", optional sign, digits); nothing
// may follow. False (Result unchanged) otherwise, when the value is beyond a double, or when
// it is not zero but rounds to zero (ReadDouble).
bool ParseDecimal(std::string_view Text, char Separator, double& Result);

// The decimal separator of the user's locale (its first byte).
char UserDecimalSeparator();
