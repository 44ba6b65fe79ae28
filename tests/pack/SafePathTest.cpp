/*
 * Checks IsSafeRelativePath, which accepts only relative paths that stay inside their folder and
 * name no Windows device.
 */
#include "pack/SafePath.h"

#include <gtest/gtest.h>

namespace {
TEST(SafePath, RelativePathsInsideTheFolderPass) {
    for (const char* path : {"a.txt", "sub\\a.txt", "sub/a.txt", "My Manual.pdf", ".\\a.txt",
                             "..a.txt", "a..b\\c", "v1.2\\x", ".hidden"})
        EXPECT_TRUE(IsSafeRelativePath(path)) << path;
}

// Both slash kinds separate components. A component of two or more dots is refused, also with
// blanks before or after it. So is any colon, any leading slash and the empty path.
TEST(SafePath, AbsoluteDriveUncAndClimbingPathsAreRefused) {
    for (const char* path :
         {"", "\\a.txt", "/a.txt", "\\\\server\\share\\a.txt", "\\\\?\\C:\\a.txt", "C:\\a.txt",
          "C:a.txt", "a.txt:stream", "..", "..\\a.txt", "sub\\..\\..\\a.txt", "sub/../a.txt",
          "sub\\..", "...\\a.txt", ".. \\a.txt", "sub\\ ..\\a.txt"})
        EXPECT_FALSE(IsSafeRelativePath(path)) << path;
}

// Device names are refused in any component and any letter case, also with an extension, trailing
// dots or blanks. A longer name, or COM or LPT followed by anything other than the digits and high
// bytes listed, passes.
TEST(SafePath, DeviceNamesAreRefusedOtherNamesNot) {
    for (const char* path : {"NUL", "nul", "CON", "PRN", "AUX.txt", "aux .ini", "Con.", "NUL...",
                             "COM1", "com9.log", "LPT1", "lpt9", "sub\\NUL", "sub/COM3.ini",
                             "CON\\a.txt", "NUL  .txt", "COM\xB9", "lpt\xB2.txt", "COM\xB3"})
        EXPECT_FALSE(IsSafeRelativePath(path)) << path;
    for (const char* path :
         {"CONFIG.ini", "nullable.txt", "AUXILIARY", "COM", "COM0", "COM10", "LPT", "LPT0", "xNUL",
          "PRN1", "sub\\CONS.txt", "a.NUL", "CON_a", "COM\xB4", "LPT\xBC"})
        EXPECT_TRUE(IsSafeRelativePath(path)) << path;
}
} // namespace
