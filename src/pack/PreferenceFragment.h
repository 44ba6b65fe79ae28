#pragma once
// Preference fragments: the files that the "Preferences" value of setup.ini names, whose
// [Preferences] entries fill the gaps of the host's preference sets.

#include "inistore/INIStringList.h"

#include <string>
#include <utility>
#include <vector>

// The names of the "Preferences" value: one per line, trimmed, empty lines left out.
std::vector<std::string> FragmentFileNames(const std::string& PreferencesValue);

struct TFragmentEntries {
    bool HasSection = false;                                  // the file has a [Preferences] header
    std::vector<std::pair<std::string, std::string>> Entries; // key and value, in file order
    std::vector<std::string> PassedOver; // items that are no entry: a repeated header
};

// The entries of every [Preferences] section of Fragment (its cursor moves).
TFragmentEntries FragmentEntries(TINIStringList& Fragment);
