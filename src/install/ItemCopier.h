#pragma once
// Copies the items of the language pack from its data folder into the host folder or into its
// language folder (host folder + language file name up to its first ".").

#include "install/ProgressSink.h"
#include "pack/Pack.h"

#include <functional>
#include <string>
#include <unordered_set>

class TItemCopier {
  public:
    // The data folder and the language file's name are taken from Pack when the copier is made.
    TItemCopier(const TPack& Pack, std::string HostDir, TProgressSink& Sink);

    // Copies every file or folder tree that ItemList names (see ItemList.h) and returns the
    // file copies attempted, successful or not. A file named in ItemList gets its destination
    // as a progress line before the copy; a failed copy gets a line with the system's reason
    // after it, naming the pack's file when that is missing and the destination otherwise; a
    // folder item that the data folder lacks gets such a line too; an item whose path leaves
    // the data folder or names a device is refused with a line and not copied.
    int CopyItems(const std::string& ItemList, bool IntoLanguageFolder);
    // Copies data folder's Folder\Name; writes the destination line unless Nested.
    void CopyOneFile(const std::string& Folder, const std::string& Name, bool Nested);
    // Copies the tree below the data folder's Folder, skipping hidden, system and dot entries.
    void CopyDirectory(const std::string& Folder);

    // Copies that failed plus items refused, over all CopyItems calls of this copier.
    int FailedCount() const { return FFailedCount; }
    // The copies (attempts) that CopyItems(ItemList) would make now, without copying.
    int CountItems(const std::string& ItemList) const;

    std::function<void()> OnFileDone; // after each copy attempt

  private:
    bool EnsureFolder(const std::string& Folder);
    int CountDirectory(const std::string& Folder) const;

    std::string FDataFolder;
    std::string FHostDir;
    std::string FLanguageFolder; // name only
    TProgressSink& FSink;
    bool FIntoLanguageFolder = false;
    bool FFolderLine = false;
    int FFailedCount = 0;
    int FCopiedCount = 0;                         // of the running CopyItems call
    std::unordered_set<std::string> FMadeFolders; // folders known to exist during this run
};

// Creates Folder with every missing parent; true when it exists afterwards.
bool ForceDirectories(const std::string& Folder);
