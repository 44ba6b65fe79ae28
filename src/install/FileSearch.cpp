#include "install/FileSearch.h"

TFileSearch::TFileSearch(const std::string& Pattern)
    : FHandle(FindFirstFileA(Pattern.c_str(), &FData)), FFound(FHandle != INVALID_HANDLE_VALUE) {}

TFileSearch::~TFileSearch() {
    if (FHandle != INVALID_HANDLE_VALUE)
        FindClose(FHandle);
}

void TFileSearch::Next() {
    if (FFound)
        FFound = FindNextFileA(FHandle, &FData) != 0;
}

bool DirectoryExists(const std::string& Path) {
    const DWORD attributes = GetFileAttributesA(Path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
