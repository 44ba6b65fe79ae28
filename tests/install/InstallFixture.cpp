#include "InstallFixture.h"

#include "install/AppPaths.h"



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
