#include "inistore/FileAccess.h"

#include "common/FileBytes.h"
#include "common/FileHandle.h"
#include "common/Paths.h"
#include "common/SetupError.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// Removes a file of our own unless it is kept.
class TTemporaryFile {
  public:
    explicit TTemporaryFile(std::string Name) : FName(std::move(Name)) {}
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile() {
        if (!FKept)
            DeleteFileA(FName.c_str());
    }
    const char* Name() const { return FName.c_str(); }
    void Keep() { FKept = true; }

  private:
    std::string FName;
    bool FKept = false;
};

std::string FullPath(const std::string& FileName) {
    const DWORD size = GetFullPathNameA(FileName.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return FileName;
    std::string path(size, '\0');
    const DWORD length = GetFullPathNameA(FileName.c_str(), size, path.data(), nullptr);
    if (length == 0 || length >= size)
        return FileName;
    path.resize(length);
    return path;
}

[[noreturn]] void Fail(const char* What, const std::string& Path, DWORD Code) {
    throw ESetupError(std::string(What) + " \"" + Path + "\". " + SysErrorMessage(Code));
}

[[noreturn]] void CannotCreate(const std::string& Path, DWORD Code) {
    Fail("Cannot create file", Path, Code);
}

// A full disk or a failing device: the reason says which.
[[noreturn]] void WriteFailed(DWORD Code) {
    throw ESetupError("Stream write error. " + SysErrorMessage(Code));
}

// The file that a save of Path writes before it takes Path's place.
std::string TemporaryName(const std::string& Path) {
    return Path + ".~tmp";
}

// Fails as creating the file anew would: a read-only file, a folder, or a file that another
// handle holds without sharing writes. A missing file is fine.
void ProbeTarget(const std::string& Path) {
    const DWORD attributes = GetFileAttributesA(Path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            CannotCreate(Path, error);
        return;
    }
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
        CannotCreate(Path, ERROR_ACCESS_DENIED);
    const THandle probe(
        CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!probe.Valid())
        CannotCreate(Path, GetLastError());
}

} // namespace

std::string ReadWholeFile(const std::string& FileName) {
    std::string bytes;
    unsigned long code = 0;
    bool openFailed = false;
    if (!ReadFileBytes(FileName, bytes, code, &openFailed)) {
        if (openFailed)
            Fail("Cannot open file", FullPath(FileName), code);
        throw ESetupError("Stream read error");
    }
    return bytes;
}

void ReplaceWholeFile(const std::string& FileName, std::string_view Bytes) {
    const std::string path = FullPath(FileName);
    ProbeTarget(path);

    // One name per target, beside it: a save cut short by a crash leaves at most this file, and
    // the next save of the same target writes over it.
    TTemporaryFile temporary(TemporaryName(path));
    {
        const THandle file(CreateFileA(temporary.Name(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid()) {
            const DWORD error = GetLastError();
            temporary.Keep(); // not ours to delete: another save may be writing it
            CannotCreate(path, error);
        }
        std::size_t done = 0;
        while (done < Bytes.size()) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(Bytes.size() - done, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file.Get(), Bytes.data() + done, chunk, &written, nullptr))
                WriteFailed(GetLastError());
            if (written != chunk)
                WriteFailed(ERROR_DISK_FULL);
            done += written;
        }
        if (!FlushFileBuffers(file.Get()))
            WriteFailed(GetLastError());
    }
    if (!MoveFileExA(temporary.Name(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        CannotCreate(path, GetLastError());
    temporary.Keep();
}

void Pause(int Milliseconds) {
    Sleep(static_cast<DWORD>(Milliseconds));
}
