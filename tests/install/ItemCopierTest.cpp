#include "InstallFixture.h"

#include "common/SetupError.h"
#include "install/ItemCopier.h"
#include "pack/ProgressTexts.h"

#include <windows.h>

namespace {
class TCopier : public TInstallTree {
  protected:
    void SetUp() override {
        TInstallTree::SetUp();
        WriteFile(Data + "a.txt", "A\r\n");
        WriteFile(Data + "sub\\b.txt", "B");
        WriteFile(Data + "My Manual.pdf", "M");
        WriteFile(Data + "a,b.txt", "AB");
        // T holds one chain of first sub-folders: T -> S -> U.
        WriteFile(Data + "T\\x.tpl", "X");
        WriteFile(Data + "T\\S\\y.tpl", "Y");
        WriteFile(Data + "T\\S\\U\\z.tpl", "Z");
        WriteFile(Data + "T\\.git\\config", "G");
        WriteFile(Data + "T\\.dotfile", "D");
        WriteFile(Data + "T\\hidden.tpl", "H");
        SetAttributes(Data + "T\\hidden.tpl", FILE_ATTRIBUTE_HIDDEN);
        WriteFile(Data + "Flat\\f.tpl", "F");
        WriteFile(Root + "outside.txt", "O");
    }

    std::string Lang() const { return Host + "\\German\\"; }
};

TEST_F(TCopier, FileItemsIntoTheLanguageFolderWithTheirLines) {
    Pack.LanguageFile.FileName = "C:\\pack\\German.old.lang";
    TItemCopier copier(Pack, Host, Sink);
    const int copied =
        copier.CopyItems("Files= a.txt, , sub\\b.txt,\"a,b.txt\",My Manual.pdf", true);
    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{Lang() + "a.txt", Lang() + "sub\\b.txt",
                                                    Lang() + "a,b.txt", Lang() + "My Manual.pdf"}));
    EXPECT_EQ(copied, 4);
    EXPECT_EQ(copier.FailedCount(), 0);
    EXPECT_EQ(ReadFile(Lang() + "a.txt"), "A\r\n");
    EXPECT_EQ(ReadFile(Lang() + "sub\\b.txt"), "B");
    EXPECT_EQ(ReadFile(Lang() + "a,b.txt"), "AB");
    EXPECT_EQ(ReadFile(Lang() + "My Manual.pdf"), "M");
}

TEST_F(TCopier, FolderTreeAnnouncesOnlyTheChainOfFirstSubFolders) {
    Pack.LanguageFile.FileName = "German.lang";
    TItemCopier copier(Pack, Host, Sink);
    const int copied = copier.CopyItems(" dir = T, Flat, Missing", true);
    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{Host + "\\T\\ ...", Host + "\\T\\S\\ ..."}));
    EXPECT_EQ(copied, 4);
    EXPECT_EQ(ReadFile(Lang() + "T\\x.tpl"), "X");
    EXPECT_EQ(ReadFile(Lang() + "T\\S\\y.tpl"), "Y");
    EXPECT_EQ(ReadFile(Lang() + "T\\S\\U\\z.tpl"), "Z");
    EXPECT_EQ(ReadFile(Lang() + "Flat\\f.tpl"), "F");
    for (const char* skipped : {"T\\.git\\config", "T\\.dotfile", "T\\hidden.tpl"})
        EXPECT_FALSE(FileExists(Lang() + skipped)) << skipped;
    EXPECT_EQ(GetFileAttributesA((Lang() + "T\\.git").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TCopier, HostFolderModeCreatesNoFolderAndReportsFailedCopies) {
    WriteFile(Host + "\\locked.txt", "old");
    WriteFile(Data + "locked.txt", "new");
    Pack.LanguageFile.FileName = "German.lang";
    TItemCopier copier(Pack, Host, Sink);
    int copied = 0;
    {
        THeldFile held(Host + "\\locked.txt");
        copied = copier.CopyItems("a.txt,sub\\b.txt,nothere.txt,locked.txt", false);
    }
    const std::string reasonPath = SysErrorMessage(ERROR_PATH_NOT_FOUND);
    const std::string reasonFile = SysErrorMessage(ERROR_FILE_NOT_FOUND);
    const std::string reasonShared = SysErrorMessage(ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{
                              Host + "\\a.txt",
                              Host + "\\sub\\b.txt",
                              CopyFailedLine(Host + "\\sub\\b.txt", reasonPath),
                              Host + "\\nothere.txt",
                              CopyFailedLine(Host + "\\nothere.txt", reasonFile),
                              Host + "\\locked.txt",
                              CopyFailedLine(Host + "\\locked.txt", reasonShared),
                          }));
    EXPECT_EQ(copied, 4);
    EXPECT_EQ(copier.FailedCount(), 3);
    EXPECT_EQ(ReadFile(Host + "\\a.txt"), "A\r\n");
    EXPECT_EQ(GetFileAttributesA((Host + "\\sub").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReadFile(Host + "\\locked.txt"), "old");
}

TEST_F(TCopier, PathsLeavingTheDataFolderAreRefused) {
    Pack.LanguageFile.FileName = "German.lang";
    TItemCopier copier(Pack, Host, Sink);
    const char* items[] = {"..\\outside.txt", "sub\\..\\..\\outside.txt", "\\outside.txt",
                           "C:\\outside.txt", "\\\\server\\share\\x.txt"};
    std::vector<std::string> expected;
    for (const char* item : items) {
        EXPECT_EQ(copier.CopyItems(std::string("\"") + item + "\"", false), 0) << item;
        expected.push_back(RefusedItemLine(item));
    }
    copier.CopyItems("DIR=..\\data\\T", true);
    expected.push_back(RefusedItemLine("..\\data\\T"));
    EXPECT_EQ(Sink.Lines, expected);
    EXPECT_EQ(copier.FailedCount(), 6);
    EXPECT_FALSE(FileExists(Host + "\\outside.txt"));
    EXPECT_EQ(GetFileAttributesA((Host + "\\German").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TCopier, EmptyItemListCopiesNothingAndCountsNothing) {
    Pack.LanguageFile.FileName = "German.lang";
    TItemCopier copier(Pack, Host, Sink);
    ASSERT_EQ(copier.CopyItems("a.txt", false), 1);
    EXPECT_EQ(copier.CopyItems("", true), 0);
    EXPECT_EQ(copier.CopyItems("DIR=", true), 0);
    EXPECT_EQ(Sink.Lines, std::vector<std::string>{Host + "\\a.txt"});
    EXPECT_EQ(GetFileAttributesA((Host + "\\German").c_str()), INVALID_FILE_ATTRIBUTES);
}
} // namespace
