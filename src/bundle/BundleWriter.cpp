/*
 * Builds a bundle: BundlePayload lays out the files' bytes back to back, then a table of entries,
 * then a fixed trailer. BundleImage appends that payload, after zero padding, to a program that is
 * unsigned and carries no payload. It then reads the result back through ReadBundlePayload so that
 * the reader's checks apply to what was written.
 */
#include "bundle/BundleWriter.h"

#include "bundle/BundleFormat.h"
#include "bundle/BundleTable.h"
#include "bundle/PeLayout.h"
#include "common/SetupError.h"
#include "common/Sha256.h"

#include <cstdint>

namespace {
// Writes the lowest Bytes bytes of Value, least significant first: Value 0x0102 with Bytes 4 gives
// 02 01 00 00.
void Append(std::string& Out, std::uint64_t Value, int Bytes) {
    for (int i = 0; i < Bytes; ++i)
        Out += static_cast<char>(Value >> (8 * i) & 0xFF);
}

void Append(std::string& Out, const TSha256Digest& Digest) {
    Out.append(reinterpret_cast<const char*>(Digest.data()), Digest.size());
}
} // namespace

std::string BundlePayload(const std::vector<TBundleFile>& Files) {
    std::string data, table;
    for (const TBundleFile& file : Files) {
        if (const std::string problem = BundlePathProblem(file.Path); !problem.empty())
            throw ESetupError("The pack cannot be bundled: the path \"" + file.Path + "\" " +
                              problem + ".");
        if (file.Path.back() == '\\' && !file.Bytes.empty())
            throw ESetupError("The pack cannot be bundled: the folder \"" + file.Path +
                              "\" has bytes.");
        // Entries' bytes follow in Files' order with no gap, and the table stores no offsets, so
        // an entry's offset is the sum of the sizes of the entries before it.
        data += file.Bytes;
        Append(table, file.Path.size(), 4);
        table += file.Path;
        Append(table, file.Bytes.size(), 8);
        Append(table, Sha256(file.Bytes));
    }
    std::string payload = std::move(data);
    const std::uint64_t dataSize = payload.size();
    payload += table;
    // The trailer closes the payload: magic, version, entry count, data size, table size, then the
    // table's digest.
    payload += kBundleMagic;
    Append(payload, kBundleVersion, 4);
    Append(payload, Files.size(), 4);
    Append(payload, dataSize, 8);
    Append(payload, table.size(), 8);
    Append(payload, Sha256(table));
    return payload;
}

std::string BundleImage(std::string_view Setup, const std::string& SetupName,
                        const std::vector<TBundleFile>& Files) {
    const TMemorySource source(Setup, SetupName);
    if (ReadPeLayout(source).CertificateSize > 0)
        throw ESetupError("\"" + SetupName +
                          "\" is signed: bundle the unsigned program, then sign the bundle.");
    if (ReadBundlePayload(source).Present)
        throw ESetupError("\"" + SetupName + "\" carries a pack already.");
    const std::string payload = BundlePayload(Files);
    std::string image(Setup);
    // Zero bytes go between program and payload so that the trailer still ends the file. For
    // example, a 1000-byte program and a 61-byte payload total 1061; 1061 % 8 is 5, so 3 zero
    // bytes are added.
    image.append((kSignatureAlignment - (Setup.size() + payload.size()) % kSignatureAlignment) %
                     kSignatureAlignment,
                 '\0');
    image += payload;
    // A name given twice, or a file where a folder must be: the reader's checks, on the result.
    ReadBundlePayload(TMemorySource(image, "the bundle"));
    return image;
}
