#include "pack/HostCommand.h"

#include <gtest/gtest.h>

namespace {
struct TCommandCase {
    const char* Registered; // the value as stored
    const char* Unquoted;   // after HostExeFromRegistry's unquoting
    const char* Folder;     // the proposal
};

TEST(HostCommand, FormsOfTheRegisteredCommand) {
    const TCommandCase cases[] = {
        {"", "", ""},
        {"\"C:\\Program Files\\Tessaly\\tessaly.exe\"", "C:\\Program Files\\Tessaly\\tessaly.exe",
         "C:\\Program Files\\Tessaly"},
        {"\"C:\\T\\tessaly.exe\" \"%1\"", "C:\\T\\tessaly.exe\" \"%1", "C:\\T"},
        // A quoted argument with a backslash does not move the folder.
        {"\"C:\\T\\tessaly.exe\" \"D:\\x\\%1\"", "C:\\T\\tessaly.exe\" \"D:\\x\\%1", "C:\\T"},
        // Quoted program, unquoted argument: only the opening quote is there.
        {"\"C:\\T\\tessaly.exe\" %1", "\"C:\\T\\tessaly.exe\" %1", "C:\\T"},
        {"\"C:\\T\\tessaly.exe\" /open D:\\x\\%1", "\"C:\\T\\tessaly.exe\" /open D:\\x\\%1",
         "C:\\T"},
        {"C:\\T\\tessaly.exe %1", "C:\\T\\tessaly.exe %1", "C:\\T"},
        {"C:\\T\\x:y", "C:\\T\\x:y", "C:\\T\\x:"},
        {"C:tessaly.exe", "C:tessaly.exe", "C:"},
        {"C:\\tessaly.exe", "C:\\tessaly.exe", "C:"},
        {"tessaly.exe", "tessaly.exe", ""},
        {"\"", "\"", ""},
        {"\"\"", "", ""},
    };
    for (const TCommandCase& c : cases) {
        EXPECT_EQ(UnquoteCommand(c.Registered), c.Unquoted) << c.Registered;
        EXPECT_EQ(HostFolderOfCommand(UnquoteCommand(c.Registered)), c.Folder) << c.Registered;
    }
}
} // namespace
