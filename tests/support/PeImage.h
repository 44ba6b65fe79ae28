#pragma once
// Small PE images for the tests of bundles: the headers that a reader looks at, one section.

#include <cstddef>
#include <cstdint>
#include <string>

inline void PutLittleEndian(std::string& Bytes, std::size_t At, std::uint64_t Value, int Size) {
    for (int i = 0; i < Size; ++i)
        Bytes[At + i] = static_cast<char>(Value >> (8 * i) & 0xFF);
}

// A PE image of one section (512 bytes of data at 0x200), 32-bit or 64-bit; with Symbols, a
// COFF symbol table of two symbols and a string table of 10 bytes after the section, as an
// image that is not stripped has.
inline std::string TestPeImage(bool Wide, bool Symbols = false) {
    const std::size_t optionalSize = Wide ? 240 : 224;
    std::string image(0x400, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    PutLittleEndian(image, 0x3C, 0x40, 4);
    image.replace(0x40, 4, std::string("PE\0\0", 4));
    PutLittleEndian(image, 0x46, 1, 2); // sections
    PutLittleEndian(image, 0x54, optionalSize, 2);
    const std::size_t optional = 0x58;
    PutLittleEndian(image, optional, Wide ? 0x20B : 0x10B, 2);
    PutLittleEndian(image, optional + (Wide ? 108 : 92), 16, 4); // data directories
    const std::size_t section = optional + optionalSize;
    PutLittleEndian(image, section + 16, 0x200, 4);
    PutLittleEndian(image, section + 20, 0x200, 4);
    for (std::size_t i = 0x200; i < 0x400; ++i)
        image[i] = static_cast<char>(i);
    if (Symbols) {
        PutLittleEndian(image, 0x4C, 0x400, 4);
        PutLittleEndian(image, 0x50, 2, 4);
        image += std::string(36, 'S');
        std::string strings(10, 's');
        PutLittleEndian(strings, 0, 10, 4);
        image += strings;
    }
    return image;
}

// What a signature does to a file: its certificate table appended, the directory entry set.
inline std::string WithSignature(std::string File, bool Wide) {
    const std::size_t entry = 0x58 + (Wide ? 112 : 96) + 8 * 4;
    PutLittleEndian(File, entry, File.size(), 4);
    PutLittleEndian(File, entry + 4, 24, 4);
    return File + std::string(24, 'C');
}
