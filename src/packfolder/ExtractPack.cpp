#include "packfolder/ExtractPack.h"

#include "common/FileHandle.h"
#include "common/SetupError.h"

#include <windows.h>

namespace {
[[noreturn]] void CannotCreate(const char* What, const std::string& Path, DWORD Code) {
    throw ESetupError(std::string("Cannot create ") + What + " \"" + Path + "\". " +
                      SysErrorMessage(Code));
}

// The folders on the way to Relative below Folder that are not there yet.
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
    for (const TBundleEntry& entry : Payload.Entries) {
        CreateParents(Folder, entry.Path);
        if (entry.IsFolder())
            continue;
        const std::string path = Folder + entry.Path;
        const THandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid())
            CannotCreate("file", path, GetLastError());
        ReadBundleEntry(Source, entry, [&](const char* Bytes, std::size_t Size) {
            DWORD written = 0;
            if (!WriteFile(file.Get(), Bytes, static_cast<DWORD>(Size), &written, nullptr) ||
                written != Size)
                throw ESetupError("Cannot write file \"" + path + "\". " +
                                  SysErrorMessage(GetLastError()));
        });
    }
}
