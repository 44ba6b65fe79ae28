#pragma once
// TCriticalSection: a critical section, and TLock, which holds it for one scope. Win32's own
// rather than std::mutex, which would link the POSIX thread emulation into the program.

#include <windows.h>

class TCriticalSection {
  public:
    TCriticalSection() { InitializeCriticalSection(&FSection); }
    ~TCriticalSection() { DeleteCriticalSection(&FSection); }
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

    class TLock {
      public:
        explicit TLock(TCriticalSection& Section) : FSection(Section.FSection) {
            EnterCriticalSection(&FSection);
        }
        ~TLock() { LeaveCriticalSection(&FSection); }
        TLock(const TLock&) = delete;
        TLock& operator=(const TLock&) = delete;

      private:
        CRITICAL_SECTION& FSection;
    };

  private:
    CRITICAL_SECTION FSection;
};
