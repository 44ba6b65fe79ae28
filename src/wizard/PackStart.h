#pragma once
// The start-up that the wizard and an unattended run share: the pack beside the program.

#include "pack/Pack.h"

#include <functional>
#include <string>

// Reads setup.ini from Folder (ending in a backslash), the data folder and the language file into
// Pack, and sets LanguageFileName. Without setup.ini or a language file that it can use (one that
// can be read and gives a language name or an item) there is nothing to install: shows why (the
// standard error box, "Language file not found!" or the damaged-file text), then gives Log the
// lines that say what was read and searched, and returns false.
bool LoadPack(TPack& Pack, const std::string& Folder, std::string& LanguageFileName,
              const std::function<void(const std::string&)>& Log);
