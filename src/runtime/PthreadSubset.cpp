// The calls into the POSIX thread emulation that the C++ runtime makes in these programs apart
// from its mutexes: pthread_once (the unwinder) and the thread-specific keys (the emulated
// thread-local storage of the exception handling), on Win32's own. The emulation keeps these
// in the object file of its thread code, which would add some 30 KB to each program.
// A program that starts POSIX threads (std::thread) must not link this.
#include <windows.h>

// The emulation's own declarations: the compiler then checks that these definitions keep its
// types and calling conventions, which differ between 32 and 64 bits.
#include <pthread.h>

#include <cerrno>

namespace {

using TDestructor = void (*)(void*);

// FlsAlloc calls its callback as a WINAPI function with the value alone: one trampoline per
// key runs that key's destructor, as a thread that ends runs it for a value that is not null.
constexpr int kMaxKeys = 4;
TDestructor gDestructors[kMaxKeys];
LONG gKeyCount = 0;

template <int Key> void WINAPI RunDestructor(void* Value) {
    if (Value != nullptr && gDestructors[Key] != nullptr)
        gDestructors[Key](Value);
}
const PFLS_CALLBACK_FUNCTION kTrampolines[kMaxKeys] = {RunDestructor<0>, RunDestructor<1>,
                                                       RunDestructor<2>, RunDestructor<3>};

} // namespace

extern "C" {

int pthread_once(long* Once, void (*Init)(void)) {
    enum : LONG { kNotRun = 0, kRunning = 1, kDone = 2 };
    if (InterlockedCompareExchange(Once, kRunning, kNotRun) == kNotRun) {
        Init();
        InterlockedExchange(Once, kDone);
        return 0;
    }
    while (InterlockedCompareExchange(Once, kDone, kDone) != kDone)
        Sleep(0); // another thread runs Init, which is short
    return 0;
}

int pthread_key_create(unsigned* Key, TDestructor Destructor) {
    const LONG slot = InterlockedIncrement(&gKeyCount) - 1;
    if (slot >= kMaxKeys)
        return EAGAIN;
    gDestructors[slot] = Destructor;
    const DWORD index = FlsAlloc(kTrampolines[slot]);
    if (index == FLS_OUT_OF_INDEXES)
        return EAGAIN;
    *Key = index;
    return 0;
}

void* pthread_getspecific(unsigned Key) {
    const DWORD error = GetLastError(); // callers do not expect it to change
    void* const value = FlsGetValue(Key);
    SetLastError(error);
    return value;
}

int pthread_setspecific(unsigned Key, const void* Value) {
    return FlsSetValue(Key, const_cast<void*>(Value)) ? 0 : EINVAL;
}

} // extern "C"
