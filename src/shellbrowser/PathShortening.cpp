/*
 * Fits a path into a pixel width by cutting it from the left. ShortenPath splits off a drive, a
 * directory part and a last component, then shortens the directory part one step at a time through
 * CutFirstDirectory until the measured text fits.
 */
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
    const bool root = StartsWith(Dir, "\\");
    if (root)
        Dir.erase(0, 1);
    if (StartsWith(Dir, "...\\"))
        Dir.erase(0, 4);
    const std::size_t slash = Dir.find('\\');
    Dir = slash == std::string::npos ? std::string() : "...\\" + Dir.substr(slash + 1);
    if (root)
        Dir.insert(0, "\\");
}

} // namespace

std::string ShortenPath(const std::string& Path, int MaxWidth, const TTextWidth& TextWidth) {
    std::string drive, dir, name;
    std::string rest = Path;
    // Only a colon at index 1 marks a drive, so a UNC path or a relative path keeps everything
    // before the last backslash as directory part.
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    const std::size_t lastSlash = rest.rfind('\\');
    if (lastSlash != std::string::npos) {
        dir = rest.substr(0, lastSlash + 1);
        name = rest.substr(lastSlash + 1);
    } else {
        name = rest;
    }

    std::string result = Path;
    // Every pass empties or shortens drive or dir, so the loop ends once only the last component
    // is left, even if that is still too wide. Example: "C:\a\b\c.txt" becomes "C:\...\b\c.txt",
    // then "C:\...\c.txt", then "...\c.txt", then "c.txt".
    while (TextWidth(result) > MaxWidth && !(drive.empty() && dir.empty())) {
        // Once only "\...\" is left, the drive goes together with the leading backslash, so the
        // result never reads "C:...\".
        if (dir == "\\...\\") {
            drive.clear();
            dir = "...\\";
        } else if (dir.empty()) {
            drive.clear();
        } else {
            CutFirstDirectory(dir);
        }
        result = drive + dir + name;
    }
    return result;
}
