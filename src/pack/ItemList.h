#pragma once
// Item lists of the language pack: "[KEY =] item, item, ...", paths relative to the
// data folder. The key DIR or DIRECTORY (any case) makes the items folders; any other key, or
// none, makes them files.

#include <string>
#include <vector>

struct TItemList {
    bool Folders = false;
    std::vector<std::string> Items; // trimmed, never empty, in list order
};

// Splits Text at commas. An item that starts with a double quote runs to its closing quote ("" is
// one quote) and may hold commas; text after the closing quote up to the next comma belongs to
// the same item. Items that are empty after trimming are dropped.
TItemList ParseItemList(const std::string& Text);

// The language folder named after a language file: the name part, cut before its first ".".
std::string LanguageFolderName(const std::string& LanguageFileName);
