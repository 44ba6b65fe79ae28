/*
 * Gives the tests that run under Wine plain Win32 helpers for files, folders and the host's
 * registered open command. Failed writes, folder creations, attribute changes and registry key
 * creations are reported through gtest assertions; an ASSERT there returns only from the helper,
 * and the calling test goes on. RemoveTree and UnregisterHost ignore failures, so tests may call
 * them on paths or keys that are not there.
 */
#include "WinTestFiles.h"

#include "install/ItemCopier.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>

void WriteFile(const std::string& Path, const std::string& Bytes) {
    // The parent folder is made first, taken up to the last backslash; a path without a backslash
    // is written where it stands.
    const std::size_t slash = Path.rfind('\\');
    if (slash != std::string::npos)
        ForceDirectories(Path.substr(0, slash));
    std::ofstream file(Path, std::ios::binary | std::ios::trunc);
    file << Bytes;
    // good() after the write catches both a failed open and a failed write, since the stream stays
    // failed from either.
    ASSERT_TRUE(file.good()) << Path;
}

std::string ReadFile(const std::string& Path) {
    std::ifstream file(Path, std::ios::binary);
    // A missing or unreadable file reads as the text "<missing>", so a test compares it like any
    // content and the failure message shows it.
    if (!file)
        return "<missing>";
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool FileExists(const std::string& Path) {
    const DWORD attributes = GetFileAttributesA(Path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void MakeFolder(const std::string& Path) {
    ASSERT_TRUE(ForceDirectories(Path)) << Path;
}

void SetAttributes(const std::string& Path, unsigned long Attributes) {
    ASSERT_TRUE(SetFileAttributesA(Path.c_str(), Attributes)) << Path;
}

void ForEachEntry(const std::string& Folder,
                  const std::function<void(const std::string& Path, const std::string& Name,
                                           bool IsFolder)>& Visit) {
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA((Folder + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..")
            Visit(Folder + "\\" + name, name,
                  (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(search, &data));
    FindClose(search);
}

void RemoveTree(const std::string& Path) {
    // A trailing backslash is dropped so that the attribute query and the "\\*" search pattern get
    // a plain folder path.
    const std::string folder = Path.back() == '\\' ? Path.substr(0, Path.size() - 1) : Path;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    // Attributes are cleared first, since a read-only file would refuse to be deleted.
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileA(folder.c_str());
        return;
    }
    // Entries go depth first, so the folder is empty by the time RemoveDirectoryA runs; no result
    // is checked.
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            if (name != "." && name != "..")
                RemoveTree(folder + "\\" + name);
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

// With ShareRead the file is opened for reading and others may read it; otherwise it is opened for
// reading and writing with no sharing at all. OPEN_EXISTING never creates a missing file; that
// failure is reported, but the object still exists.
THeldFile::THeldFile(const std::string& Path, bool ShareRead)
    : FHandle(CreateFileA(Path.c_str(), ShareRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                          ShareRead ? FILE_SHARE_READ : 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
    EXPECT_NE(FHandle, INVALID_HANDLE_VALUE) << Path;
}

THeldFile::~THeldFile() {
    if (FHandle != INVALID_HANDLE_VALUE)
        CloseHandle(FHandle);
}

void RegisterHostCommand(unsigned long Type, const std::string& Bytes, bool WithValue) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Tessaly\\Shell\\Open\\Command", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (WithValue) {
        // A null value name sets the key's default value. Bytes go in with their own length, so no
        // terminating NUL is added for string types.
        EXPECT_EQ(RegSetValueExA(key, nullptr, 0, Type, reinterpret_cast<const BYTE*>(Bytes.data()),
                                 static_cast<DWORD>(Bytes.size())),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

void UnregisterHost() {
    // The key goes with all its subkeys; the result is not checked, so an absent key is no
    // failure.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "Tessaly");
}
