#pragma once
// Whether two names denote one file, so that a command never writes over its input.

#include <string>

// True when both names are equal or name one existing file (by its identity on disk, so
// links and other spellings count); false when the second does not exist.
bool SameFile(const std::string& First, const std::string& Second);
