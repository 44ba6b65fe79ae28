#include "translations/FileBytes.h"

#ifdef _WIN32
#include "common/FileHandle.h"

bool ReadFileBytes(const std::string& FileName, std::string& Data, unsigned long& ErrorCode) {
    // Others may read the file meanwhile, but nobody may be writing it.
    const THandle file(CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) {
        ErrorCode = GetLastError();
        return false;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size)) {
        ErrorCode = GetLastError();
        return false;
    }
    Data.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < Data.size()) {
        const std::size_t left = Data.size() - done;
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD read = 0;
        if (!ReadFile(file.Get(), Data.data() + done, chunk, &read, nullptr)) {
            ErrorCode = GetLastError();
            return false;
        }
        if (read == 0)
            break; // the file shrank meanwhile: keep what is there
        done += read;
    }
    Data.resize(done);
    return true;
}

#else
#include <cerrno>
#include <cstdio>
#include <memory>

namespace {
struct TFileCloser {
    void operator()(std::FILE* File) const { std::fclose(File); }
};
} // namespace

bool ReadFileBytes(const std::string& FileName, std::string& Data, unsigned long& ErrorCode) {
    errno = 0;
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(FileName.c_str(), "rb"));
    if (!file) {
        ErrorCode = static_cast<unsigned long>(errno);
        return false;
    }
    // A folder opens like a file here; its first read fails.
    const int first = std::fgetc(file.get());
    if (first == EOF) {
        Data.clear();
        if (!std::ferror(file.get()))
            return true;
        ErrorCode = static_cast<unsigned long>(errno);
        return false;
    }
    // Size the buffer once from the file's length (one byte more, so that a single read
    // reaches the end); a file without a length grows its buffer as it reads.
    std::size_t want = 65536;
    std::size_t done = 0;
    const long size = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : long{-1};
    if (size >= 0 && std::fseek(file.get(), 0, SEEK_SET) == 0) {
        want = static_cast<std::size_t>(size) + 1;
    } else {
        Data.assign(1, static_cast<char>(first)); // a stream that cannot seek keeps its place
        done = 1;
    }
    for (;;) {
        Data.resize(done + want);
        const std::size_t read = std::fread(Data.data() + done, 1, want, file.get());
        done += read;
        if (read < want)
            break;
        want = done;
    }
    Data.resize(done);
    if (std::ferror(file.get())) {
        ErrorCode = static_cast<unsigned long>(errno);
        return false;
    }
    return true;
}
#endif
