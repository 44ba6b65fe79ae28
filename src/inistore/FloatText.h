#pragma once
// Exact conversions between binary floating point and decimal text, in the forms of the C++
// standard library's std::to_chars (shortest form) and std::from_chars (general form),
// written out so that a program needs neither that code nor its tables.

#include <string>
#include <string_view>

// The shortest decimal text that reads back as Value, closest to Value among those (ties to
// an even last digit): fixed notation ("0.001", "123.5", "10000") or scientific notation
// ("1e-04", "1.5e+300"), whichever is shorter, fixed on a tie; an integer in fixed notation is
// written exactly ("1152921504606846976"). "-0", "inf", "-inf", "nan" and "-nan" as such.
std::string ShortestText(double Value);
std::string ShortestText(float Value);

// The double nearest to Text (ties to the even one), where Text is an optional "-", decimal
// digits with an optional "." (at least one digit in all) and an optional exponent ("e" or
// "E", an optional sign, digits). False (Result unchanged) when Text is not of that form, when
// the number is beyond the largest double, or when it is not zero but rounds to zero.
bool ReadDouble(std::string_view Text, double& Result);
