#pragma once
// The two listings of a loaded language file: readable text and JSON, both in UTF-8, the
// file's texts converted from CodePage (DisplayCodePage), its name from the ANSI code page.

#include "translations/Translations.h"

#include <string>

// Header fields, description and settings blocks, the number of items and every item with
// its non-empty fields; a text of several lines continues indented.
std::string ShowText(const TLanguageFile& File, int CodePage);
// The same as one JSON object: "file", "header" (ten fields), "description", "settings",
// "count" and "items" (each with all eleven fields).
std::string ShowJson(const TLanguageFile& File, int CodePage);
// Text as a JSON string literal, quotes included.
std::string JsonString(const std::string& Utf8);
