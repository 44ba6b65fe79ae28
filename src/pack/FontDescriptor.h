#pragma once
// Font descriptors of the language file ("Name, Size, unused, CharSet") and the preference
// entries that an installation writes for each of the host's four font groups.

#include "translations/Translations.h"

#include <string>
#include <vector>

struct TFontDescriptor {
    std::string Name;          // empty when the list has no item
    std::string Size = "0";    // "0" when the list has fewer than 2 items
    std::string CharSet = "0"; // "0" when the list has fewer than 4 items
};

// Splits a descriptor into items. Blanks and control characters separate items as commas do; a
// quoted item ("" is one quote) may hold both. Two commas with only blanks between them, and a
// comma at the end, give empty items.
std::vector<std::string> SplitFontDescriptor(const std::string& Descriptor);
TFontDescriptor ParseFontDescriptor(const std::string& Descriptor);

// One entry written into section "Preferences" of every loaded set.
struct TPrefEntry {
    std::string Key;
    std::string Value;
    bool Force = true; // false: only where the set has no value yet
};

// One font group of the host, in the order the installation handles them.
struct TFontSlot {
    const char* Prefix;                     // "Main", "Browser", "Grid", "Editor"
    std::string TLanguageFile::*Descriptor; // where the language file keeps it
    bool HasBackground;                     // writes Prefix + "Bkg" unforced
};
extern const TFontSlot kFontSlots[4];

// The entries for one font group, in writing order; none when the descriptor has no name.
std::vector<TPrefEntry> FontEntries(const TFontSlot& Slot, const std::string& Descriptor);
