#pragma once
// The Windows single-byte code pages 874 (Thai) and 1250 to 1258 as tables, the same on every
// system, and conversion between their text and UTF-8. Nothing is replaced: a character that a
// code page cannot hold is an error, never a "?".

#include "common/SetupError.h"

#include <string>
#include <string_view>

class ECodePageError : public ESetupError {
  public:
    using ESetupError::ESetupError;
};

// True for the code pages these tables hold.
bool IsSupportedCodePage(int CodePage);

// The code page that a font character set (the numbers of Windows' font API) implies: 0 gives
// 1252, 204 gives 1251, 161 gives 1253, and so on; also the multi-byte ones (128 gives 932),
// which the tables do not hold. 0 for a character set that implies none (1, 2, 255, ...).
int CodePageOfCharSet(int CharSet);

// Text of CodePage (IsSupportedCodePage) as UTF-8. Bytes 0x80 to 0x9F that the code page leaves
// undefined stand for the C1 control of the same number, as Windows reads them. Throws
// ECodePageError naming the byte for an undefined byte from 0xA0 up.
std::string CodePageToUtf8(std::string_view Text, int CodePage);

// UTF-8 as text of CodePage (IsSupportedCodePage); a character that the code page holds only
// as a base letter and a combining mark (code page 1258) becomes those two. Throws
// ECodePageError naming the character that the code page cannot hold in any form, or when Utf8
// is no valid UTF-8.
std::string Utf8ToCodePage(std::string_view Utf8, int CodePage);

// True when Text is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF);
// otherwise Offset is where the first bad sequence starts.
bool IsValidUtf8(std::string_view Text, std::size_t& Offset);
