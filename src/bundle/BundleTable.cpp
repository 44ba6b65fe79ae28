/*
 * Reads and checks the payload that a bundle carries after its PE image. ReadBundlePayload finds
 * where the payload ends: at the certificate table of a signed file, or otherwise at the file's
 * end. It reads the trailer there, checks the table's digest, then parses the entries and checks
 * their names. ReadBundleEntry then streams one entry's bytes and compares their digest. Every
 * rejection found here throws EBundleDamaged through Damaged, and BundlePathProblem is the path
 * rule that both the table parser and other callers apply.
 */
#include "bundle/BundleTable.h"

#include "bundle/BundleFormat.h"
#include "bundle/PeLayout.h"
#include "common/Text.h"
#include "pack/SafePath.h"

#include <algorithm>
#include <cstring>

namespace {
// The check uses the full path, so a folder's trailing backslash counts towards the limit.
constexpr std::size_t kMaxPath = 259;

// Little-endian: bytes are taken from the highest down, each shifting the value left. For example,
// 01 02 00 00 00 00 00 00 gives 0x0201.
std::uint64_t Read64(const std::uint8_t* P) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | P[i];
    return value;
}
std::uint32_t Read32(const std::uint8_t* P) {
    return static_cast<std::uint32_t>(Read64(P) & 0xFFFFFFFF);
}

// Because this never returns, the lines after each call may assume that the check before them
// passed.
[[noreturn]] void Damaged(const TByteSource& Source, const std::string& Reason) {
    throw EBundleDamaged("The pack inside \"" + Source.Name() + "\" is damaged: " + Reason +
                         ". Download it again.");
}

// Only called with a range shorter than kSignatureAlignment, since the && at the call tests the
// length first; so the bytes fit the fixed buffer.
bool AllZero(const TByteSource& Source, std::uint64_t From, std::uint64_t To) {
    std::uint8_t bytes[kSignatureAlignment] = {};
    Source.ReadAt(From, bytes, static_cast<std::size_t>(To - From));
    for (std::uint64_t i = 0; i < To - From; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Reads the entries of the table, checking that they fill it exactly.
std::vector<TBundleEntry> ParseTable(const TByteSource& Source,
                                     const std::vector<std::uint8_t>& Table, std::uint32_t Count,
                                     std::uint64_t DataStart, std::uint64_t DataSize) {
    std::vector<TBundleEntry> entries;
    // at walks the table's bytes, while offset walks the data, where files lie back to back in
    // table order.
    std::size_t at = 0;
    std::uint64_t offset = 0;
    for (std::uint32_t i = 0; i < Count; ++i) {
        if (Table.size() - at < 4)
            Damaged(Source, "its table ends within an entry");
        const std::uint32_t length = Read32(&Table[at]);
        at += 4;
        // Computed in 64 bits so that a huge length plus the 40 bytes of size and digest cannot
        // wrap around.
        if (Table.size() - at < std::uint64_t(length) + 8 + 32)
            Damaged(Source, "its table ends within an entry");
        TBundleEntry entry;
        entry.Path.assign(reinterpret_cast<const char*>(&Table[at]), length);
        at += length;
        entry.Size = Read64(&Table[at]);
        at += 8;
        std::memcpy(entry.Digest.data(), &Table[at], 32);
        at += 32;
        if (const std::string problem = BundlePathProblem(entry.Path); !problem.empty())
            Damaged(Source, "the path \"" + entry.Path + "\" " + problem);
        if (entry.IsFolder() && entry.Size != 0)
            Damaged(Source, "the folder \"" + entry.Path + "\" has bytes");
        // offset never exceeds DataSize, since every earlier entry passed this test, so the
        // subtraction cannot wrap.
        if (entry.Size > DataSize - offset)
            Damaged(Source, "its files are longer than its data");
        entry.Offset = DataStart + offset;
        offset += entry.Size;
        entries.push_back(std::move(entry));
    }
    // Both the table and the data must be used up exactly; leftover bytes in either are refused.
    if (at != Table.size())
        Damaged(Source, "its table holds more than its entries");
    if (offset != DataSize)
        Damaged(Source, "its files are shorter than its data");
    return entries;
}

// Two entries of one name, or a file whose name another entry takes as its folder, cannot both
// be written.
void CheckNames(const TByteSource& Source, const std::vector<TBundleEntry>& Entries) {
    std::vector<std::string> names, folders;
    for (const TBundleEntry& entry : Entries) {
        // Names are compared upper-cased, so entries that differ only in ASCII case collide. A
        // folder's trailing backslash is dropped.
        const std::string name =
            UpperAscii(entry.IsFolder() ? entry.Path.substr(0, entry.Path.size() - 1) : entry.Path);
        names.push_back(name);
        if (entry.IsFolder())
            folders.push_back(name);
        // Every parent of an entry counts as a folder. For example, "A\b.txt" adds the folder "A".
        for (std::size_t slash = name.find('\\'); slash != std::string::npos;
             slash = name.find('\\', slash + 1))
            folders.push_back(name.substr(0, slash));
    }
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
    if (twice != sorted.end()) {
        // The second entry of that name, in the table's order.
        const auto first = std::find(names.begin(), names.end(), *twice);
        // Found again in the unsorted list, so the message names the later of the two entries in
        // table order.
        const auto second = std::find(first + 1, names.end(), *twice);
        Damaged(Source, "it names \"" + Entries[second - names.begin()].Path + "\" twice");
    }
    std::sort(folders.begin(), folders.end());
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (!Entries[i].IsFolder() && std::binary_search(folders.begin(), folders.end(), names[i]))
            Damaged(Source, "\"" + Entries[i].Path + "\" is a file and a folder");
}
} // namespace

// Returns an empty string for an acceptable path, and otherwise a phrase that callers place after
// the quoted path.
std::string BundlePathProblem(const std::string& Path) {
    const bool folder = !Path.empty() && Path.back() == '\\';
    const std::string path = folder ? Path.substr(0, Path.size() - 1) : Path;
    if (Path.size() > kMaxPath)
        return "is longer than 259 characters";
    if (!IsSafeRelativePath(path))
        return "leaves the pack's folder or names a device";
    std::size_t start = 0;
    // Checks each backslash-separated name in turn. A doubled or leading backslash, or a folder
    // given as "a\\", yields an empty name.
    while (true) {
        const std::size_t end = path.find('\\', start);
        const std::string name = path.substr(start, end == std::string::npos ? end : end - start);
        if (name.empty())
            return "holds an empty name";
        for (const char c : name)
            if (static_cast<unsigned char>(c) < 32 || std::strchr("/:*?\"<>|", c) != nullptr)
                return "holds a character that Windows does not allow in a name";
        if (name.back() == '.' || name.back() == ' ')
            return "holds a name that ends in a dot or a blank";
        if (end == std::string::npos)
            return {};
        start = end + 1;
    }
}

TBundlePayload ReadBundlePayload(const TByteSource& Source) {
    const TPeLayout layout = ReadPeLayout(Source);
    std::uint64_t end = Source.Size();
    // A signed file's payload stops at its certificate table, which must lie after the image and
    // within the file.
    if (layout.CertificateSize > 0) {
        if (layout.CertificateOffset < layout.ImageEnd ||
            layout.CertificateOffset > Source.Size() ||
            layout.CertificateSize > Source.Size() - layout.CertificateOffset)
            Damaged(Source, "it is cut short");
        end = layout.CertificateOffset;
    }
    TBundlePayload payload;
    const std::uint64_t overlay = end - layout.ImageEnd;
    // Fewer than 8 zero bytes is taken as padding only: there is no payload, and Present stays
    // false.
    if (overlay < kSignatureAlignment && AllZero(Source, layout.ImageEnd, end))
        return payload;
    if (overlay < kTrailerSize)
        Damaged(Source, "it is cut short");
    // Trailer layout: magic at 0, version at 8, count at 12, data size at 16, table size at 24,
    // and the table digest at 32.
    std::uint8_t trailer[kTrailerSize];
    Source.ReadAt(end - kTrailerSize, trailer, kTrailerSize);
    if (std::memcmp(trailer, kBundleMagic.data(), kBundleMagic.size()) != 0)
        Damaged(Source, "it is cut short");
    if (Read32(trailer + 8) != kBundleVersion)
        Damaged(Source, "it is of another format version");
    const std::uint32_t count = Read32(trailer + 12);
    const std::uint64_t dataSize = Read64(trailer + 16);
    const std::uint64_t tableSize = Read64(trailer + 24);
    const std::uint64_t room = overlay - kTrailerSize;
    // Ordered so that neither sum can overflow: the table must fit the room first, and then the
    // data must fit what is left.
    if (tableSize > room || dataSize > room - tableSize)
        Damaged(Source, "it is cut short");
    // The table sits directly before the trailer, and the data directly before the table.
    const std::uint64_t tableAt = end - kTrailerSize - tableSize;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(tableSize));
    Source.ReadAt(tableAt, table.data(), table.size());
    TSha256 digest;
    digest.Update(table.data(), table.size());
    // The digest is checked before parsing, so a changed table is reported as changed rather than
    // as malformed.
    if (std::memcmp(digest.Final().data(), trailer + 32, 32) != 0)
        Damaged(Source, "its table has changed");
    payload.Entries = ParseTable(Source, table, count, tableAt - dataSize, dataSize);
    CheckNames(Source, payload.Entries);
    payload.Present = true;
    return payload;
}

void ReadBundleEntry(const TByteSource& Source, const TBundleEntry& Entry,
                     std::vector<char>& Buffer,
                     const std::function<void(const char* Bytes, std::size_t Size)>& Take) {
    // Pieces of 1 MB: few calls, and a buffer that stays in the cache of the processor.
    constexpr std::uint64_t kPiece = 1 << 20;
    // The buffer only grows and may be reused across entries. For example, a 2.5 MB file is read
    // as pieces of 1 MB, 1 MB and 0.5 MB.
    if (Buffer.size() < std::min(kPiece, Entry.Size))
        Buffer.resize(static_cast<std::size_t>(std::min(kPiece, Entry.Size)));
    TSha256 digest;
    for (std::uint64_t done = 0; done < Entry.Size;) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(
            std::min<std::uint64_t>(kPiece, Buffer.size()), Entry.Size - done));
        Source.ReadAt(Entry.Offset + done, Buffer.data(), piece);
        digest.Update(Buffer.data(), piece);
        Take(Buffer.data(), piece);
        done += piece;
    }
    // Take has already received every byte by the time a mismatch throws, so callers must be ready
    // to discard what they wrote.
    if (digest.Final() != Entry.Digest)
        Damaged(Source, "the file \"" + Entry.Path + "\" has changed");
}
