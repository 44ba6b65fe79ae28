#pragma once
// The keystream that scrambles every language file whose extension is not ".txt". Byte n of a
// file is XOR-ed with the key byte for c = n mod 256:
//     key(c) = kKeystreamSeed XOR c XOR ((kKeystreamMultiplier * c) mod 256)
// The seed and the multiplier define the file format: files scrambled with other values read
// as garbage. The generator's state is shared by the whole program, so two loads must not run
// at the same time.

#include <cstddef>
#include <cstdint>

constexpr std::uint8_t kKeystreamSeed = 0xA7;
constexpr std::uint32_t kKeystreamMultiplier = 150;

// Sets the position counter to 0 and gives the key byte for position 0.
std::uint8_t StartKeystream();
// Gives the key byte for the current position and moves the position on by one.
std::uint8_t NextKeyByte();
// XORs Size bytes at Data with the keystream from position 0 on; scrambles and unscrambles
// alike. Restarts the shared generator.
void ApplyKeystream(char* Data, std::size_t Size);
// The same, and gives the position of the first byte that comes out as NUL, where a text ends,
// or Size when none does.
std::size_t ApplyKeystreamUpToNul(char* Data, std::size_t Size);
