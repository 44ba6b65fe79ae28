#include "pack/PreferenceFragment.h"

#include "common/Text.h"

namespace {
constexpr const char* kSection = "Preferences";
}

std::vector<std::string> FragmentFileNames(const std::string& PreferencesValue) {
    std::vector<std::string> names;
    for (const std::string& line : SplitLines(PreferencesValue)) {
        std::string name = Trim(line);
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

TFragmentEntries FragmentEntries(TINIStringList& Fragment) {
    TFragmentEntries result;
    result.HasSection = Fragment.FindSection(kSection);
    const auto section = Fragment.ExtractSection(kSection, false);
    std::string key, value;
    for (bool more = section->FirstEntry(key, value); more; more = section->NextEntry(key, value)) {
        // A repeated [Preferences] header comes back as an item; written as a key it would
        // cut the sets' section in two.
        if (StartsWith(key, "["))
            result.PassedOver.push_back(key);
        else
            result.Entries.emplace_back(key, value);
    }
    return result;
}
