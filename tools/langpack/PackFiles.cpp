#include "PackFiles.h"

#include "common/Paths.h"
#include "common/Text.h"

#ifdef _WIN32
#include <windows.h>

std::string JoinPackPath(const std::string& Folder, const std::string& Relative) {
    return AddBackslash(Folder) + Relative;
}

TEntryKind EntryKind(const std::string& Path) {
    const DWORD attributes = GetFileAttributesA(Path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TEntryKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TEntryKind::Folder : TEntryKind::File;
}

std::vector<std::string> LanguageFileNames(const std::string& Folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    const HANDLE search = FindFirstFileA(JoinPackPath(Folder, "*.lang").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const DWORD skip = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        if ((data.dwFileAttributes & skip) == 0)
            names.emplace_back(data.cFileName);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
}

#else
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

std::string JoinPackPath(const std::string& Folder, const std::string& Relative) {
    std::string relative = Relative;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (Folder.empty() || Folder.back() == '/')
        return Folder + relative;
    return Folder + "/" + relative;
}

TEntryKind EntryKind(const std::string& Path) {
    struct stat info;
    if (stat(Path.c_str(), &info) != 0)
        return TEntryKind::Missing;
    return S_ISDIR(info.st_mode) ? TEntryKind::Folder : TEntryKind::File;
}

std::vector<std::string> LanguageFileNames(const std::string& Folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(Folder.empty() ? "." : Folder.c_str()),
                                                  closedir);
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.' || LowerAscii(ExtractFileExt(name)) != ".lang")
            continue;
        if (EntryKind(JoinPackPath(Folder, name)) == TEntryKind::File)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& A, const std::string& B) {
        return UpperAscii(A) < UpperAscii(B);
    });
    return names;
}
#endif
