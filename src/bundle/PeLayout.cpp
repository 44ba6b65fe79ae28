/*
 * Finds where a PE image ends in its file and where its certificate table lies. It reads the DOS
 * header, the PE signature and COFF header, the optional header and the section table in turn.
 * Each read goes through Bytes, so an offset outside the file throws ESetupError before anything
 * is read.
 */
#include "bundle/PeLayout.h"

#include "common/SetupError.h"

#include <algorithm>
#include <vector>

namespace {
// Index of the certificate table among the optional header's data directories.
constexpr std::uint32_t kSecurityDirectory = 4;

std::uint32_t Read16(const std::uint8_t* P) {
    return P[0] | std::uint32_t(P[1]) << 8;
}
std::uint32_t Read32(const std::uint8_t* P) {
    return Read16(P) | Read16(P + 2) << 16;
}

[[noreturn]] void NoImage(const TByteSource& Source, const std::string& Reason) {
    throw ESetupError("\"" + Source.Name() + "\" is no Windows program: " + Reason);
}

std::vector<std::uint8_t> Bytes(const TByteSource& Source, std::uint64_t Offset, std::size_t Count,
                                const char* What) {
    if (Offset > Source.Size() || Count > Source.Size() - Offset)
        NoImage(Source, std::string("its ") + What + " lies beyond its end.");
    std::vector<std::uint8_t> bytes(Count);
    Source.ReadAt(Offset, bytes.data(), Count);
    return bytes;
}
} // namespace

TPeLayout ReadPeLayout(const TByteSource& Source) {
    if (Source.Size() < 2 || Bytes(Source, 0, 2, "") != std::vector<std::uint8_t>{'M', 'Z'})
        NoImage(Source, "it does not begin with \"MZ\".");
    const std::vector<std::uint8_t> dos = Bytes(Source, 0, 64, "DOS header");
    // The file offset of the PE signature is the 32-bit field at 0x3C of the DOS header.
    const std::uint64_t pe = Read32(&dos[0x3C]);
    // These 24 bytes are the 4-byte signature and the COFF header. Its section count, symbol table
    // offset, symbol count and optional header size lie 6, 12, 16 and 20 bytes from the signature.
    const std::vector<std::uint8_t> coff = Bytes(Source, pe, 24, "PE header");
    if (coff[0] != 'P' || coff[1] != 'E' || coff[2] != 0 || coff[3] != 0)
        NoImage(Source, "it has no PE signature.");
    const std::uint32_t sections = Read16(&coff[6]);
    const std::uint64_t symbols = Read32(&coff[12]);
    const std::uint64_t symbolCount = Read32(&coff[16]);
    const std::uint32_t optionalSize = Read16(&coff[20]);
    const std::uint64_t optionalAt = pe + 24;
    const std::vector<std::uint8_t> optional =
        Bytes(Source, optionalAt, optionalSize, "optional header");
    if (optionalSize < 2)
        NoImage(Source, "its optional header is missing.");
    const std::uint32_t magic = Read16(&optional[0]);
    if (magic != 0x10B && magic != 0x20B)
        NoImage(Source, "its optional header is of an unknown kind.");
    // The data directories follow the fields of a 32-bit or a 64-bit image.
    const std::uint32_t directories = magic == 0x10B ? 96 : 112;
    TPeLayout layout;
    if (optionalSize >= directories) {
        // The directory count is the 4 bytes just before the directories. Each directory is 8
        // bytes, address then size, so the certificate entry lies at 128 in a 32-bit image and at
        // 144 in a 64-bit one.
        const std::uint32_t count = Read32(&optional[directories - 4]);
        const std::uint32_t entry = directories + 8 * kSecurityDirectory;
        if (count > kSecurityDirectory && optionalSize >= entry + 8) {
            layout.CertificateEntryOffset = optionalAt + entry;
            layout.CertificateOffset = Read32(&optional[entry]);
            layout.CertificateSize = Read32(&optional[entry + 4]);
            if (layout.CertificateSize == 0)
                layout.CertificateOffset = 0;
        }
    }
    const std::vector<std::uint8_t> table =
        Bytes(Source, optionalAt + optionalSize, std::size_t(40) * sections, "section table");
    // Starts at the end of the section table. Each section with raw data moves it to that data's
    // end, the field at 20 plus the size at 16: 0x400 and 0x200 give 0x600.
    layout.ImageEnd = optionalAt + optionalSize + std::uint64_t(40) * sections;
    for (std::uint32_t i = 0; i < sections; ++i) {
        const std::uint8_t* section = &table[std::size_t(40) * i];
        const std::uint64_t size = Read32(section + 16);
        if (size > 0)
            layout.ImageEnd = std::max(layout.ImageEnd, Read32(section + 20) + size);
    }
    // The COFF symbols of an image not stripped: 18 bytes each, then the string table, whose
    // first four bytes give its size.
    if (symbols != 0) {
        const std::uint64_t strings = symbols + 18 * symbolCount;
        const std::vector<std::uint8_t> size = Bytes(Source, strings, 4, "symbol table");
        layout.ImageEnd =
            std::max(layout.ImageEnd, strings + std::max<std::uint32_t>(4, Read32(size.data())));
    }
    if (layout.ImageEnd > Source.Size())
        NoImage(Source, "its sections lie beyond its end.");
    return layout;
}
