#pragma once
// The language code of a PO file's header ("de", "pt_BR") for a language file's language name.

#include <string>

// The code for a language name in English or in the language itself ("German", "Deutsch"),
// ASCII letters in any case; empty when the name is not known.
std::string LanguageCodeOf(const std::string& Utf8Name);
