/*
 * Reads a whole file into a byte block and reports each failure by return value, with the system's
 * error code. The string overload calls the block reader and then copies the bytes. The Windows
 * reader trusts the size the system reports. The POSIX reader reads until end of file and grows
 * its buffer as needed.
 */
#include "common/FileBytes.h"

#include "common/FileHandle.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {
// Stores the code and, when asked, whether opening failed, then returns false so that each failure
// path is a single return.
bool Failed(unsigned long Code, bool Opening, unsigned long& ErrorCode, bool* OpenFailed) {
    ErrorCode = Code;
    if (OpenFailed)
        *OpenFailed = Opening;
    return false;
}
} // namespace

bool ReadFileBytes(const std::string& FileName, std::string& Data, unsigned long& ErrorCode,
                   bool* OpenFailed) {
    TByteBlock block;
    if (!ReadFileBytes(FileName, block, ErrorCode, OpenFailed))
        return false;
    Data.assign(block.Data(), block.Size());
    return true;
}

#ifdef _WIN32

bool ReadFileBytes(const std::string& FileName, TByteBlock& Data, unsigned long& ErrorCode,
                   bool* OpenFailed) {
    const THandle file(CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid())
        return Failed(GetLastError(), true, ErrorCode, OpenFailed);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size))
        return Failed(GetLastError(), false, ErrorCode, OpenFailed);
    // A 32-bit process cannot hold a file of 4 GB or more; a cut size would read part of it.
    if (static_cast<unsigned long long>(size.QuadPart) >= PTRDIFF_MAX)
        throw std::bad_alloc();
    Data.Resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < Data.Size()) {
        // ReadFile takes a DWORD count, so reads go in pieces of at most 1 GiB: a 3 GiB file takes
        // three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(Data.Size() - done, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(file.Get(), Data.Data() + done, chunk, &read, nullptr))
            return Failed(GetLastError(), false, ErrorCode, OpenFailed);
        if (read == 0)
            break; // the file shrank meanwhile: keep what is there
        done += read;
    }
    // Cuts the block to what was read, which is less than the reported size only when the file
    // shrank.
    Data.Resize(done);
    return true;
}

#else
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadFileBytes(const std::string& FileName, TByteBlock& Data, unsigned long& ErrorCode,
                   bool* OpenFailed) {
    const TDescriptor file(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid())
        return Failed(static_cast<unsigned long>(errno), true, ErrorCode, OpenFailed);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return Failed(static_cast<unsigned long>(errno), false, ErrorCode, OpenFailed);
    // Opening a folder succeeds here, so a folder is reported as EISDIR and counted as an opening
    // failure.
    if (S_ISDIR(status.st_mode))
        return Failed(EISDIR, true, ErrorCode, OpenFailed);
    // Read to the end, which need not be where the size said (a file that grows, a pipe).
    Data.Resize(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1);
    // The extra byte lets the end show without growing the buffer: a 100-byte file fills 100 of
    // 101 bytes, and the next read returns 0. A reported size of 0 starts at one byte and doubles
    // whenever the buffer is full.
    std::size_t done = 0;
    for (;;) {
        if (done == Data.Size())
            Data.Resize(Data.Size() * 2);
        const ssize_t count = ::read(file.Get(), Data.Data() + done, Data.Size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Failed(static_cast<unsigned long>(errno), false, ErrorCode, OpenFailed);
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    Data.Resize(done);
    return true;
}

#endif
