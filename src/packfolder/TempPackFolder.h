#pragma once
// The folder that a bundled Setup.exe extracts its pack into: new for each run, in the user's
// temporary folder, writable by the user alone, and gone when the run ends, also after a
// failure; the folders of runs that were killed go at the next start.

#include "common/FileHandle.h"

#include <memory>
#include <string>

// The prefix of the folders' names in the temporary folder, and the file in each that marks it
// and that its run holds open.
constexpr const char* kPackFolderPrefix = "SetupPack-";
constexpr const char* kPackFolderLock = "SetupPack.lock";

class TTempPackFolder {
  public:
    // Creates "<temporary folder>\SetupPack-<8 random hexadecimal digits>" (never a folder that
    // exists already) with a security descriptor that lets only the current user, SYSTEM and
    // the Administrators write to it, the lock file held open without sharing, and the empty
    // folder "pack" for the pack. Throws ESetupError naming the folder and the system's reason.
    TTempPackFolder();
    // Removes the folder with everything in it.
    ~TTempPackFolder();
    TTempPackFolder(const TTempPackFolder&) = delete;
    TTempPackFolder& operator=(const TTempPackFolder&) = delete;

    // Leaves the folder, its lock file closed, to a program that runs from it and holds the lock
    // file itself; the next start removes it once that program has ended.
    void Keep() {
        FLock.reset();
        FFolder.clear();
    }

    // The folder for the pack's files, ending in a backslash.
    std::string PackDir() const { return FFolder + "pack\\"; }

  private:
    std::string FFolder; // ending in a backslash
    std::unique_ptr<THandle> FLock;
};

// Removes every folder "SetupPack-*" of the user's temporary folder whose lock file no running
// Setup.exe holds (its run was killed). Folders without the lock file, and anything that cannot
// be removed, stay.
void RemoveLeftoverPackFolders();

// Removes the folder Path (no final backslash) with everything in it, never following a link
// or junction out of it. False when anything stayed.
bool RemoveFolderTree(const std::string& Path);
