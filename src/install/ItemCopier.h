#pragma once
// Copies the items of the language pack from its data folder into the host folder or into its
// language folder (host folder + language file name up to its first ".").

#include "install/ProgressSink.h"
#include "pack/Pack.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What a run's copies will change in the host folder, found before the first copy.
struct TCopyPlan {
    std::vector<std::string> Files;        // every destination, once, in the order of the copies
    std::vector<bool> InNewFolder;         // per file: its folder is one the copies create
    std::vector<std::string> Folders;      // folders the copies create, each after its parent
    std::unordered_set<std::string> Known; // destinations and folders listed or found to exist
    std::unordered_set<std::string> NewFolders; // the entries of Folders
};

class TItemCopier {
  public:
    // The data folder and the language file's name are taken from Pack when the copier is made.
    TItemCopier(const TPack& Pack, std::string HostDir, TProgressSink& Sink);

    // Copies every file or folder tree that ItemList names (see ItemList.h) and returns the
    // file copies attempted, successful or not. A file named in ItemList gets its destination
    // as a progress line before the copy; a failed copy gets a line with the system's reason
    // after it, naming the pack's file when that is missing and the destination otherwise; a
    // folder item that the data folder lacks, and a folder whose listing fails, get such a line
    // too; an item whose path leaves the data folder or names a device is refused with a line
    // and not copied. Each copy goes to "<destination>.~tmp" and then takes the destination's
    // place in one step, so a destination is either the old file or the whole new one.
    int CopyItems(const std::string& ItemList, bool IntoLanguageFolder);
    // Copies the one file Name of the data folder (never read as a list) as CopyItems does.
    int CopyNamedFile(const std::string& Name, bool IntoLanguageFolder);
    // Copies data folder's Folder\Name; writes the destination line unless Nested.
    void CopyOneFile(const std::string& Folder, const std::string& Name, bool Nested,
                     const WIN32_FIND_DATAA* Source = nullptr);
    // Copies the tree below the data folder's Folder, skipping hidden, system and dot entries.
    void CopyDirectory(const std::string& Folder);

    // Copies that failed plus items refused and folders not listed, over all calls.
    int FailedCount() const { return FFailedCount; }
    // Adds to Plan what CopyItems(ItemList) / CopyNamedFile(Name) would change now, without
    // copying; returns the copies (attempts) they would make.
    int PlanItems(const std::string& ItemList, bool IntoLanguageFolder, TCopyPlan& Plan) const;
    int PlanNamedFile(const std::string& Name, bool IntoLanguageFolder, TCopyPlan& Plan) const;

    // The destination of the data folder's Relative file; in the language folder with
    // IntoLanguageFolder.
    std::string Destination(const std::string& Relative, bool IntoLanguageFolder) const;

    std::function<void()> OnFileDone; // after each copy attempt
    // Size and last-write time of each destination copied: the source's, which a copy keeps.
    struct TStamp {
        std::uint64_t Size = 0, Time = 0;
    };
    const std::unordered_map<std::string, TStamp>& Copied() const { return FCopied; }
    // Folders that the run creates: a copy into one goes straight to its name, as nothing there
    // can be replaced and the run's journal removes the whole folder when the run is taken back.
    const std::unordered_set<std::string>* NewFolders = nullptr;
    // Destinations not to be replaced, with the system's error that their copy then reports.
    const std::unordered_map<std::string, unsigned long>* Untouchable = nullptr;

  private:
    bool EnsureFolder(const std::string& Folder);
    void PlanFile(const std::string& Relative, bool IntoLanguageFolder, TCopyPlan& Plan) const;
    int PlanDirectory(const std::string& Folder, bool IntoLanguageFolder, TCopyPlan& Plan) const;
    void FolderNotListed(const std::string& Folder, unsigned long Error);
    unsigned long UntouchableError(const std::string& Destination) const; // 0: may be replaced

    std::string FDataFolder;
    std::string FHostDir;
    std::string FLanguageFolder; // name only
    TProgressSink& FSink;
    bool FIntoLanguageFolder = false;
    bool FFolderLine = false;
    int FFailedCount = 0;
    int FCopiedCount = 0;                         // of the running CopyItems call
    std::unordered_set<std::string> FMadeFolders; // folders known to exist during this run
    std::unordered_map<std::string, TStamp> FCopied;
};

// Creates Folder with every missing parent; true when it exists afterwards.
bool ForceDirectories(const std::string& Folder);

// The name a copy or save of Target is written under before it takes Target's place.
std::string TemporaryFileName(const std::string& Target);
