#pragma once
// One loaded preference set of an installation run.

#include "inistore/INIStringList.h"

#include <memory>
#include <string>
#include <vector>

struct TPrefFile {
    std::unique_ptr<TINIStringList> Ini = std::make_unique<TINIStringList>();
    std::string FileName;  // full path, as the set list carries it
    bool Modified = false; // set by every write, even of the value already there
};

using TPrefFiles = std::vector<std::unique_ptr<TPrefFile>>;

// Writes Key=Value into Section of every set of PrefFiles, in order. Unforced, a set that
// already holds a non-empty value for the key keeps it.
void SetPreference(TPrefFiles& PrefFiles, const std::string& Section, const std::string& Key,
                   const std::string& Value, bool Force);
