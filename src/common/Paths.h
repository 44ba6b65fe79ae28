#pragma once
// Joining and splitting of Windows paths (backslash-separated, 8-bit ANSI text).

#include <string>

// Appends one backslash to a non-empty path that does not end in one; changes nothing else.
// Long paths are never cut.
std::string AddBackslash(const std::string& Path);

// Removes one trailing backslash, if any ("C:\" becomes "C:").
std::string RemoveBackslash(const std::string& Path);

// Everything up to and including the last backslash or colon; empty when there is neither.
std::string ExtractFilePath(const std::string& Path);

// Everything after the last backslash, slash or colon.
std::string ExtractFileName(const std::string& Path);

// The extension of the name part, from its last "." on, the "." included; empty when none.
std::string ExtractFileExt(const std::string& Path);
