/*
 * Checks that ExpandReferences replaces each %NAME% through the given lookup, scanning again from
 * the start of the text after each pass, and that a reference that keeps expanding to itself ends
 * after a bounded number of lookups.
 */
#include "pack/EnvReferences.h"

#include <gtest/gtest.h>

#include <map>

namespace {
TEST(EnvReferences, ReplacesReferencesFromTheStartEachPass) {
    const std::map<std::string, std::string> vars = {
        {"X", "C:\\Data"}, {"A", "%A%"}, {"N", "%X%\\n"}, {"P", "50%"}};
    int lookups = 0;
    const auto lookup = [&](const std::string& name) {
        ++lookups;
        const auto it = vars.find(name);
        return it == vars.end() ? std::string() : it->second;
    };
    // %P%x% shows the rescan: P gives "50%x%", and the next pass reads %x% as a name the lookup
    // does not know, which gives empty and leaves "50". An unknown or empty name such as %%
    // expands to nothing, while a lone % stays.
    const std::pair<const char*, const char*> cases[] = {
        {"%X%\\sub", "C:\\Data\\sub"},
        {"%U%\\sub", "\\sub"},
        {"50%", "50%"},
        {"a%%b", "ab"},
        {"%N%", "C:\\Data\\n"},
        {"%P%x%", "50"},
        {"no refs", "no refs"},
    };
    for (const auto& [text, expanded] : cases)
        EXPECT_EQ(ExpandReferences(text, lookup), expanded) << text;

    // A is defined as "%A%", so every pass recreates the same text; the count of eleven pins how
    // many lookups run before the expansion stops.
    lookups = 0;
    EXPECT_EQ(ExpandReferences("%A%", lookup), "%A%");
    EXPECT_EQ(lookups, 11);
}
} // namespace
