/*
 * Copies the pack's items from its data folder into the host folder, and plans those copies
 * beforehand without touching anything. CopyItems and CopyNamedFile refuse unsafe paths and hand
 * each file to CopyOneFile, with CopyDirectory walking folder items recursively. CopyOneFile
 * writes a temporary copy and renames it over the destination, unless the folder is one the run
 * creates, and records each success's size and time in FCopied. PlanItems, PlanNamedFile and
 * PlanDirectory repeat the same walk and skips, so their counts and destinations match the later
 * copies. The caller sets NewFolders and Untouchable before copying; FFailedCount accumulates over
 * every call, while FCopiedCount restarts with each.
 */
#include "install/ItemCopier.h"

#include "common/Paths.h"
#include "common/SetupError.h"
#include "install/FileSearch.h"
#include "pack/ItemList.h"
#include "pack/ProgressTexts.h"
#include "pack/SafePath.h"

#include <windows.h>

// The parent's own result is ignored; only whether Folder ends up existing matters. An empty
// Folder gives false.
bool ForceDirectories(const std::string& Folder) {
    const std::string folder = RemoveBackslash(Folder);
    if (folder.empty() || DirectoryExists(folder))
        return !folder.empty();
    const std::string parent = ExtractFilePath(folder);
    // The parent of "C:\a" is "C:\"; stop at a drive or at the top of a relative path.
    if (!parent.empty() && parent != folder && parent.back() != ':')
        ForceDirectories(parent);
    // A failed creation still counts when the folder is there afterwards, for example made in the
    // meantime.
    return CreateDirectoryA(folder.c_str(), nullptr) || DirectoryExists(folder);
}

std::string TemporaryFileName(const std::string& Target) {
    // For example "C:\Host\a.dll" is first written as "C:\Host\a.dll.~tmp".
    return Target + ".~tmp";
}

TItemCopier::TItemCopier(const TPack& Pack, std::string HostDir, TProgressSink& Sink)
    : FDataFolder(Pack.DataFolder()), FHostDir(std::move(HostDir)),
      FLanguageFolder(LanguageFolderName(Pack.LanguageFile.FileName)), FSink(Sink) {}

int TItemCopier::CopyItems(const std::string& ItemList, bool IntoLanguageFolder) {
    // Reset here so the return value counts only this call's attempts; the failure count keeps
    // growing over the run.
    FCopiedCount = 0;
    if (ItemList.empty())
        return FCopiedCount;
    // Read by CopyOneFile for every file of this call.
    FIntoLanguageFolder = IntoLanguageFolder;
    const TItemList list = ParseItemList(ItemList);
    for (const std::string& item : list.Items) {
        // Set again for each item, so each folder item shows its folder lines until its first
        // subfolder tree is done.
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
                // A missing folder reports the system's reason; a path that exists but is a file
                // reports ERROR_DIRECTORY.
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

int TItemCopier::CopyNamedFile(const std::string& Name, bool IntoLanguageFolder) {
    FCopiedCount = 0;
    if (Name.empty())
        return FCopiedCount;
    FIntoLanguageFolder = IntoLanguageFolder;
    FFolderLine = true;
    if (!IsSafeRelativePath(Name)) {
        FSink.ShowInfo(RefusedItemLine(Name), false);
        ++FFailedCount;
        return FCopiedCount;
    }
    CopyOneFile("", Name, false);
    return FCopiedCount;
}

bool TItemCopier::EnsureFolder(const std::string& Folder) {
    // Only successes are remembered, so a folder that could not be made is tried again for the
    // next file.
    if (FMadeFolders.count(Folder) != 0)
        return true;
    if (!ForceDirectories(Folder))
        return false;
    FMadeFolders.insert(Folder);
    return true;
}

std::string TItemCopier::Destination(const std::string& Relative, bool IntoLanguageFolder) const {
    // For example, with host "C:\Host" and language folder "Lang", "doc\a.txt" goes to
    // "C:\Host\Lang\doc\a.txt".
    if (!IntoLanguageFolder)
        return AddBackslash(FHostDir) + Relative;
    return AddBackslash(AddBackslash(FHostDir) + FLanguageFolder) + Relative;
}

void TItemCopier::CopyOneFile(const std::string& Folder, const std::string& Name, bool Nested,
                              const WIN32_FIND_DATAA* Source) {
    const std::string relative = Folder.empty() ? Name : AddBackslash(Folder) + Name;
    if (FIntoLanguageFolder) {
        const std::string languageFolder = AddBackslash(FHostDir) + FLanguageFolder;
        // A failed creation shows up as the copy's own failure below.
        if (EnsureFolder(languageFolder))
            EnsureFolder(AddBackslash(languageFolder) + ExtractFilePath(relative));
    }
    const std::string destination = Destination(relative, FIntoLanguageFolder);
    const std::string source = FDataFolder + relative;
    if (!Nested)
        FSink.ShowInfo(destination, false);
    // The new bytes go beside the destination first, so that a run cut short leaves the old
    // file or the whole new one, never a part; the next copy writes over what it left.
    const std::string temporary = TemporaryFileName(destination);
    bool copied = false;
    // A destination the journal holds is not copied at all; its stored error becomes this copy's
    // failure.
    unsigned long error = UntouchableError(destination);
    // Nothing can be overwritten in a folder the run creates, so such copies skip the temporary
    // file.
    const bool direct = NewFolders != nullptr &&
                        NewFolders->count(RemoveBackslash(ExtractFilePath(destination))) != 0;
    if (error == 0 && direct) {
        copied = CopyFileA(source.c_str(), destination.c_str(), FALSE) != 0;
        error = copied ? 0 : LastSystemError();
    } else if (error == 0) {
        copied = CopyFileA(source.c_str(), temporary.c_str(), FALSE) != 0;
        error = copied ? 0 : LastSystemError();
    }
    // The rename replaces the old file in one step; a failed rename leaves the old file and
    // removes the temporary one.
    if (copied && !direct &&
        !MoveFileExA(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = LastSystemError();
        copied = false;
        DeleteFileA(temporary.c_str());
        // The rename says only "access denied"; opening the file tells who holds it.
        const HANDLE probe =
            CreateFileA(destination.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // When the exclusive open fails, its error replaces the rename's; when it succeeds, the
        // rename's error stands.
        if (probe != INVALID_HANDLE_VALUE)
            CloseHandle(probe);
        else
            error = LastSystemError();
    }
    if (copied) {
        // The stamp that the copy now has, from the folder search when it gave one.
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // Files found by CopyDirectory reuse the search data instead of asking the system again; a
        // failed lookup leaves a zero stamp.
        if (Source != nullptr) {
            data.nFileSizeHigh = Source->nFileSizeHigh;
            data.nFileSizeLow = Source->nFileSizeLow;
            data.ftLastWriteTime = Source->ftLastWriteTime;
        } else if (!GetFileAttributesExA(destination.c_str(), GetFileExInfoStandard, &data)) {
            data = {};
        }
        // Both values are joined from their 32-bit halves; Register in InstallRun sums the sizes
        // for the uninstall entry.
        FCopied[destination] = {
            (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
            (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                data.ftLastWriteTime.dwLowDateTime};
    } else {
        // The user looks for the file that the line names: the pack's, when that is missing.
        std::string failed = destination;
        // Only "not found" errors switch the line to the pack's file; other source errors keep the
        // destination and the copy's error.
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
    // Failed attempts count too, matching the plan's count that the progress total is built from.
    ++FCopiedCount;
    // The run's callback advances progress and may throw to cancel, which ends the whole copy
    // after this file.
    if (OnFileDone)
        OnFileDone();
}

unsigned long TItemCopier::UntouchableError(const std::string& Destination) const {
    // Without a map, every destination may be replaced.
    if (Untouchable == nullptr)
        return 0;
    const auto found = Untouchable->find(Destination);
    return found == Untouchable->end() ? 0 : found->second;
}

void TItemCopier::FolderNotListed(const std::string& Folder, unsigned long Error) {
    FSink.ShowInfo(CopyFailedLine(FDataFolder + Folder, SysErrorMessage(Error)), false);
    ++FFailedCount;
}

void TItemCopier::CopyDirectory(const std::string& Folder) {
    const std::string pattern = FDataFolder + AddBackslash(Folder) + "*.*";
    TFileSearch search(pattern);
    for (; search.Found(); search.Next()) {
        const std::string name = search.Name();
        // Skips "." and "..", and dot folders such as those of version control.
        if (search.IsHiddenOrSystem() || name.empty() || name[0] == '.')
            continue;
        if (!search.IsFolder()) {
            CopyOneFile(Folder, name, true, &search.Data());
            continue;
        }
        // Names the folder being listed, with " ..." appended.
        if (FFolderLine)
            FSink.ShowInfo(AddBackslash(FHostDir) + AddBackslash(Folder) + " ...", false);
        CopyDirectory(AddBackslash(Folder) + name);
        FFolderLine = false;
    }
    // A folder that cannot be listed (a path too long, say) would otherwise be passed over.
    if (search.Error() != 0)
        FolderNotListed(Folder, search.Error());
}

int TItemCopier::PlanItems(const std::string& ItemList, bool IntoLanguageFolder,
                           TCopyPlan& Plan) const {
    // Mirrors CopyItems: refused items add nothing, and a missing folder item yields an empty
    // listing and so adds nothing.
    if (ItemList.empty())
        return 0;
    const TItemList list = ParseItemList(ItemList);
    int count = 0;
    for (const std::string& item : list.Items) {
        if (!IsSafeRelativePath(item))
            continue;
        if (list.Folders) {
            count += PlanDirectory(item, IntoLanguageFolder, Plan);
        } else {
            PlanFile(item, IntoLanguageFolder, Plan);
            // A destination named twice is listed once but counted twice, as CopyItems attempts it
            // twice.
            ++count;
        }
    }
    return count;
}

int TItemCopier::PlanNamedFile(const std::string& Name, bool IntoLanguageFolder,
                               TCopyPlan& Plan) const {
    if (Name.empty() || !IsSafeRelativePath(Name))
        return 0;
    PlanFile(Name, IntoLanguageFolder, Plan);
    return 1;
}

namespace {
// Lists Folder and its missing parents in Plan, parents first.
void PlanFolder(const std::string& Folder, TCopyPlan& Plan) {
    const std::string folder = RemoveBackslash(Folder);
    // Known is shared with file destinations; existing folders go into it too, so each folder is
    // checked only once.
    if (folder.empty() || Plan.Known.count(folder) != 0)
        return;
    Plan.Known.insert(folder);
    if (DirectoryExists(folder))
        return;
    const std::string parent = ExtractFilePath(folder);
    if (!parent.empty() && parent != folder && parent.back() != ':')
        PlanFolder(parent, Plan);
    // Added after its parents, so the folders can be removed in reverse order.
    Plan.Folders.push_back(folder);
    Plan.NewFolders.insert(folder);
}
} // namespace

void TItemCopier::PlanFile(const std::string& Relative, bool IntoLanguageFolder,
                           TCopyPlan& Plan) const {
    const std::string destination = Destination(Relative, IntoLanguageFolder);
    // Only copies into the language folder create folders, as in CopyOneFile.
    if (IntoLanguageFolder)
        PlanFolder(ExtractFilePath(destination), Plan);
    if (Plan.Known.insert(destination).second) {
        Plan.Files.push_back(destination);
        // The file's folder was planned just before, so a folder this plan creates is already in
        // NewFolders.
        Plan.InNewFolder.push_back(
            Plan.NewFolders.count(RemoveBackslash(ExtractFilePath(destination))) != 0);
    }
}

int TItemCopier::PlanDirectory(const std::string& Folder, bool IntoLanguageFolder,
                               TCopyPlan& Plan) const {
    int count = 0;
    const std::string pattern = FDataFolder + AddBackslash(Folder) + "*.*";
    for (TFileSearch search(pattern); search.Found(); search.Next()) {
        const std::string name = search.Name();
        // The entries that CopyDirectory passes over.
        if (search.IsHiddenOrSystem() || name.empty() || name[0] == '.')
            continue;
        // Recurses in the same order as CopyDirectory, so Files follows the order of the copies.
        if (search.IsFolder()) {
            count += PlanDirectory(AddBackslash(Folder) + name, IntoLanguageFolder, Plan);
        } else {
            PlanFile(AddBackslash(Folder) + name, IntoLanguageFolder, Plan);
            ++count;
        }
    }
    return count;
}
