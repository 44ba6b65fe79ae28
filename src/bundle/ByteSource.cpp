/*
 * Reads bytes at a given offset, either from a block in memory or from a file. A file is read with
 * positioned reads on Windows or POSIX, so no shared file position changes between calls. Every
 * failure, including a file that ends too soon, throws ESetupError naming the source.
 */
#include "bundle/ByteSource.h"

#include "common/SetupError.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
[[noreturn]] void ReadFailed(const std::string& Name, const std::string& Reason) {
    throw ESetupError("Cannot read file \"" + Name + "\". " + Reason);
}
} // namespace

void TMemorySource::ReadAt(std::uint64_t Offset, void* Buffer, std::size_t Count) const {
    // Offset is tested first so that FBytes.size() - Offset cannot wrap, and the test never forms
    // Offset + Count, which could overflow.
    if (Offset > FBytes.size() || Count > FBytes.size() - Offset)
        ReadFailed(FName, "It ends before the bytes asked for.");
    std::memcpy(Buffer, FBytes.data() + Offset, Count);
}

#ifdef _WIN32

TFileSource::TFileSource(std::string FileName) : FName(std::move(FileName)) {
    FHandle = CreateFileA(FName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (FHandle == INVALID_HANDLE_VALUE)
        ReadFailed(FName, SysErrorMessage(GetLastError()));
    LARGE_INTEGER size;
    if (!GetFileSizeEx(FHandle, &size)) {
        // The error code is taken before CloseHandle, which could change it. The handle is closed
        // here because a constructor that throws runs no destructor.
        const DWORD error = GetLastError();
        CloseHandle(FHandle);
        ReadFailed(FName, SysErrorMessage(error));
    }
    FSize = static_cast<std::uint64_t>(size.QuadPart);
}

TFileSource::~TFileSource() {
    CloseHandle(FHandle);
}

void TFileSource::ReadAt(std::uint64_t Offset, void* Buffer, std::size_t Count) const {
    auto* bytes = static_cast<char*>(Buffer);
    while (Count > 0) {
        // The OVERLAPPED offset makes each ReadFile read at Offset rather than at the handle's
        // current position.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(Offset);
        at.OffsetHigh = static_cast<DWORD>(Offset >> 32);
        // ReadFile takes a DWORD count, so larger requests go in pieces of 1 GiB; the loop also
        // continues after a short read.
        const DWORD chunk = Count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(Count);
        DWORD read = 0;
        if (!ReadFile(FHandle, bytes, chunk, &read, &at))
            ReadFailed(FName, SysErrorMessage(GetLastError()));
        if (read == 0)
            ReadFailed(FName, "It ends before the bytes asked for.");
        bytes += read;
        Offset += read;
        Count -= read;
    }
}

#else

TFileSource::TFileSource(std::string FileName) : FName(std::move(FileName)) {
    FDescriptor = ::open(FName.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (FDescriptor < 0 || ::fstat(FDescriptor, &status) != 0) {
        const int error = errno;
        if (FDescriptor >= 0)
            ::close(FDescriptor);
        ReadFailed(FName, SysErrorMessage(static_cast<unsigned long>(error)));
    }
    FSize = static_cast<std::uint64_t>(status.st_size);
}

TFileSource::~TFileSource() {
    ::close(FDescriptor);
}

void TFileSource::ReadAt(std::uint64_t Offset, void* Buffer, std::size_t Count) const {
    auto* bytes = static_cast<char*>(Buffer);
    while (Count > 0) {
        // pread reads at Offset without moving the descriptor's position; 0 bytes read means the
        // file ended before Count bytes arrived.
        const ssize_t read = ::pread(FDescriptor, bytes, Count, static_cast<off_t>(Offset));
        if (read < 0)
            ReadFailed(FName, SysErrorMessage(static_cast<unsigned long>(errno)));
        if (read == 0)
            ReadFailed(FName, "It ends before the bytes asked for.");
        bytes += read;
        Offset += static_cast<std::uint64_t>(read);
        Count -= static_cast<std::size_t>(read);
    }
}

#endif
