#pragma once
// Format strings of the host's Format function (Object Pascal: "%s", "%d", "%0:s", "%5.2f",
// "%*d", "%%"), which GNU gettext checks under the flag "object-pascal-format".

#include <map>
#include <optional>
#include <string>
#include <string_view>

constexpr std::string_view kPascalFormatFlag = "object-pascal-format";

// The arguments that Text's directives take, by number (from 0): 'i' integer (d u x, and the
// "*" of a width or precision), 'f' floating point (e f g n m), 's' string, 'p' pointer.
// Nothing when a "%" begins no directive or an argument is taken as two kinds.
std::optional<std::map<int, char>> PascalFormatArguments(std::string_view Text);

// Why a translation's directives do not fit its source's, as msgfmt --check says it; empty
// when they do. Source holds valid directives.
std::string PascalFormatMismatch(std::string_view Source, std::string_view Translation);
