#pragma once
// The two listings of a loaded language file: readable text and JSON, both in UTF-8.

#include "translations/Translations.h"

#include <ostream>

// Header fields, description and settings blocks, the number of items and every item with
// its non-empty fields; a text of several lines continues indented.
void ShowText(const TLanguageFile& File, std::ostream& Out);
// The same as one JSON object: "file", "header" (ten fields), "description", "settings",
// "count" and "items" (each with all eleven fields).
void ShowJson(const TLanguageFile& File, std::ostream& Out);
// Text as a JSON string literal, quotes included.
std::string JsonString(const std::string& Utf8);
