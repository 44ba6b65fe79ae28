/*
 * Tests for TItemCopier, which reads an item list, copies the named files or folder trees from the
 * data folder either into the language folder or straight into the host folder, and sends one
 * progress line per item or announced folder to Sink. Each test builds a fresh copier over the
 * fixture's Pack, Host and Sink. Each then checks the lines in order, the count CopyItems returns,
 * FailedCount and the bytes that arrive. Failures appear as a CopyFailedLine with the system
 * message, and refused paths as a RefusedItemLine.
 */
#include "InstallFixture.h"

#include "common/SetupError.h"
#include "install/ItemCopier.h"
#include "pack/ProgressTexts.h"

#include <windows.h>

#include <algorithm>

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
        // Hidden files, like names that start with a dot, are expected to be left out of folder
        // copies.
        SetAttributes(Data + "T\\hidden.tpl", FILE_ATTRIBUTE_HIDDEN);
        WriteFile(Data + "Flat\\f.tpl", "F");
        // Lies in Root, one level above Data, as the target of the escaping paths tested below.
        WriteFile(Root + "outside.txt", "O");
    }

    // The language folder takes the language file's name up to its first dot, so "German.old.lang"
    // also yields German.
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
    // Only T has sub-folders, so only T and S are announced; U, the deepest, and Flat, which has
    // none, give no line.
    const int copied = copier.CopyItems(" dir = T, Flat, Missing", true);
    // The missing folder copies nothing, but says so and counts as failed.
    EXPECT_EQ(Sink.Lines,
              (std::vector<std::string>{
                  Host + "\\T\\ ...", Host + "\\T\\S\\ ...",
                  CopyFailedLine(Data + "Missing", SysErrorMessage(ERROR_FILE_NOT_FOUND))}));
    // Counts the files copied: x, y and z from T plus f from Flat; Missing adds nothing here.
    EXPECT_EQ(copied, 4);
    EXPECT_EQ(copier.FailedCount(), 1);
    EXPECT_EQ(ReadFile(Lang() + "T\\x.tpl"), "X");
    EXPECT_EQ(ReadFile(Lang() + "T\\S\\y.tpl"), "Y");
    EXPECT_EQ(ReadFile(Lang() + "T\\S\\U\\z.tpl"), "Z");
    EXPECT_EQ(ReadFile(Lang() + "Flat\\f.tpl"), "F");
    for (const char* skipped : {"T\\.git\\config", "T\\.dotfile", "T\\hidden.tpl"})
        EXPECT_FALSE(FileExists(Lang() + skipped)) << skipped;
    // A skipped dot-folder is not even created in the target.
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
        // The false flag copies into Host itself; sub is never created, so sub\b.txt fails with
        // path not found.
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
                              CopyFailedLine(Data + "nothere.txt", reasonFile),
                              Host + "\\locked.txt",
                              CopyFailedLine(Host + "\\locked.txt", reasonShared),
                          }));
    // All four items are counted although three of them failed.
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
        // Each refused item returns 0 and adds one failure, so five items plus the DIR item below
        // make six.
        EXPECT_EQ(copier.CopyItems(std::string("\"") + item + "\"", false), 0) << item;
        expected.push_back(RefusedItemLine(item));
    }
    copier.CopyItems("DIR=..\\data\\T", true);
    expected.push_back(RefusedItemLine("..\\data\\T"));
    EXPECT_EQ(Sink.Lines, expected);
    EXPECT_EQ(copier.FailedCount(), 6);
    EXPECT_FALSE(FileExists(Host + "\\outside.txt"));
    // Refusal comes before the language folder would be made, so no German folder appears.
    EXPECT_EQ(GetFileAttributesA((Host + "\\German").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TCopier, EmptyItemListCopiesNothingAndCountsNothing) {
    Pack.LanguageFile.FileName = "German.lang";
    TItemCopier copier(Pack, Host, Sink);
    ASSERT_EQ(copier.CopyItems("a.txt", false), 1);
    EXPECT_EQ(copier.CopyItems("", true), 0);
    // An empty list, with or without a key, gives no line and creates no folder in either mode.
    EXPECT_EQ(copier.CopyItems("DIR=", true), 0);
    EXPECT_EQ(Sink.Lines, std::vector<std::string>{Host + "\\a.txt"});
    EXPECT_EQ(GetFileAttributesA((Host + "\\German").c_str()), INVALID_FILE_ATTRIBUTES);
}
} // namespace

namespace {
// Folders and a file by the wide API, which takes paths beyond MAX_PATH with a \\?\ prefix.
std::wstring Long(const std::string& Path) {
    // Widens each byte on its own, which holds only for ASCII paths like the ones built here.
    return L"\\\\?\\" + std::wstring(Path.begin(), Path.end());
}

TEST_F(TCopier, FolderWhoseListingFailsIsReportedAndCounted) {
    // Four folders deep below a data folder that is deep itself: the search pattern of the last
    // one passes MAX_PATH, so the ANSI folder search cannot list it.
    const std::string name(60, 'd');
    const std::vector<std::string> folders{"Deep", "Deep\\" + name, "Deep\\" + name + "\\" + name,
                                           "Deep\\" + name + "\\" + name + "\\" + name,
                                           "Deep\\" + name + "\\" + name + "\\" + name + "\\" +
                                               name};
    for (const std::string& folder : folders)
        ASSERT_TRUE(CreateDirectoryW(Long(Data + folder).c_str(), nullptr)) << folder;
    const std::string deepFile = Data + folders.back() + "\\t.tpl";
    // The file's own path must pass MAX_PATH for the ANSI search to meet the limit somewhere on
    // the way down.
    ASSERT_GT(deepFile.size(), static_cast<std::size_t>(MAX_PATH));
    const HANDLE file =
        CreateFileW(Long(deepFile).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    WriteFile(Data + "Deep\\top.tpl", "T");
    // The last folder that the ANSI search can still list is the one above the deepest.
    std::string failed = folders[0];
    // Finds the first folder whose "\*.*" search pattern reaches MAX_PATH; that listing is the one
    // expected to fail.
    for (std::size_t i = 1; i < folders.size(); ++i)
        if ((Data + folders[i] + "\\*.*").size() >= MAX_PATH) {
            failed = folders[i];
            break;
        }
    Pack.LanguageFile.FileName = "German.lang";
    TItemCopier copier(Pack, Host, Sink);

    copier.CopyItems("DIR=Deep", true);

    // The failure must be reported exactly once, not again for each folder above it.
    EXPECT_EQ(
        std::count(Sink.Lines.begin(), Sink.Lines.end(),
                   CopyFailedLine(Data + failed, SysErrorMessage(ERROR_FILENAME_EXCED_RANGE))),
        1)
        << ::testing::PrintToString(Sink.Lines);
    EXPECT_EQ(copier.FailedCount(), 1);
    // Files beside the failed branch are still copied.
    EXPECT_EQ(ReadFile(Lang() + "Deep\\top.tpl"), "T");

    DeleteFileW(Long(deepFile).c_str());
    // Removes the long folders deepest first, because a folder must be empty to be removed; Deep
    // itself is skipped, as it still holds top.tpl.
    for (std::size_t i = folders.size(); i-- > 1;)
        RemoveDirectoryW(Long(Data + folders[i]).c_str());
}
} // namespace
