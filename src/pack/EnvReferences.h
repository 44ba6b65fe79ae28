#pragma once
// Expansion of %NAME% references, with the variable lookup supplied by the caller.

#include <functional>
#include <string>

// Replaces the first complete %NAME% reference by Lookup(NAME), starting again from the beginning
// after each replacement, at most 11 times. A lone "%" stops the expansion; "%%" is removed.
std::string ExpandReferences(const std::string& Text,
                             const std::function<std::string(const std::string&)>& Lookup);
