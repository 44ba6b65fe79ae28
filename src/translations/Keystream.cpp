#include "translations/Keystream.h"

#include <cstring>

namespace {
std::uint32_t gPosition = 0;
std::uint8_t gSeed = 0;
} // namespace

std::uint8_t StartKeystream() {
    gPosition = 0;
    gSeed = kKeystreamSeed;
    return NextKeyByte();
}

std::uint8_t NextKeyByte() {
    const std::uint32_t c = gPosition & 0xFF;
    ++gPosition;
    return static_cast<std::uint8_t>(gSeed ^ c ^ ((kKeystreamMultiplier * c) & 0xFF));
}

namespace {
// The key repeats every 256 bytes: one period is taken from the generator, then whole periods
// are XOR-ed, which the compiler turns into wide vector operations.
void TakePeriod(unsigned char (&Period)[256]) {
    Period[0] = StartKeystream();
    for (int i = 1; i < 256; ++i)
        Period[i] = NextKeyByte();
}
} // namespace

void ApplyKeystream(char* Data, std::size_t Size) {
    unsigned char period[256];
    TakePeriod(period);
    auto* bytes = reinterpret_cast<unsigned char*>(Data);
    std::size_t done = 0;
    for (; done + 256 <= Size; done += 256)
        for (int i = 0; i < 256; ++i)
            bytes[done + i] ^= period[i];
    for (std::size_t i = 0; done + i < Size; ++i)
        bytes[done + i] ^= period[i];
}

std::size_t ApplyKeystreamUpToNul(char* Data, std::size_t Size) {
#ifdef __OPTIMIZE_SIZE__
    // Built for size: two passes, and no second copy of the loop.
    ApplyKeystream(Data, Size);
    const void* nul = Size > 0 ? std::memchr(Data, 0, Size) : nullptr;
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - Data) : Size;
#else
    unsigned char period[256];
    TakePeriod(period);
    // The smallest byte at each place of a period, kept in the same pass: it tells whether a
    // NUL came out at all, and only then is it searched for.
    unsigned char lowest[256];
    std::memset(lowest, 0xFF, sizeof lowest);
    auto* bytes = reinterpret_cast<unsigned char*>(Data);
    std::size_t done = 0;
    for (; done + 256 <= Size; done += 256)
        for (int i = 0; i < 256; ++i) {
            bytes[done + i] ^= period[i];
            lowest[i] = bytes[done + i] < lowest[i] ? bytes[done + i] : lowest[i];
        }
    for (std::size_t i = 0; done + i < Size; ++i) {
        bytes[done + i] ^= period[i];
        lowest[i] = bytes[done + i] < lowest[i] ? bytes[done + i] : lowest[i];
    }
    if (std::memchr(lowest, 0, sizeof lowest) == nullptr)
        return Size;
    return static_cast<std::size_t>(static_cast<unsigned char*>(std::memchr(bytes, 0, Size)) -
                                    bytes);
#endif
}
