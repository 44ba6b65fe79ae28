#pragma once
// The arguments of a Windows command line, split by the rules of the C runtime: blanks and tabs
// separate arguments; double quotes group, and inside quotes "" is one quote; 2n backslashes
// before a quote give n backslashes, 2n + 1 give n backslashes and a literal quote; other
// backslashes stay as they are.

#include <string>
#include <string_view>
#include <vector>

// The arguments after the program name (which ends at its closing quote or the first blank).
std::vector<std::string> SplitCommandLine(std::string_view CommandLine);

// Arg in double quotes, written so that SplitCommandLine gives it back as it is: a quote in it
// gets a backslash, and the backslashes before a quote or before the closing quote are doubled.
std::string QuoteArgument(const std::string& Arg);
