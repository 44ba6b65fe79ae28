#pragma once
// Copies the items of the language pack from the data folder (AppDir + DataDir) into the host
// folder or into its language folder (host folder + language file name up to its first ".").

#include "install/ProgressSink.h"

#include <functional>
#include <string>
#include <unordered_set>

// File copies attempted (successful or not) by the last CopyItems call.
extern int CopiedCount;

class TItemCopier {
  public:
    TItemCopier(std::string HostDir, std::string LanguageFileName, TProgressSink& Sink);

    // Copies every file or folder tree that Spec names (see ItemList.h); resets CopiedCount.
    // A file named in Spec gets its destination as a progress line before the copy; a failed
    // copy gets a line with the system's reason after it; an item whose path leaves the data
    // folder is refused with a line and not copied.
    void CopyItems(const std::string& Spec, bool IntoLanguageFolder);
    // Copies data folder's Folder\Name; writes the destination line unless Nested.
    void CopyOneFile(const std::string& Folder, const std::string& Name, bool Nested);
    // Copies the tree below the data folder's Folder, skipping hidden, system and dot entries.
    void CopyDirectory(const std::string& Folder);

    // Copies that failed plus items refused, over all CopyItems calls of this copier.
    int FailedCount() const { return FFailedCount; }
    // The copies (attempts) that CopyItems(Spec) would make now, without copying.
    int CountItems(const std::string& Spec) const;

    std::function<void()> OnFileDone; // after each copy attempt

  private:
    bool EnsureFolder(const std::string& Folder);
    int CountDirectory(const std::string& Folder) const;

    std::string FHostDir;
    std::string FLanguageFolder; // name only
    TProgressSink& FSink;
    bool FIntoLanguageFolder = false;
    bool FFolderLine = false;
    int FFailedCount = 0;
    std::unordered_set<std::string> FMadeFolders; // folders known to exist during this run
};

// One CopyItems call with the language file of the run (LanguageFile).
void CopyItems(const std::string& Spec, bool IntoLanguageFolder, const std::string& HostDir,
               TProgressSink& Sink);

// Creates Folder with every missing parent; true when it exists afterwards.
bool ForceDirectories(const std::string& Folder);
