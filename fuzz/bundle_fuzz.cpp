// Arbitrary bytes as a bundle: after a small PE image (first byte odd) or as the whole file. The
// reader must refuse with its documented exceptions or give a table whose every path is one
// that may be written and whose entries lie within the file; the entries it gives, bundled
// anew, must read back as the same table.

#include "bundle/BundleTable.h"
#include "bundle/BundleWriter.h"
#include "support/PeImage.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
void Check(bool Condition) {
    if (!Condition)
        std::abort();
}

const std::string kImage = TestPeImage(false);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(Data) + 1, Size - 1);
    const std::string file = (Data[0] & 1) ? kImage + input : input;
    const TMemorySource source(file, "bundle.exe");
    TBundlePayload payload;
    try {
        payload = ReadBundlePayload(source);
    } catch (const ESetupError&) {
        return 0;
    }
    if (!payload.Present)
        return 0;
    std::vector<TBundleFile> files;
    std::vector<char> buffer;
    for (const TBundleEntry& entry : payload.Entries) {
        Check(BundlePathProblem(entry.Path).empty());
        Check(entry.Offset <= file.size() && entry.Size <= file.size() - entry.Offset);
        std::string bytes;
        try {
            ReadBundleEntry(source, entry, buffer,
                            [&](const char* Bytes, std::size_t Count) { bytes.append(Bytes, Count); });
        } catch (const EBundleDamaged&) {
            return 0;
        }
        files.push_back({entry.Path, bytes});
    }
    // A sound payload: written anew behind the image, it reads back as the same entries.
    const std::string again = BundleImage(kImage, "Setup.exe", files);
    const TMemorySource copy(again, "again.exe");
    const TBundlePayload reread = ReadBundlePayload(copy);
    Check(reread.Present && reread.Entries.size() == payload.Entries.size());
    for (std::size_t i = 0; i < reread.Entries.size(); ++i)
        Check(reread.Entries[i].Path == payload.Entries[i].Path &&
              reread.Entries[i].Size == payload.Entries[i].Size &&
              reread.Entries[i].Digest == payload.Entries[i].Digest);
    return 0;
}
