// Path shortening of arbitrary text to an arbitrary width: it must end (every step makes the
// text shorter or drops a part), keep the last component, and leave a fitting path alone.
#include "shellbrowser/PathShortening.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 1)
        return 0;
    const int MaxWidth = Data[0];
    const std::string Path(reinterpret_cast<const char*>(Data + 1), Size - 1);
    // Wide and narrow characters, so that width and length differ.
    auto Width = [](const std::string& Text) {
        int Sum = 0;
        for (unsigned char C : Text)
            Sum += 1 + C % 3;
        return Sum;
    };
    const std::string Result = ShortenPath(Path, MaxWidth, Width);
    if (Width(Path) <= MaxWidth && Result != Path)
        std::abort();
    // The last component: after the drive ("X:"), after the last backslash.
    std::string Name = Path.size() >= 2 && Path[1] == ':' ? Path.substr(2) : Path;
    Name.erase(0, Name.rfind('\\') + 1);
    if (Result.size() < Name.size() ||
        Result.compare(Result.size() - Name.size(), Name.size(), Name) != 0)
        std::abort();
    return 0;
}
