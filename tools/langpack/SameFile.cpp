/*
 * Decides whether two names reach one file: equal strings match at once, else both are opened
 * (Windows) or stat'ed (elsewhere) and their identities on disk compared; a name that cannot be
 * reached gives false.
 */
#include "SameFile.h"

#ifdef _WIN32
#include "common/FileHandle.h"

namespace {
// Fills Info for Name, false when it cannot be opened; access 0 only queries, the wide sharing
// still admits a file that others hold open, and backup semantics lets a folder open too.
bool FileIdentity(const std::string& Name, BY_HANDLE_FILE_INFORMATION& Info) {
    const THandle file(CreateFileA(Name.c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file.Valid() && GetFileInformationByHandle(file.Get(), &Info) != 0;
}
} // namespace

bool SameFile(const std::string& First, const std::string& Second) {
    if (First == Second)
        return true;
    BY_HANDLE_FILE_INFORMATION a, b;
    // A file is the same when volume serial and both halves of the file index match.
    return FileIdentity(First, a) && FileIdentity(Second, b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

#else
#include <sys/stat.h>

bool SameFile(const std::string& First, const std::string& Second) {
    if (First == Second)
        return true;
    struct stat a, b;
    // Device and inode together identify a file across links.
    return stat(First.c_str(), &a) == 0 && stat(Second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
#endif
