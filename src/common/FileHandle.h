#pragma once
// A Windows file handle that is closed when it goes out of scope.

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
#endif
