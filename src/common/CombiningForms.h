#pragma once
// Characters that a code page holds only as a base letter followed by a combining mark, as
// Windows converts them: code page 1258 (Vietnamese) has most toned letters only that way,
// while editors write them precomposed (Unicode NFC).

#include <string>

// Appends the two bytes of CodePage that stand for C and returns true; false when the code page
// has no such form for C.
bool AppendCombiningForm(int CodePage, char32_t C, std::string& Out);
