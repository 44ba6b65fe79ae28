#pragma once
// Where the host keeps its preference sets: the per-user data folder, its fallbacks, and the
// ".ini" files of the Default and per-user preference folders.

#include <string>
#include <vector>

// The Windows user name of the process; "" when the system gives none.
std::string UserName();

// Text with its %NAME% environment references replaced (undefined ones vanish), at most 11.
std::string ExpandEnvVars(const std::string& Text);

// The user's application-data folder as the system gives it (no backslash added); "" on failure.
std::string AppDataDir();

// The system's temporary folder with trailing backslash, else the first existing of
// "c:\Windows\Temp\", "c:\Temp\", "c:\tmp\", else "c:\".
std::string TempDir();

// The host's per-user data folder "<application data>\Tessaly\", created (one level) when
// missing; the application-data path itself when that does not exist; TempDir when it is empty.
std::string UserDataDir();

// Appends AddBackslash(Folder) + name for each plain "*.ini" file of Folder (no folders, no hidden
// or system files), in the order of the folder search. A missing folder appends nothing.
void ListIniFiles(const std::string& Folder, std::vector<std::string>& List);

// Full paths of the default and the current user's preference sets.
struct TPreferenceSets {
    std::vector<std::string> Default, User;
};

// The sets of "Preferences\Default" and "Preferences\<user>" of the per-user data folder, each
// folder falling back on the same folder below HostDir when missing.
TPreferenceSets FindPreferenceSets(const std::string& HostDir);

// The display name of a set: [General] Name, "?" when absent. Throws ESetupError when the file
// cannot be read.
std::string PreferenceSetName(const std::string& FileName);
