#include "shellbrowser/PathShortening.h"

#include "common/Text.h"

namespace {

// Replaces the first directory of Dir by "...\" (merging with a "...\" already there),
// keeping a leading backslash; a lone backslash, or a last directory, leaves nothing.
void CutFirstDirectory(std::string& Dir) {
    if (Dir == "\\") {
        Dir.clear();
        return;
    }
    const bool Root = StartsWith(Dir, "\\");
    if (Root)
        Dir.erase(0, 1);
    if (StartsWith(Dir, "...\\"))
        Dir.erase(0, 4);
    const std::size_t Slash = Dir.find('\\');
    Dir = Slash == std::string::npos ? std::string() : "...\\" + Dir.substr(Slash + 1);
    if (Root)
        Dir.insert(0, "\\");
}

} // namespace

std::string ShortenPath(const std::string& Path, int MaxWidth, const TTextWidth& TextWidth) {
    std::string Drive, Dir, Name;
    std::string Rest = Path;
    if (Rest.size() >= 2 && Rest[1] == ':') {
        Drive = Rest.substr(0, 2);
        Rest.erase(0, 2);
    }
    const std::size_t LastSlash = Rest.rfind('\\');
    if (LastSlash != std::string::npos) {
        Dir = Rest.substr(0, LastSlash + 1);
        Name = Rest.substr(LastSlash + 1);
    } else {
        Name = Rest;
    }

    std::string Result = Path;
    while (TextWidth(Result) > MaxWidth && !(Drive.empty() && Dir.empty())) {
        if (Dir == "\\...\\") {
            Drive.clear();
            Dir = "...\\";
        } else if (Dir.empty()) {
            Drive.clear();
        } else {
            CutFirstDirectory(Dir);
        }
        Result = Drive + Dir + Name;
    }
    return Result;
}
