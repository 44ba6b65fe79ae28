/*
 * Expands %NAME% references one at a time through the caller's lookup, rescanning from the start
 * so that references inside inserted values expand too.
 */
#include "pack/EnvReferences.h"

std::string ExpandReferences(const std::string& Text,
                             const std::function<std::string(const std::string&)>& Lookup) {
    // The pass limit stops a variable whose value refers to itself.
    constexpr int kMaxPasses = 11;
    std::string result = Text;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const std::size_t open = result.find('%');
        if (open == std::string::npos)
            break;
        const std::size_t close = result.find('%', open + 1);
        if (close == std::string::npos)
            break;
        // The name lies between the two signs: for "a%B%c" open is 1 and close is 3, so
        // Lookup("B") replaces three characters.
        const std::string value = Lookup(result.substr(open + 1, close - open - 1));
        result.replace(open, close - open + 1, value);
    }
    return result;
}
