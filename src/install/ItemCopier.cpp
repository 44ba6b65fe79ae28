#include "install/ItemCopier.h"

#include "common/Paths.h"
#include "common/SetupError.h"
#include "install/AppPaths.h"
#include "install/FileSearch.h"
#include "install/ItemList.h"
#include "install/ProgressTexts.h"
#include "install/SafePath.h"
#include "translations/Translations.h"

#include <windows.h>

int CopiedCount = 0;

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

TItemCopier::TItemCopier(std::string HostDir, std::string LanguageFileName, TProgressSink& Sink)
    : FHostDir(std::move(HostDir)), FLanguageFolder(LanguageFolderName(LanguageFileName)),
      FSink(Sink) {}

void TItemCopier::CopyItems(const std::string& Spec, bool IntoLanguageFolder) {
    CopiedCount = 0;
    if (Spec.empty())
        return;
    FIntoLanguageFolder = IntoLanguageFolder;
    const TItemList spec = ParseItemList(Spec);
    for (const std::string& item : spec.Items) {
        FFolderLine = true;
        if (!IsSafeRelativePath(item)) {
            FSink.ShowInfo(RefusedItemLine(item), false);
            ++FFailedCount;
            continue;
        }
        if (spec.Folders)
            CopyDirectory(item);
        else
            CopyOneFile("", item, false);
    }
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
    const std::string source = AppDir() + DataDir + relative;
    if (!Nested)
        FSink.ShowInfo(destination, false);
    if (!CopyFileA(source.c_str(), destination.c_str(), FALSE)) {
        const unsigned long error = LastSystemError();
        FSink.ShowInfo(CopyFailedLine(destination, SysErrorMessage(error)), false);
        ++FFailedCount;
    }
    ++CopiedCount;
    if (OnFileDone)
        OnFileDone();
}

int TItemCopier::CountItems(const std::string& Spec) const {
    if (Spec.empty())
        return 0;
    const TItemList spec = ParseItemList(Spec);
    int count = 0;
    for (const std::string& item : spec.Items) {
        if (!IsSafeRelativePath(item))
            continue;
        count += spec.Folders ? CountDirectory(item) : 1;
    }
    return count;
}

int TItemCopier::CountDirectory(const std::string& Folder) const {
    int count = 0;
    const std::string pattern = AppDir() + DataDir + AddBackslash(Folder) + "*.*";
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
    const std::string pattern = AppDir() + DataDir + AddBackslash(Folder) + "*.*";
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

void CopyItems(const std::string& Spec, bool IntoLanguageFolder, const std::string& HostDir,
               TProgressSink& Sink) {
    TItemCopier copier(HostDir, LanguageFile ? LanguageFile->FileName : std::string(), Sink);
    copier.CopyItems(Spec, IntoLanguageFolder);
}
