#pragma once
// The texts of a language file as langpack prints them: UTF-8, converted from the language's
// code page, the same choice as the PO export makes.

#include "translations/Translations.h"

#include <string>
#include <string_view>

// The code page of File's texts: Given when not 0, else the one that its fonts imply, else
// 1252. Throws ESetupError for a code page that the tables do not hold.
int DisplayCodePage(const TLanguageFile& File, int Given);

// Text of CodePage in UTF-8; a byte that the code page leaves undefined becomes U+FFFD, so a
// listing shows every text, damaged ones too.
std::string DisplayText(std::string_view Text, int CodePage);
