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
        if (list.Folders) {
            // A folder that the pack lacks would otherwise copy nothing without a word.
            const std::string folder = FDataFolder + item;
            const DWORD attributes = GetFileAttributesA(folder.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES ||
                (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                const unsigned long error =
                    attributes == INVALID_FILE_ATTRIBUTES ? LastSystemError() : ERROR_DIRECTORY;
                FSink.ShowInfo(CopyFailedLine(folder, SysErrorMessage(error)), false);
                ++FFailedCount;
                continue;
            }
            CopyDirectory(item);
        } else {
            CopyOneFile("", item, false);
        }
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
        unsigned long error = LastSystemError();
        // The user looks for the file that the line names: the pack's, when that is missing.
        std::string failed = destination;
        if (GetFileAttributesA(source.c_str()) == INVALID_FILE_ATTRIBUTES) {
            const unsigned long sourceError = LastSystemError();
            if (sourceError == ERROR_FILE_NOT_FOUND || sourceError == ERROR_PATH_NOT_FOUND) {
                failed = source;
                error = sourceError;
            }
        }
        FSink.ShowInfo(CopyFailedLine(failed, SysErrorMessage(error)), false);
        ++FFailedCount;
    }
    ++FCopiedCount;
    if (OnFileDone)
        OnFileDone();
}

int TItemCopier::CountItems(const std::string& ItemList) const {
    if (ItemList.empty())
        return 0;
    const TItemList list = ParseItemList(ItemList);
    int count = 0;
    for (const std::string& item : list.Items) {
        if (!IsSafeRelativePath(item))
            continue;
        count += list.Folders ? CountDirectory(item) : 1;
    }
    return count;
}

int TItemCopier::CountDirectory(const std::string& Folder) const {
    int count = 0;
    const std::string pattern = FDataFolder + AddBackslash(Folder) + "*.*";
    for (TFileSearch search(pattern); search.Found(); search.Next()) {
        const std::string name = search.Name();
        // The entries that CopyDirectory passes over.
        if (search.IsHiddenOrSystem() || name.empty() || name[0] == '.')
            continue;
        count += search.IsFolder() ? CountDirectory(AddBackslash(Folder) + name) : 1;
    }
    return count;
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
