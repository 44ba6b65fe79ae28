#pragma once
// A folder search (FindFirstFileA / FindNextFileA) as an object that closes its handle.

#include <windows.h>

#include <string>

class TFileSearch {
  public:
    explicit TFileSearch(const std::string& Pattern);
    ~TFileSearch();
    TFileSearch(const TFileSearch&) = delete;
    TFileSearch& operator=(const TFileSearch&) = delete;

    bool Found() const { return FFound; }
    void Next(); // moves to the next entry; Found() is false after the last
    // Why the search ended early: 0 while entries are found and after the last one (also when
    // nothing matches), else the system's error code (a path too long, a folder not there).
    unsigned long Error() const { return FError; }
    std::string Name() const { return FData.cFileName; }
    const WIN32_FIND_DATAA& Data() const { return FData; }
    bool IsFolder() const { return (FData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool IsHiddenOrSystem() const {
        return (FData.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    }

  private:
    void Ended(unsigned long Code);

    WIN32_FIND_DATAA FData{}; // before FHandle: the search fills it while FHandle is set
    HANDLE FHandle;
    bool FFound;
    unsigned long FError = 0;
};

// True when Path names an existing folder.
bool DirectoryExists(const std::string& Path);
