// The guards of function-local statics (the C++ ABI's __cxa_guard_acquire, _release and
// _abort), in place of the C++ runtime's own, which wait on the POSIX thread emulation's
// condition variables. One lock, recursive (an initializer may initialize other statics), taken
// only for the first use of each variable: the compiled code checks the guard's first byte
// itself and calls here only while it is 0.
#include <windows.h>

#include <cxxabi.h>
#include <exception>

namespace {

INIT_ONCE gLockReady = INIT_ONCE_STATIC_INIT;
CRITICAL_SECTION gLock;

BOOL CALLBACK InitializeLock(PINIT_ONCE, PVOID, PVOID*) {
    InitializeCriticalSection(&gLock);
    return TRUE;
}

void Lock() {
    InitOnceExecuteOnce(&gLockReady, InitializeLock, nullptr, nullptr);
    EnterCriticalSection(&gLock);
}

// Byte 0: the variable is initialized; byte 1: its initialization is running.
unsigned char* Bytes(__cxxabiv1::__guard* Guard) {
    return reinterpret_cast<unsigned char*>(Guard);
}

} // namespace

namespace __cxxabiv1 {

extern "C" int __cxa_guard_acquire(__guard* Guard) {
    unsigned char* const bytes = Bytes(Guard);
    if (__atomic_load_n(&bytes[0], __ATOMIC_ACQUIRE) != 0)
        return 0;
    Lock();
    if (bytes[0] != 0) { // another thread initialized it meanwhile
        LeaveCriticalSection(&gLock);
        return 0;
    }
    if (bytes[1] != 0) // the variable's initializer needs the variable itself
        std::terminate();
    bytes[1] = 1;
    return 1; // the caller initializes the variable, holding the lock
}

extern "C" void __cxa_guard_release(__guard* Guard) {
    unsigned char* const bytes = Bytes(Guard);
    bytes[1] = 0;
    __atomic_store_n(&bytes[0], 1, __ATOMIC_RELEASE);
    LeaveCriticalSection(&gLock);
}

extern "C" void __cxa_guard_abort(__guard* Guard) { // the initializer threw
    Bytes(Guard)[1] = 0;
    LeaveCriticalSection(&gLock);
}

} // namespace __cxxabiv1
