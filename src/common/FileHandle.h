#pragma once
// An open file that is closed when it goes out of scope: a Windows handle, or a POSIX
// descriptor.

#ifdef _WIN32
#include <windows.h>

class THandle {
  public:
    explicit THandle(HANDLE Handle) : FHandle(Handle) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() {
        if (Valid())
            CloseHandle(FHandle);
    }
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return FHandle; }

  private:
    HANDLE FHandle;
};

#else
#include <unistd.h>

class TDescriptor {
  public:
    explicit TDescriptor(int Descriptor) : FDescriptor(Descriptor) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (FDescriptor >= 0)
            ::close(FDescriptor);
    }
    bool Valid() const { return FDescriptor >= 0; }
    int Get() const { return FDescriptor; }
    // Closes now, so that a failing close can be reported; false when it fails.
    bool Close() {
        const int descriptor = FDescriptor;
        FDescriptor = -1;
        return ::close(descriptor) == 0;
    }

  private:
    int FDescriptor;
};
#endif
