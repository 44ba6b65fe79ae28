#pragma once
// SHA-256 (FIPS 180-4) of a byte stream, fed in pieces of any size.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using TSha256Digest = std::array<std::uint8_t, 32>;

class TSha256 {
  public:
    // Portable: the portable code even where the processor has SHA instructions (for tests).
    explicit TSha256(bool Portable = false);
    void Update(const void* Data, std::size_t Size);
    // The digest of everything fed so far; the object is then spent (start a new one).
    TSha256Digest Final();

  private:
    void Compress(const std::uint8_t* Blocks, std::size_t Count);
    void CompressPortable(const std::uint8_t* Blocks, std::size_t Count);
    bool FAccelerated;
    std::uint32_t FState[8];
    std::uint8_t FBuffer[64];
    std::size_t FBuffered = 0;
    std::uint64_t FLength = 0;
};

TSha256Digest Sha256(std::string_view Data);
// The digest as 64 lowercase hexadecimal digits.
std::string DigestHex(const TSha256Digest& Digest);
