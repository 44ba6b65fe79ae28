/*
 * Checks the helpers that locate things on the user's machine: environment expansion, the user
 * name, the application-data and temp folders, the per-user product folder, and the preference
 * sets found below it or below the host folder. TUserData moves an existing product folder aside
 * before each test and back afterwards. So its tests start without one and the user's own data is
 * kept.
 */
#include "InstallFixture.h"

#include "common/Paths.h"
#include "common/SetupError.h"
#include "install/HostLocations.h"

#include <windows.h>

#include <algorithm>

namespace {
TEST(HostLocations, ExpandEnvVarsReadsTheProcessEnvironment) {
    ASSERT_TRUE(SetEnvironmentVariableA("INST_X", "C:\\Data"));
    ASSERT_TRUE(SetEnvironmentVariableA("INST_SELF", "%INST_SELF%"));
    // A null value deletes the variable, so INST_UNSET is surely absent and expands to nothing
    // rather than staying as written.
    SetEnvironmentVariableA("INST_UNSET", nullptr);
    EXPECT_EQ(ExpandEnvVars("%INST_X%\\sub"), "C:\\Data\\sub");
    EXPECT_EQ(ExpandEnvVars("%INST_UNSET%\\sub"), "\\sub");
    EXPECT_EQ(ExpandEnvVars("50%"), "50%");
    // Expansion makes one pass, so a variable whose value is its own reference yields that text
    // instead of repeating.
    EXPECT_EQ(ExpandEnvVars("%INST_SELF%"), "%INST_SELF%");
    SetEnvironmentVariableA("INST_X", nullptr);
    SetEnvironmentVariableA("INST_SELF", nullptr);
}

TEST(HostLocations, SystemFoldersAndUserName) {
    char name[256] = {};
    DWORD size = sizeof(name);
    ASSERT_TRUE(GetUserNameA(name, &size));
    EXPECT_EQ(UserName(), name);
    // AppDataDir has no trailing backslash while TempDir has one, which is why TUserData joins
    // with AddBackslash.
    EXPECT_FALSE(AppDataDir().empty());
    EXPECT_NE(AppDataDir().back(), '\\');
    const std::string temp = TempDir();
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_NE(GetFileAttributesA(temp.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

// The prefix's real application-data folder; a "Tessaly" folder already there is moved aside
// for the test and put back afterwards.
class TUserData : public TInstallTree {
  protected:
    void SetUp() override {
        TInstallTree::SetUp();
        Product = AddBackslash(AppDataDir()) + "Tessaly";
        Saved = Product + ".inst-saved";
        // A saved copy left behind would block the move, so it is removed first. The move's result
        // is ignored because there may be no product folder.
        RemoveTree(Saved);
        MoveFileA(Product.c_str(), Saved.c_str());
    }
    void TearDown() override {
        RemoveTree(Product);
        MoveFileA(Saved.c_str(), Product.c_str());
        TInstallTree::TearDown();
    }
    // Listing order is not relied on, so results are compared after sorting.
    static std::vector<std::string> Sorted(std::vector<std::string> List) {
        std::sort(List.begin(), List.end());
        return List;
    }

    std::string Product;
    std::string Saved;
};

TEST_F(TUserData, UserDataDirCreatesTheProductFolder) {
    ASSERT_EQ(GetFileAttributesA(Product.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(UserDataDir(), Product + "\\");
    EXPECT_NE(GetFileAttributesA(Product.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(UserDataDir(), Product + "\\");
}

TEST_F(TUserData, DefaultAndUserFoldersFallBackOnTheHostFolderIndependently) {
    const std::string own = Product + "\\Preferences\\";
    const std::string host = Host + "\\Preferences\\";
    const std::string user = UserName();
    ASSERT_FALSE(user.empty());

    // The own folder holds Default sets but no user folder, so Default comes from it and User
    // falls back on the host's folder.
    WriteFile(own + "Default\\a.ini", "");
    WriteFile(own + "Default\\b.ini", "");
    WriteFile(host + "Default\\ignored.ini", "");
    WriteFile(host + user + "\\c.ini", "");
    TPreferenceSets sets = FindPreferenceSets(Host);
    EXPECT_EQ(Sorted(sets.Default),
              (std::vector<std::string>{own + "Default\\a.ini", own + "Default\\b.ini"}));
    EXPECT_EQ(sets.User, std::vector<std::string>{host + user + "\\c.ini"});

    // Now the own folder has only a user folder: Default falls back on the host while User
    // switches to the own folder.
    RemoveTree(own + "Default");
    WriteFile(own + user + "\\d.ini", "");
    sets = FindPreferenceSets(Host);
    EXPECT_EQ(sets.Default, std::vector<std::string>{host + "Default\\ignored.ini"});
    EXPECT_EQ(sets.User, std::vector<std::string>{own + user + "\\d.ini"});

    // Each search lists the folders anew.
    RemoveTree(host + "Default");
    sets = FindPreferenceSets(Host);
    EXPECT_TRUE(sets.Default.empty());
}

using ListIniFilesTest = TInstallTree;

TEST_F(ListIniFilesTest, ListsPlainAndReadOnlyFilesOnly) {
    const std::string folder = Root + "sets";
    WriteFile(folder + "\\plain.ini", "");
    WriteFile(folder + "\\readonly.ini", "");
    SetAttributes(folder + "\\readonly.ini", FILE_ATTRIBUTE_READONLY);
    WriteFile(folder + "\\hidden.ini", "");
    SetAttributes(folder + "\\hidden.ini", FILE_ATTRIBUTE_HIDDEN);
    WriteFile(folder + "\\system.ini", "");
    SetAttributes(folder + "\\system.ini", FILE_ATTRIBUTE_SYSTEM);
    MakeFolder(folder + "\\folder.ini");
    WriteFile(folder + "\\other.txt", "");

    // The list starts with one entry to show that ListIniFiles appends, and only the new entries
    // are sorted.
    std::vector<std::string> list = {"kept"};
    ListIniFiles(folder, list);
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, (std::vector<std::string>{"kept", folder + "\\plain.ini",
                                              folder + "\\readonly.ini"}));

    ListIniFiles(Root + "missing", list);
    EXPECT_EQ(list.size(), 3u);
}

using PreferenceSetNameTest = TInstallTree;

TEST_F(PreferenceSetNameTest, NameEntryOfTheGeneralSection) {
    // A missing section or Name key gives '?', while an empty Name stays empty. The section
    // matches in any letter case, and a marked value comes back as 8-bit text.
    const std::pair<const char*, const char*> cases[] = {
        {"[General]\r\nName=Big fonts\r\n", "Big fonts"},
        {"[Other]\r\nName=x\r\n", "?"},
        {"[General]\r\nKind=x\r\n", "?"},
        {"[General]\r\nName=\r\n", ""},
        {"[general]\r\nName=\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\n", "\xE9t\xE9"},
    };
    for (const auto& [text, name] : cases) {
        WriteFile(Root + "set.ini", text);
        EXPECT_EQ(PreferenceSetName(Root + "set.ini"), name) << text;
    }
    EXPECT_THROW(PreferenceSetName(Root + "missing.ini"), ESetupError);
}
} // namespace
