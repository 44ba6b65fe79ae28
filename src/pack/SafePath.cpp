#include "pack/SafePath.h"

namespace {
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

bool IsSafeRelativePath(const std::string& Path) {
    if (Path.empty() || Path[0] == '\\' || Path[0] == '/')
        return false;
    if (Path.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= Path.size()) {
        const std::size_t end = Path.find_first_of("\\/", start);
        const std::size_t stop = end == std::string::npos ? Path.size() : end;
        if (ClimbsUp(Path.substr(start, stop - start)))
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}
