#pragma once
// The start-up that the wizard and an unattended run share: the pack beside the program.

#include "pack/Pack.h"

#include <string>

// Reads setup.ini from AppDir, the data folder and the language file into Pack, and sets
// LanguageFileName. Without setup.ini or a language file there is nothing to install: shows why
// (the standard error box, or "Language file not found!") and returns false. A language file
// that cannot be read leaves Pack's empty.
bool LoadPack(TPack& Pack, std::string& LanguageFileName);
