#pragma once
// Small text helpers shared by every module. Texts are 8-bit (the ANSI code page).

#include <string>
#include <string_view>
#include <vector>

// Removes every character with a code up to 32 (blanks, control characters) at both ends.
std::string Trim(std::string_view Text);
std::string_view TrimView(std::string_view Text); // the same, as a view into Text
std::u16string Trim(std::u16string_view Text);

// Turns the letters a to z into capitals (A to Z into small letters); nothing else changes.
std::string UpperAscii(std::string_view Text);
std::string LowerAscii(std::string_view Text);

bool StartsWith(std::string_view Text, std::string_view Prefix);

// Splits a text into lines at CR LF, a lone CR or a lone LF. A NUL ends the text; a line break
// at the very end adds no empty line; an empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view Text);
