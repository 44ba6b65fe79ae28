#include "install/ItemCopier.h"

#include "common/Paths.h"
#include "common/SetupError.h"
#include "install/FileSearch.h"
#include "pack/ItemList.h"
#include "pack/ProgressTexts.h"
#include "pack/SafePath.h"

#include <windows.h>

bool ForceDirectories(const std::string& Folder) {
    const std::string folder = RemoveBackslash(Folder);
    if (folder.empty() || DirectoryExists(folder))
        return !folder.empty();
    const std::string parent = ExtractFilePath(folder);
    // The parent of "C:\a" is "C:\"; stop at a drive or at the top of a relative path.
    if (!parent.empty() && parent != folder && parent.back() != ':')
        ForceDirectories(parent);
    return CreateDirectoryA(folder.c_str(), nullptr) || DirectoryExists(folder);
}

TItemCopier::TItemCopier(const TPack& Pack, std::string HostDir, TProgressSink& Sink)
    : FDataFolder(Pack.DataFolder()), FHostDir(std::move(HostDir)),
      FLanguageFolder(LanguageFolderName(Pack.LanguageFile.FileName)), FSink(Sink) {}

int TItemCopier::CopyItems(const std::string& ItemList, bool IntoLanguageFolder) {
    FCopiedCount = 0;
    if (ItemList.empty())
        return FCopiedCount;
    FIntoLanguageFolder = IntoLanguageFolder;
    const TItemList list = ParseItemList(ItemList);
    for (const std::string& item : list.Items) {
        FFolderLine = true;
        if (!IsSafeRelativePath(item)) {
            FSink.ShowInfo(RefusedItemLine(item), false);
            ++FFailedCount;
            continue;
        }
        if (list.Folders)
            CopyDirectory(item);
        else
            CopyOneFile("", item, false);
    }
    return FCopiedCount;
}

bool TItemCopier::EnsureFolder(const std::string& Folder) {
    if (FMadeFolders.count(Folder) != 0)
        return true;
    if (!ForceDirectories(Folder))
        return false;
    FMadeFolders.insert(Folder);
    return true;
}

void TItemCopier::CopyOneFile(const std::string& Folder, const std::string& Name, bool Nested) {
    const std::string relative = Folder.empty() ? Name : AddBackslash(Folder) + Name;
    std::string destination;
    if (FIntoLanguageFolder) {
        const std::string languageFolder = AddBackslash(FHostDir) + FLanguageFolder;
        // A failed creation shows up as the copy's own failure below.
        if (EnsureFolder(languageFolder))
            EnsureFolder(AddBackslash(languageFolder) + ExtractFilePath(relative));
        destination = AddBackslash(languageFolder) + relative;
    } else {
        destination = AddBackslash(FHostDir) + relative;
    }
    const std::string source = FDataFolder + relative;
    if (!Nested)
        FSink.ShowInfo(destination, false);
    if (!CopyFileA(source.c_str(), destination.c_str(), FALSE)) {
        const unsigned long error = LastSystemError();
        FSink.ShowInfo(CopyFailedLine(destination, SysErrorMessage(error)), false);
        ++FFailedCount;
    }
    ++FCopiedCount;
}

void TItemCopier::CopyDirectory(const std::string& Folder) {
    const std::string pattern = FDataFolder + AddBackslash(Folder) + "*.*";
    for (TFileSearch search(pattern); search.Found(); search.Next()) {
        const std::string name = search.Name();
        // Skips "." and "..", and dot folders such as those of version control.
        if (search.IsHiddenOrSystem() || name.empty() || name[0] == '.')
            continue;
        if (!search.IsFolder()) {
            CopyOneFile(Folder, name, true);
            continue;
        }
        if (FFolderLine)
            FSink.ShowInfo(AddBackslash(FHostDir) + AddBackslash(Folder) + " ...", false);
        CopyDirectory(AddBackslash(Folder) + name);
        FFolderLine = false;
    }
}
