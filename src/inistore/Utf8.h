#pragma once
// The decoder for values marked as UTF-8.

#include <string>
#include <string_view>

// Decodes sequences of one to three bytes: a byte below 0x80 is one character; a byte from
// 0x80 up starts a sequence of three bytes when it has bit 0x20 set, else of two; each
// following byte must lie in 0x80..0xBF. A malformed or truncated sequence gives empty text.
std::u16string DecodeUtf8(std::string_view Bytes);
