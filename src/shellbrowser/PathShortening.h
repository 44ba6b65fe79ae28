#pragma once
// Shortening of a path to a width, for the folder dialog's status line.

#include <functional>
#include <string>

// The width of a text in pixels, as the font that shows it measures it.
using TTextWidth = std::function<int(const std::string& Text)>;

// Path made to fit MaxWidth: the path is split into a drive ("C:"), a directory part (up to
// and including the last backslash) and a last component. While too wide, the leading
// directories turn into "..." one by one from the left, then the drive goes, then the "...\".
// The last component always stays, even when it alone is too wide.
std::string ShortenPath(const std::string& Path, int MaxWidth, const TTextWidth& TextWidth);
