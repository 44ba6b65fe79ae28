#pragma once
// What a pack folder holds, asked the way the wizard asks Windows, also on other systems.

#include <string>
#include <vector>

// Folder followed by Relative, a path with backslashes as the pack names it; on other systems
// the backslashes become slashes.
std::string JoinPackPath(const std::string& Folder, const std::string& Relative);

enum class TEntryKind { Missing, File, Folder };
TEntryKind EntryKind(const std::string& Path);

// The names of the files (no folders) matching "*.lang" in Folder that the wizard's search
// sees: hidden and system files are passed over (elsewhere: names starting with a dot). In the
// order of the system's folder search on Windows; elsewhere sorted as NTFS lists them (letter
// case ignored).
std::vector<std::string> LanguageFileNames(const std::string& Folder);
