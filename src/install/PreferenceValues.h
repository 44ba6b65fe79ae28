#pragma once
// The entries of a preference set's "Preferences" section, as a run writes them, and the values
// that a run changed.

#include "install/JournalRecord.h"

#include <string>
#include <unordered_map>
#include <vector>

class TINIStringList;

// The section that a run writes its entries into.
extern const char* const kPreferencesSection;

// The first value of each key of Section in Ini (every section of that name, in order), as the
// lines hold it (continuation lines joined by CR LF).
std::unordered_map<std::string, std::string> SectionValues(const TINIStringList& Ini,
                                                           const std::string& Section);

// The entries of the Preferences section that New holds with another value than Old, or that Old
// lacks, in New's order.
std::vector<TJournalValue> ChangedPreferenceValues(const TINIStringList& Old,
                                                   const TINIStringList& New);
