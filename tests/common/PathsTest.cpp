/*
 * Checks the path helpers on Windows-style strings: adding and removing one trailing backslash,
 * cutting off the folder part at the last backslash or colon, and taking the file name and
 * extension from the last component. Each table prints the failing input beside the mismatch.
 */
#include "common/Paths.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    std::string input;
    std::string expected;
};

// An empty string stays empty, a name already ending in a backslash, even a doubled one, gains
// nothing, and no length cuts the result: 255 and 300 characters each gain one backslash.
TEST(AddBackslash, AppendsOneBackslashAndNeverCuts) {
    const std::string long300(300, 'a');
    const PathCase cases[] = {
        {"", ""},
        {"C:", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:\\Program Files", "C:\\Program Files\\"},
        {"dir\\\\", "dir\\\\"},
        {std::string(255, 'x'), std::string(255, 'x') + "\\"},
        {long300, long300 + "\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddBackslash(c.input), c.expected) << c.input;
}

// Only one backslash goes, so "a\\\\" keeps one, and a name without one comes back as it was.
TEST(RemoveBackslash, RemovesOneTrailingBackslash) {
    const PathCase cases[] = {
        {"", ""}, {"C:\\", "C:"}, {"C:\\Tools\\", "C:\\Tools"}, {"a\\\\", "a\\"}, {"abc", "abc"}};
    for (const auto& c : cases)
        EXPECT_EQ(RemoveBackslash(c.input), c.expected) << c.input;
}

// A colon also ends the folder part, so "C:\\A\\x:y" keeps "x:", and a name with neither gives an
// empty path.
TEST(ExtractFilePath, KeepsUpToLastBackslashOrColon) {
    const PathCase cases[] = {{"C:\\A\\b.exe", "C:\\A\\"},
                              {"C:b.exe", "C:"},
                              {"b.exe", ""},
                              {"C:\\A\\x:y", "C:\\A\\x:"},
                              {"\\\\srv\\share\\p.exe", "\\\\srv\\share\\"}};
    for (const auto& c : cases)
        EXPECT_EQ(ExtractFilePath(c.input), c.expected) << c.input;
}

// Only the last dot of the last component starts the extension: dots in folder names do not count,
// and the case is kept.
TEST(ExtractFileNameAndExt, TakeTheLastComponent) {
    EXPECT_EQ(ExtractFileName("C:\\a.b\\German.old.lang"), "German.old.lang");
    EXPECT_EQ(ExtractFileExt("C:\\a.b\\German.old.lang"), ".lang");
    EXPECT_EQ(ExtractFileExt("C:\\a.b\\noext"), "");
    EXPECT_EQ(ExtractFileExt("X.TXT"), ".TXT");
}

} // namespace
