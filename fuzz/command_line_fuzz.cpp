// Setup.exe's command line from arbitrary bytes: splitting and reading the switches must end
// without a fault, and arguments quoted back by the C runtime's rules must split into the same
// arguments again.
#include "options/CommandLine.h"
#include "options/SetupOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// An argument quoted so that the C runtime's rules give it back unchanged.
std::string Quote(const std::string& Arg) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : Arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote gets one of its own.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\'); // before the closing quote
    return quoted + "\"";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string line(reinterpret_cast<const char*>(Data), Size);
    const std::vector<std::string> args = SplitCommandLine(line);
    const TSetupOptions options = ParseSetupOptions(args);
    if (options.Error.empty() && options.HasDir && options.Dir.empty())
        std::abort();
    std::string again = "Setup.exe";
    for (const std::string& arg : args)
        again += " " + Quote(arg);
    if (SplitCommandLine(again) != args)
        std::abort();
    return 0;
}
