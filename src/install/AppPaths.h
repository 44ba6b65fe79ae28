#pragma once
// Start-up lookups: the program's folder, the pack's data folder, the language file and the host
// folder registered for the host's open command.

#include "pack/Pack.h"

#include <string>

// The running program's file, with its full path; computed on first use.
const std::string& ProgramFile();
// Folder of the running program, ending in a backslash; computed on first use.
const std::string& AppDir();

// Full path of the first file (not folder; hidden and system entries passed over) matching
// "*.lang" in the pack's data folder (Folder + AddBackslash(DataDir)), or "" when there is none.
std::string FindLanguageFile(const TPack& Pack);

// Default value of HKEY_CLASSES_ROOT\<ProductName>\Shell\Open\Command, without one pair of
// enclosing double quotes; "" when the key or value is missing. Throws ESetupError when the
// value is not text.
std::string HostExeFromRegistry(const std::string& ProductName);

// Text for the host folder field: the folder of HostExeFromRegistry("Tessaly") without trailing
// backslash, "" when none is registered. Throws as HostExeFromRegistry does.
std::string ProposedHostFolder();
