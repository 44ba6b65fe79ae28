#pragma once
// The folder dialog's texts in the language being installed.

#include <string>

class TLanguageFile;

// The language file's text for "WT-" and Title with a to z in capitals; Title itself when
// there is no language file (null) or it has no such text.
std::string TranslateBrowseTitle(const TLanguageFile* LanguageFile, const std::string& Title);
