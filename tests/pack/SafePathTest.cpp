#include "pack/SafePath.h"

#include <gtest/gtest.h>

namespace {
TEST(SafePath, RelativePathsInsideTheFolderPass) {
    for (const char* path : {"a.txt", "sub\\a.txt", "sub/a.txt", "My Manual.pdf", ".\\a.txt",
                             "..a.txt", "a..b\\c", "v1.2\\x", ".hidden"})
        EXPECT_TRUE(IsSafeRelativePath(path)) << path;
}

TEST(SafePath, AbsoluteDriveUncAndClimbingPathsAreRefused) {
    for (const char* path :
         {"", "\\a.txt", "/a.txt", "\\\\server\\share\\a.txt", "\\\\?\\C:\\a.txt", "C:\\a.txt",
          "C:a.txt", "a.txt:stream", "..", "..\\a.txt", "sub\\..\\..\\a.txt", "sub/../a.txt",
          "sub\\..", "...\\a.txt", ".. \\a.txt", "sub\\ ..\\a.txt"})
        EXPECT_FALSE(IsSafeRelativePath(path)) << path;
}
} // namespace
