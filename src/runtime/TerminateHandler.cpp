// The handler that std::terminate calls for an exception that nobody caught, in place of the C++
// runtime's own: the same message without the runtime's demangler of type names, which would
// add some 48 KB to each program.
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    static bool terminating = false;
    if (!terminating) { // a second call comes from the handler itself
        terminating = true;
        if (const std::exception_ptr error = std::current_exception()) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& thrown) {
                std::fputs("terminate called after throwing an exception\n  what():  ", stderr);
                std::fputs(thrown.what(), stderr);
                std::fputs("\n", stderr);
            } catch (...) {
                std::fputs("terminate called after throwing an exception\n", stderr);
            }
        } else {
            std::fputs("terminate called without an active exception\n", stderr);
        }
    }
    std::abort();
}

} // namespace __gnu_cxx
