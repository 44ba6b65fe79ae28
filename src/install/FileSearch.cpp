/*
 * Wraps one FindFirstFileA/FindNextFileA walk. The constructor fetches the first entry, Next
 * fetches each later one into the same FData, and Ended records why the walk stopped.
 */
#include "install/FileSearch.h"

TFileSearch::TFileSearch(const std::string& Pattern)
    : FHandle(FindFirstFileA(Pattern.c_str(), &FData)), FFound(FHandle != INVALID_HANDLE_VALUE) {
    if (!FFound)
        Ended(GetLastError());
}

TFileSearch::~TFileSearch() {
    if (FHandle != INVALID_HANDLE_VALUE)
        FindClose(FHandle);
}

void TFileSearch::Next() {
    if (FFound) {
        // Once FFound is false, Next does nothing, so the handle is not queried again after the
        // end.
        FFound = FindNextFileA(FHandle, &FData) != 0;
        if (!FFound)
            Ended(GetLastError());
    }
}

void TFileSearch::Ended(unsigned long Code) {
    // A pattern that matches nothing ends the search as the last entry does.
    FError = Code == ERROR_NO_MORE_FILES || Code == ERROR_FILE_NOT_FOUND ? 0 : Code;
}

bool DirectoryExists(const std::string& Path) {
    const DWORD attributes = GetFileAttributesA(Path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
