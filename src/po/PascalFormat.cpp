/*
 * Parses Object Pascal format strings into a map from argument number to the kind each directive
 * takes it as, and compares a source's map with a translation's. A directive without an index
 * takes the argument after the last one taken, and an index "N:" resets that counter. A "*" width
 * or precision takes an integer argument of its own. Strings are therefore matched by argument,
 * not by directive order.
 */
#include "po/PascalFormat.h"

namespace {
bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

char KindOf(char Type) {
    switch (Type | 0x20) { // either letter case
    case 'd':
    case 'u':
    case 'x':
        return 'i';
    case 'e':
    case 'f':
    case 'g':
    case 'n':
    case 'm':
        return 'f';
    case 's':
        return 's';
    case 'p':
        return 'p';
    default:
        return 0;
    }
}

// Notes that argument Number is taken as Kind; false when it was taken as another.
bool Take(std::map<int, char>& Arguments, int Number, char Kind) {
    // emplace keeps an existing entry, so the first use fixes a number's kind: "%0:s %0:d" fails
    // at the second directive.
    const auto [at, added] = Arguments.emplace(Number, Kind);
    return added || at->second == Kind;
}
} // namespace

std::optional<std::map<int, char>> PascalFormatArguments(std::string_view Text) {
    std::map<int, char> arguments;
    int number = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '%')
            continue;
        // A lone "%" at the end leaves no type letter, so the text is refused.
        if (++i < Text.size() && Text[i] == '%')
            continue; // "%%": a percent sign
        // An argument index: digits, then ":".
        std::size_t j = i;
        while (j < Text.size() && IsDigit(Text[j]))
            ++j;
        if (j < Text.size() && Text[j] == ':' && j > i) {
            // At most six digits are converted, so stoi cannot overflow: "%1234567:s" takes
            // argument 123456.
            number = std::stoi(std::string(Text.substr(i, std::min<std::size_t>(j - i, 6))));
            i = j + 1;
        }
        if (i < Text.size() && Text[i] == '-')
            ++i;
        for (int part = 0; part < 2; ++part) { // the width, then the precision after "."
            if (part == 1) {
                if (i >= Text.size() || Text[i] != '.')
                    break;
                ++i;
            }
            // "%*.*f" takes arguments 0 and 1 as integers and argument 2 as floating point.
            if (i < Text.size() && Text[i] == '*') {
                if (!Take(arguments, number++, 'i'))
                    return std::nullopt;
                ++i;
            } else {
                while (i < Text.size() && IsDigit(Text[i]))
                    ++i;
            }
        }
        const char kind = i < Text.size() ? KindOf(Text[i]) : 0;
        if (kind == 0 || !Take(arguments, number++, kind))
            return std::nullopt;
    }
    return arguments;
}

std::string PascalFormatMismatch(std::string_view Source, std::string_view Translation) {
    const auto source = PascalFormatArguments(Source);
    const auto translation = PascalFormatArguments(Translation);
    // A source that does not parse yields no message.
    if (!source)
        return {};
    if (!translation)
        return "'msgstr' is not a valid Object Pascal format string, unlike 'msgid'";
    // Every source argument must appear with its kind; after that, the translation may use no
    // other argument.
    for (const auto& [number, kind] : *source) {
        const auto found = translation->find(number);
        if (found == translation->end())
            return "a format directive for argument " + std::to_string(number) +
                   " doesn't exist in 'msgstr'";
        if (found->second != kind)
            return "format directives in 'msgid' and 'msgstr' for argument " +
                   std::to_string(number) + " are not the same";
    }
    for (const auto& entry : *translation)
        if (!source->count(entry.first))
            return "a format directive for argument " + std::to_string(entry.first) +
                   ", as in 'msgstr', doesn't exist in 'msgid'";
    return {};
}
