#pragma once
// Where the parts of a language file's text lie: its header lines, the description and
// settings block, and each item's counts line and fields. The walk follows the loader's rules
// line for line, so an edit can replace exactly the bytes of one part and keep the others.

#include <cstddef>
#include <string_view>
#include <vector>

// A run of whole lines: bytes [Begin, End), their line ends included.
struct TLineRun {
    std::size_t Begin = 0, End = 0;
    int Lines = 0;
};

struct TItemLayout {
    std::size_t Begin = 0;      // the counts line
    std::size_t CountsEnd = 0;  // the end of the counts line's text, before its line end
    std::size_t CountsNext = 0; // where the line after it begins (the text's size at the end)
    int CountsRead = 0;         // fields whose count is a number (the item ends at the first other)
    TLineRun Fields[11];        // the lines that each field took, in file order
    std::size_t End = 0;        // after the item's last line
};

struct TLanguageLayout {
    // Header lines 0 to 9: whether the line exists and begins with ":"; its text without the
    // line end.
    bool IsHeaderLine[10] = {};
    std::size_t LineBegin[10] = {}, LineEnd[10] = {};
    TLineRun Block;                 // the header lines from line 10 on (description and settings)
    std::size_t BlockStart = 0;     // where line 10 begins, or would begin (the text's size)
    std::vector<TItemLayout> Items; // in the order the loader appends them
};

// The layout of an unscrambled text that holds no NUL.
TLanguageLayout LayoutOf(std::string_view Text);

// The line end that the line ending at Stop uses ("\r\n", "\r", "\n"), or empty at the end.
std::string_view LineEndAt(std::string_view Text, std::size_t Stop);
