#include "shellbrowser/PathShortening.h"

#include <gtest/gtest.h>

namespace {

// One pixel per character keeps the expected widths readable.
int CharCount(const std::string& Text) {
    return static_cast<int>(Text.size());
}

TEST(ShortenPath, DropsLeadingDirectoriesThenDriveThenEllipsis) {
    struct Case {
        std::string Path;
        int MaxWidth;
        std::string Expected;
    };
    const Case Cases[] = {
        // Fits: unchanged.
        {"C:\\dir1\\dir2\\file.txt", 21, "C:\\dir1\\dir2\\file.txt"},
        {"", 0, ""},
        // A drive: directories go one by one, then the drive, then the "...\".
        {"C:\\dir1\\dir2\\file.txt", 20, "C:\\...\\dir2\\file.txt"},
        {"C:\\dir1\\dir2\\file.txt", 17, "C:\\...\\file.txt"},
        {"C:\\dir1\\dir2\\file.txt", 14, "...\\file.txt"},
        {"C:\\dir1\\dir2\\file.txt", 11, "file.txt"},
        // The last component stays even when it alone is too wide.
        {"C:\\dir1\\dir2\\file.txt", 3, "file.txt"},
        {"C:\\a\\a-very-long-name.txt", 5, "a-very-long-name.txt"},
        // A leading backslash is kept in front of the "...".
        {"\\dir1\\dir2\\file.txt", 15, "\\...\\file.txt"},
        {"\\dir1\\dir2\\file.txt", 12, "...\\file.txt"},
        // UNC-like: the server and share count as leading directories.
        {"\\\\server\\share\\file.txt", 20, "\\...\\share\\file.txt"},
        {"\\\\server\\share\\file.txt", 13, "\\...\\file.txt"},
        // A relative path has no backslash to keep.
        {"dir1\\dir2\\f.txt", 12, "...\\f.txt"},
        // A drive without directories just loses the drive.
        {"C:file.txt", 9, "file.txt"},
        // A folder path ends in a backslash: its last component is empty.
        {"C:\\dir1\\dir2\\", 8, "C:\\...\\"},
        {"C:\\dir1\\dir2\\", 6, "...\\"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ShortenPath(C.Path, C.MaxWidth, CharCount), C.Expected)
            << C.Path << " in " << C.MaxWidth;
}

TEST(ShortenPath, MeasuresWithTheGivenFont) {
    // A font in which "W" is ten times as wide: the wide directory must go, the narrow stays.
    auto Wide = [](const std::string& Text) {
        int Width = 0;
        for (char C : Text)
            Width += C == 'W' ? 10 : 1;
        return Width;
    };
    const std::string Path = "C:\\WWWW\\ab\\c.txt";
    EXPECT_EQ(ShortenPath(Path, 25, Wide), "C:\\...\\ab\\c.txt");
    EXPECT_EQ(ShortenPath(Path, 60, Wide), Path);
}

} // namespace
