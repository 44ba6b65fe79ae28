#include "inistore/FileAccess.h"

#include "common/FileBytes.h"
#include "common/FileHandle.h"
#include "common/SetupError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Removes a file of our own unless it is kept.
class TTemporaryFile {
  public:
    TTemporaryFile() = default;
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile() {
        if (!FName.empty() && !FKept)
            ::unlink(FName.c_str());
    }
    std::string FName;
    bool FKept = false;
};

std::string FullPath(const std::string& FileName) {
    std::error_code error;
    const auto path = std::filesystem::absolute(FileName, error);
    return error ? FileName : path.string();
}

[[noreturn]] void Fail(const char* What, const std::string& Path, int Code) {
    throw ESetupError(std::string(What) + " \"" + Path + "\". " +
                      SysErrorMessage(static_cast<unsigned long>(Code)));
}

[[noreturn]] void CannotCreate(const std::string& Path, int Code) {
    Fail("Cannot create file", Path, Code);
}

// A full disk or a failing device: the reason says which.
[[noreturn]] void WriteFailed(int Code) {
    throw ESetupError("Stream write error. " + SysErrorMessage(static_cast<unsigned long>(Code)));
}

// Fails as creating the file anew would: a folder, or a file we may not write. A missing file
// is fine.
void ProbeTarget(const std::string& Path, struct stat& Status, bool& Exists) {
    Exists = ::stat(Path.c_str(), &Status) == 0;
    if (!Exists) {
        if (errno != ENOENT)
            CannotCreate(Path, errno);
        return;
    }
    if (S_ISDIR(Status.st_mode))
        CannotCreate(Path, EISDIR);
    const TDescriptor probe(::open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!probe.Valid())
        CannotCreate(Path, errno);
}

std::string FolderOf(const std::string& Path) {
    const auto slash = Path.rfind('/');
    return slash == std::string::npos ? std::string(".") : Path.substr(0, slash + 1);
}

} // namespace

std::string ReadWholeFile(const std::string& FileName) {
    std::string bytes;
    unsigned long code = 0;
    bool openFailed = false;
    if (!ReadFileBytes(FileName, bytes, code, &openFailed)) {
        if (openFailed)
            Fail("Cannot open file", FullPath(FileName), static_cast<int>(code));
        throw ESetupError("Stream read error");
    }
    return bytes;
}

void ReplaceWholeFile(const std::string& FileName, std::string_view Bytes) {
    const std::string path = FullPath(FileName);
    struct stat status {};
    bool exists = false;
    ProbeTarget(path, status, exists);

    // One name per target, beside it: a save cut short by a crash leaves at most this file, and
    // the next save of the same target writes over it (never through a link planted there).
    const std::string folder = FolderOf(path);
    TTemporaryFile temporary;
    const std::string name = path + ".~tmp";
    const int descriptor =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        CannotCreate(path, errno);
    temporary.FName = name;
    TDescriptor file(descriptor);
    // The replaced file's permissions carry over.
    if (exists)
        ::fchmod(file.Get(), status.st_mode & 07777);
    std::size_t done = 0;
    while (done < Bytes.size()) {
        const ssize_t count = ::write(file.Get(), Bytes.data() + done,
                                      std::min<std::size_t>(Bytes.size() - done, INT_MAX));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            WriteFailed(count < 0 ? errno : EIO);
        done += static_cast<std::size_t>(count);
    }
    if (::fsync(file.Get()) != 0 || !file.Close())
        WriteFailed(errno);
    if (::rename(temporary.FName.c_str(), path.c_str()) != 0)
        CannotCreate(path, errno);
    temporary.FKept = true;
    // The rename itself reaches the disk with the folder's entry.
    const TDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Valid())
        ::fsync(directory.Get());
}

void Pause(int Milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}
