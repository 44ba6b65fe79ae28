#pragma once
// The compression of SHA-256 through the processor's SHA extensions (x86), where it has them:
// some ten times the speed of the portable code, for the digests of large packs.

#include <cstddef>
#include <cstdint>

// True when this processor runs Sha256NiCompress (SHA, SSSE3 and SSE4.1).
bool HasSha256Instructions();

// Compresses Count blocks of 64 bytes into State, as FIPS 180-4 does. Only where
// HasSha256Instructions() is true.
void Sha256NiCompress(std::uint32_t State[8], const std::uint8_t* Blocks, std::size_t Count);
