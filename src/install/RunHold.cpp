#include "install/RunHold.h"

TRunHold::TRunHold() : FGoOn(CreateEventA(nullptr, TRUE, TRUE, nullptr)) {
    InitializeCriticalSection(&FLock);
}

TRunHold::~TRunHold() {
    DeleteCriticalSection(&FLock);
    if (FGoOn != nullptr)
        CloseHandle(FGoOn);
}

void TRunHold::Reset() {
    EnterCriticalSection(&FLock);
    FPastLast = false;
    SetEvent(FGoOn);
    LeaveCriticalSection(&FLock);
}

bool TRunHold::Hold() {
    EnterCriticalSection(&FLock);
    const bool held = !FPastLast;
    if (held)
        ResetEvent(FGoOn);
    LeaveCriticalSection(&FLock);
    return held;
}

void TRunHold::Release() {
    SetEvent(FGoOn);
}

void TRunHold::Step(bool Last) {
    // Deciding that the last step is passed and holding exclude each other, so a hold that
    // came in time is always waited for.
    for (;;) {
        EnterCriticalSection(&FLock);
        if (WaitForSingleObject(FGoOn, 0) == WAIT_OBJECT_0) {
            if (Last)
                FPastLast = true;
            LeaveCriticalSection(&FLock);
            return;
        }
        LeaveCriticalSection(&FLock);
        WaitForSingleObject(FGoOn, INFINITE);
    }
}
