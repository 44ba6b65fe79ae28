/*
 * Holds the checks on names and texts that the installation hands to the ANSI calls of Windows.
 */
#include "WindowsNames.h"

#include "pack/SafePath.h"

#include <string_view>

// Checks a device name first; after that, the first offending character decides which phrase is
// returned.
std::string NameProblem(const std::string& Name) {
    if (NamesDevice(Name))
        return "is a device name of Windows";
    // Control characters are tested before the forbidden set, so a name holding both reports the
    // control character.
    for (const char c : Name) {
        if (static_cast<unsigned char>(c) < 32)
            return "holds a control character, which Windows does not allow in a name";
        if (std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos)
            continue;
        std::string problem =
            std::string("holds \"") + c + "\", which Windows does not allow in a name";
        // A name that the ANSI code page cannot hold reads that way.
        if (c == '?')
            problem += " (a character that the ANSI code page lacks reads as \"?\")";
        return problem;
    }
    return "";
}

bool EndsInDotOrBlank(const std::string& Name) {
    // "." and ".." are the folder's own entries and are excluded, and an empty name never counts.
    return !Name.empty() && Name != "." && Name != ".." &&
           (Name.back() == '.' || Name.back() == ' ');
}

bool HasReference(const std::string& Text) {
    // Looks only at the first two percent signs: "%%" gives false, since nothing stands between
    // them, while "%A%" gives true.
    const std::size_t open = Text.find('%');
    if (open == std::string::npos)
        return false;
    const std::size_t close = Text.find('%', open + 1);
    return close != std::string::npos && close > open + 1;
}
