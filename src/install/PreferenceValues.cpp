/*
 * Reads the Preferences entries of a set and compares two versions of a set. ForEachEntry walks
 * every section with the given name. SectionValues keeps the first value of each key, and
 * ChangedPreferenceValues lists New's entries whose first value is new or differs from Old's.
 */
#include "install/PreferenceValues.h"

#include "inistore/INIStringList.h"

#include <unordered_set>

const char* const kPreferencesSection = "Preferences";

namespace {
// Calls Visit(key, value) for each entry of Section in Ini, in order; the headers of later
// sections of that name are passed over.
template <typename TVisit>
void ForEachEntry(const TINIStringList& Ini, const std::string& Section, TVisit Visit) {
    // ExtractSection returns a list holding only the entries of Section.
    const std::unique_ptr<TINIStringList> section = Ini.ExtractSection(Section, false);
    std::string key, value;
    for (bool found = section->FirstEntry(key, value); found;
         found = section->NextEntry(key, value))
        if (!key.empty() && key[0] != '[')
            Visit(key, value);
}
} // namespace

std::unordered_map<std::string, std::string> SectionValues(const TINIStringList& Ini,
                                                           const std::string& Section) {
    std::unordered_map<std::string, std::string> values;
    ForEachEntry(Ini, Section, [&values](const std::string& Key, const std::string& Value) {
        values.emplace(Key, Value); // the first one wins, as a read finds it
    });
    return values;
}

std::vector<TJournalValue> ChangedPreferenceValues(const TINIStringList& Old,
                                                   const TINIStringList& New) {
    const auto old = SectionValues(Old, kPreferencesSection);
    std::vector<TJournalValue> changed;
    std::unordered_set<std::string> seen;
    ForEachEntry(New, kPreferencesSection, [&](const std::string& Key, const std::string& Value) {
        // Only the first occurrence of a key in New counts, matching the first-wins rule of
        // SectionValues: with New "a=1", "a=2" and Old "a=1", nothing is reported.
        if (!seen.insert(Key).second)
            return;
        const auto before = old.find(Key);
        // Keys that Old holds with an equal value are skipped. Keys that New lacks produce no
        // entry at all.
        if (before != old.end() && before->second == Value)
            return;
        TJournalValue entry;
        entry.Section = kPreferencesSection;
        entry.Key = Key;
        entry.Existed = before != old.end();
        if (entry.Existed)
            entry.Old = before->second;
        entry.New = Value;
        changed.push_back(std::move(entry));
    });
    return changed;
}
