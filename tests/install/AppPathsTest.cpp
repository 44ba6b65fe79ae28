/*
 * Checks how the host program's path and a proposed host folder are read from its registered open
 * command. It also checks that AppDir names the test program's folder, and how FindLanguageFile
 * picks a language file from a pack's data folder. The registry tests share a fixture that removes
 * the registered command before and after each test, so every case starts with none.
 */
#include "InstallFixture.h"

#include "common/SetupError.h"
#include "install/AppPaths.h"

#include <windows.h>

namespace {
// HKCR\Tessaly\Shell\Open\Command, created by each test and removed afterwards.
class TRegisteredCommand : public ::testing::Test {
  protected:
    void SetUp() override { UnregisterHost(); }
    void TearDown() override { UnregisterHost(); }
};

TEST_F(TRegisteredCommand, FormsOfTheCommandAndTheirProposals) {
    struct TCase {
        DWORD Type;
        std::string Stored;
        const char* Command;
        const char* Proposal;
    };
    // Most stored texts are built with a length that counts the terminating zero. The command
    // loses its quotes only when it both starts and ends with one, so a quoted program followed by
    // a bare %1 comes back as stored. An expandable value is not expanded, and the proposal drops
    // the file name and the opening quote.
    const TCase cases[] = {
        {REG_SZ, std::string("\"C:\\Program Files\\Tessaly\\tessaly.exe\"\0", 39),
         "C:\\Program Files\\Tessaly\\tessaly.exe", "C:\\Program Files\\Tessaly"},
        {REG_SZ, std::string("\"C:\\T\\tessaly.exe\" \"%1\"\0", 24), "C:\\T\\tessaly.exe\" \"%1",
         "C:\\T"},
        {REG_SZ, std::string("\"C:\\T\\tessaly.exe\" %1\0", 22), "\"C:\\T\\tessaly.exe\" %1",
         "C:\\T"},
        {REG_SZ, std::string("C:\\tessaly.exe\0", 15), "C:\\tessaly.exe", "C:"},
        // Stored without a terminating zero.
        {REG_SZ, "D:\\Host\\t.exe", "D:\\Host\\t.exe", "D:\\Host"},
        {REG_EXPAND_SZ, std::string("%ProgramFiles%\\T\\t.exe\0", 23), "%ProgramFiles%\\T\\t.exe",
         "%ProgramFiles%\\T"},
        {REG_SZ, std::string("\"\0", 2), "\"", ""},
        {REG_SZ, std::string("\"\"\0", 3), "", ""},
    };
    for (const TCase& c : cases) {
        RegisterHostCommand(c.Type, c.Stored);
        EXPECT_EQ(HostExeFromRegistry("Tessaly"), c.Command) << c.Stored;
        EXPECT_EQ(ProposedHostFolder(), c.Proposal) << c.Stored;
    }
}

TEST_F(TRegisteredCommand, MissingKeyOrValueProposesNothing) {
    EXPECT_EQ(HostExeFromRegistry("Tessaly"), "");
    EXPECT_EQ(ProposedHostFolder(), "");
    RegisterHostCommand(REG_SZ, "", false);
    EXPECT_EQ(HostExeFromRegistry("Tessaly"), "");
}

TEST_F(TRegisteredCommand, ValueThatIsNotTextThrows) {
    // The number's raw bytes are stored as a DWORD value, which both readers reject with
    // ESetupError rather than reading it as text.
    const DWORD number = 7;
    RegisterHostCommand(REG_DWORD,
                        std::string(reinterpret_cast<const char*>(&number), sizeof(number)));
    EXPECT_THROW(HostExeFromRegistry("Tessaly"), ESetupError);
    EXPECT_THROW(ProposedHostFolder(), ESetupError);
}

TEST(AppDirTest, IsTheFolderOfTheRunningProgram) {
    ASSERT_FALSE(AppDir().empty());
    EXPECT_EQ(AppDir().back(), '\\');
    EXPECT_TRUE(FileExists(AppDir() + "install_test.exe"));
}

using FindLanguageFileTest = TInstallTree;

TEST_F(FindLanguageFileTest, PassesOverFoldersHiddenAndSystemEntries) {
    MakeFolder(Data + "Folder.lang");
    WriteFile(Data + "Hidden.lang", "h");
    SetAttributes(Data + "Hidden.lang", FILE_ATTRIBUTE_HIDDEN);
    WriteFile(Data + "System.lang", "s");
    SetAttributes(Data + "System.lang", FILE_ATTRIBUTE_SYSTEM);
    WriteFile(Data + "German.txt", "t");
    // Folders, hidden and system entries and other extensions are all passed over, so nothing is
    // found until a plain .lang file exists.
    EXPECT_EQ(FindLanguageFile(Pack), "");

    WriteFile(Data + "German.lang", "g");
    EXPECT_EQ(FindLanguageFile(Pack), Data + "German.lang");
}

TEST_F(FindLanguageFileTest, DataDirWithoutTrailingBackslashFindsTheSameFile) {
    WriteFile(Data + "German.lang", "g");
    Pack.DataDir.pop_back();
    EXPECT_EQ(FindLanguageFile(Pack), Data + "German.lang");
}
} // namespace
