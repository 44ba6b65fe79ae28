#pragma once
// What a pack folder holds, asked the way the wizard asks Windows, also on other systems:
// there, names are looked up with letter case ignored, and a name that the ANSI code page
// cannot hold reads with "?" in its place, as the ANSI calls of Windows give it.

#include <string>
#include <vector>

enum class TEntryKind { Missing, File, Folder };

struct TPackEntry {
    std::string Name; // the name as the ANSI calls of Windows give it
    std::string Path; // where this system opens it
    TEntryKind Kind = TEntryKind::Missing;
    bool Hidden = false; // hidden or system; elsewhere: a name that starts with a dot
};

// Folder (a path of this system) followed by Relative, a path with backslashes as the pack
// names it, as it stands: nothing is looked up.
std::string JoinPackPath(const std::string& Folder, const std::string& Relative);

// Relative below Folder as the file system of Windows finds it: letter case ignored, trailing
// dots and blanks of the last name dropped, a name with a wildcard or a character Windows does
// not allow found nowhere. Missing (with Path as joined) when there is no such entry.
TPackEntry FindPackEntry(const std::string& Folder, const std::string& Relative);

// The entries of the folder Path, without "." and "..", in the order of the system's folder
// search (elsewhere sorted as NTFS lists them, letter case ignored).
std::vector<TPackEntry> FolderEntries(const std::string& Path);

// The files (no folders) matching "*.lang" in the folder Path that the wizard's search sees:
// hidden and system files passed over.
std::vector<TPackEntry> LanguageFiles(const std::string& Path);
