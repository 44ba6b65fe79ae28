/*
 * Checks the relative paths that the language pack names, one segment at a time. A path is split
 * at backslashes and slashes, and it is refused when any segment is only dots and blanks with two
 * or more dots, or when a segment names a device.
 */
#include "pack/SafePath.h"

namespace {
// Blanks are skipped, so ".. " counts two dots and returns true, while ". " counts one and returns
// false.
bool ClimbsUp(const std::string& Segment) {
    int dots = 0;
    for (const char c : Segment) {
        if (c == '.')
            ++dots;
        else if (c != ' ')
            return false;
    }
    return dots >= 2;
}
} // namespace

// COM and LPT take the digits 1 to 9 and the superscripts 1 to 3 (bytes B9, B2, B3 in the
// Western code page; refused in any code page).
bool NamesDevice(const std::string& Segment) {
    // "aux .ini" gives "aux " before the first dot, then "aux" once the blanks are trimmed, then
    // "AUX" after upper-casing, which matches.
    std::string base = Segment.substr(0, Segment.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    if (base.size() != 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
        return false;
    const char digit = base[3];
    return (digit >= '1' && digit <= '9') || digit == '\xB9' || digit == '\xB2' || digit == '\xB3';
}

bool IsSafeRelativePath(const std::string& Path) {
    if (Path.empty() || Path[0] == '\\' || Path[0] == '/')
        return false;
    if (Path.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    // Using <= makes the loop check the segment after the last separator too, even an empty one
    // after a trailing separator.
    while (start <= Path.size()) {
        const std::size_t end = Path.find_first_of("\\/", start);
        const std::size_t stop = end == std::string::npos ? Path.size() : end;
        const std::string segment = Path.substr(start, stop - start);
        if (ClimbsUp(segment) || NamesDevice(segment))
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}
