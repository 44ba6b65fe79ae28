#pragma once
// Paths that the language pack names (items, preference files) are outside input: they must stay
// inside the folder they are joined to.

#include <string>

// True when Path is relative and stays below the folder it is joined to: not empty, no leading
// backslash or slash (root, UNC, device paths), no colon (drive, stream), and no segment of dots
// and blanks holding two or more dots ("..", ".. ", "..." all climb or normalise to "..").
bool IsSafeRelativePath(const std::string& Path);
