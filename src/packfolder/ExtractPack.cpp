#include "packfolder/ExtractPack.h"

#include "common/FileHandle.h"
#include "common/SetupError.h"

#include <windows.h>

#include <vector>

namespace {
[[noreturn]] void CannotCreate(const char* What, const std::string& Path, DWORD Code) {
    throw ESetupError(std::string("Cannot create ") + What + " \"" + Path + "\". " +
                      SysErrorMessage(Code));
}

// The folders on the way to Relative below Folder, each made unless it is there.
void CreateParents(const std::string& Folder, const std::string& Relative) {
    for (std::size_t slash = Relative.find('\\'); slash != std::string::npos;
         slash = Relative.find('\\', slash + 1)) {
        const std::string path = Folder + Relative.substr(0, slash);
        if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            CannotCreate("folder", path, GetLastError());
    }
}
} // namespace

void ExtractPack(const TByteSource& Source, const TBundlePayload& Payload,
                 const std::string& Folder) {
    std::vector<char> buffer;
    // The files of a folder follow each other: its folders are made once for all of them, not
    // with a call to the file system per file.
    std::string parent = "\\";
    for (const TBundleEntry& entry : Payload.Entries) {
        const std::string folder = entry.Path.substr(0, entry.Path.rfind('\\') + 1);
        if (folder != parent)
            CreateParents(Folder, entry.Path);
        parent = folder;
        if (entry.IsFolder())
            continue;
        const std::string path = Folder + entry.Path;
        const THandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid())
            CannotCreate("file", path, GetLastError());
        ReadBundleEntry(Source, entry, buffer, [&](const char* Bytes, std::size_t Size) {
            DWORD written = 0;
            if (!WriteFile(file.Get(), Bytes, static_cast<DWORD>(Size), &written, nullptr) ||
                written != Size)
                throw ESetupError("Cannot write file \"" + path + "\". " +
                                  SysErrorMessage(GetLastError()));
        });
    }
}
