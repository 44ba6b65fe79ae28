/*
 * Sets up and removes the per-test folder tree that TInstallTree provides, and flattens a folder
 * into sorted text so tests can compare whole trees.
 */
#include "InstallFixture.h"

#include "install/AppPaths.h"

#include <windows.h>

#include <map>

namespace {
void CollectTree(const std::string& Folder, const std::string& Prefix,
                 std::map<std::string, std::string>& Entries) {
    ForEachEntry(Folder, [&](const std::string& Path, const std::string& Name, bool IsFolder) {
        if (IsFolder) {
            Entries[Prefix + Name + "\\"] = "";
            CollectTree(Path, Prefix + Name + "\\", Entries);
        } else {
            Entries[Prefix + Name] = "=" + ReadFile(Path);
        }
    });
}
} // namespace

std::string TreeText(const std::string& Folder) {
    std::map<std::string, std::string> entries;
    CollectTree(Folder, "", entries);
    std::string text;
    // std::map orders entries by name, so each folder line 'name\' comes right before the entries
    // inside it.
    for (const auto& [name, bytes] : entries)
        text += name + bytes + "\n";
    return text;
}

void TInstallTree::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string relative =
        std::string("inst-tree-") + info->test_suite_name() + "-" + info->name() + "\\";
    Root = AppDir() + relative;
    // The tree is removed before use so files left by an earlier run of the same test cannot
    // affect it.
    RemoveTree(Root);
    Pack.Folder = AppDir();
    Pack.DataDir = relative + "data\\";
    Data = Pack.DataFolder();
    Host = Root + "host";
    MakeFolder(Data);
    MakeFolder(Host);
}

void TInstallTree::TearDown() {
    RemoveTree(Root);
}
