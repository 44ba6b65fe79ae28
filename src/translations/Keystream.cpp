#include "translations/Keystream.h"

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

void ApplyKeystream(char* Data, std::size_t Size) {
    // The key repeats every 256 bytes: take one period from the generator, then XOR whole
    // periods, which the compiler turns into wide vector operations.
    unsigned char period[256];
    period[0] = StartKeystream();
    for (int i = 1; i < 256; ++i)
        period[i] = NextKeyByte();
    auto* bytes = reinterpret_cast<unsigned char*>(Data);
    std::size_t done = 0;
    for (; done + 256 <= Size; done += 256)
        for (int i = 0; i < 256; ++i)
            bytes[done + i] ^= period[i];
    for (std::size_t i = 0; done + i < Size; ++i)
        bytes[done + i] ^= period[i];
}
