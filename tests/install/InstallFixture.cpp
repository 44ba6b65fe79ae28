#include "InstallFixture.h"

#include "install/AppPaths.h"

#include <windows.h>

#include <map>

namespace {
void CollectTree(const std::string& Folder, const std::string& Prefix,
                 std::map<std::string, std::string>& Entries) {
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA((Folder + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            Entries[Prefix + name + "\\"] = "";
            CollectTree(Folder + "\\" + name, Prefix + name + "\\", Entries);
        } else {
            Entries[Prefix + name] = "=" + ReadFile(Folder + "\\" + name);
        }
    } while (FindNextFileA(search, &data));
    FindClose(search);
}
} // namespace

std::string TreeText(const std::string& Folder) {
    std::map<std::string, std::string> entries;
    CollectTree(Folder, "", entries);
    std::string text;
    for (const auto& [name, bytes] : entries)
        text += name + bytes + "\n";
    return text;
}

void TInstallTree::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string relative =
        std::string("inst-tree-") + info->test_suite_name() + "-" + info->name() + "\\";
    Root = AppDir() + relative;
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
