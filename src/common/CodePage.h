#pragma once
// Conversion between 8-bit text in the system's ANSI code page and UTF-16.
// On Windows this is the system's ANSI code page (CP_ACP); elsewhere a built-in Windows-1252
// table, so both give the same results on the default code page. Characters that the code page
// cannot hold become "?" (no best-fit substitutes on either side).

#include <string>

std::u16string AnsiToWide(const std::string& Text);
std::string WideToAnsi(const std::u16string& Text);
// 8-bit text of the ANSI code page as UTF-8 (a lone surrogate becomes U+FFFD).
std::string AnsiToUtf8(const std::string& Text);
