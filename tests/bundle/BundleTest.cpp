// The payload of a bundle: written after a PE image, found again behind it (signed or not), and
// refused when anything in it is cut short, changed or names a path that must not be written.

#include "bundle/BundleFormat.h"
#include "bundle/BundleTable.h"
#include "bundle/BundleWriter.h"
#include "bundle/PeLayout.h"
#include "common/Sha256.h"
#include "support/PeImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Compares only Path and Bytes, so EXPECT_EQ can compare whole vectors of entries read back
// against kFiles.
bool operator==(const TBundleFile& A, const TBundleFile& B) {
    return A.Path == B.Path && A.Bytes == B.Bytes;
}
// gtest calls PrintTo when an expectation fails, so a differing entry shows its path and size
// rather than its raw bytes.
void PrintTo(const TBundleFile& File, std::ostream* Out) {
    *Out << File.Path << " (" << File.Bytes.size() << " bytes)";
}

namespace {
// Covers folder entries (a trailing backslash and no bytes), an empty file, binary bytes with a
// zero inside (the length 4 keeps it), a nested folder and a 3000-byte file; each folder comes
// before the entries in it.
const std::vector<TBundleFile> kFiles = {
    {"setup.ini", "[Setup]\r\nDataDir=data\r\n"},
    {"data\\", ""},
    {"data\\German.lang", std::string("\x01\x02\0\xFF", 4)},
    {"data\\empty.txt", ""},
    {"data\\Vorlagen\\", ""},
    {"data\\Vorlagen\\Brief.tpl", std::string(3000, 'b')},
};

// The entries' bytes read back through ReadBundleEntry.
std::vector<TBundleFile> ReadBack(const std::string& File) {
    // The name "bundle.exe" is what the reader puts into its messages, which Damaged expects.
    const TMemorySource source(File, "bundle.exe");
    const TBundlePayload payload = ReadBundlePayload(source);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    EXPECT_TRUE(payload.Present);
    std::vector<TBundleFile> files;
    std::vector<char> buffer;
    for (const TBundleEntry& entry : payload.Entries) {
        std::string bytes;
        // The entry's bytes arrive through the callback, possibly in several pieces, and are
        // appended in order; an EBundleDamaged thrown here reaches DamageOf.
        ReadBundleEntry(source, entry, buffer,
                        [&](const char* Bytes, std::size_t Size) { bytes.append(Bytes, Size); });
        files.push_back({entry.Path, bytes});
    }
    return files;
}

// Gives the message of the EBundleDamaged that reading File throws, or "not refused", which
// matches no expected message; other exceptions escape and fail the test.
std::string DamageOf(const std::string& File) {
    try {
        ReadBack(File);
    } catch (const EBundleDamaged& E) {
        return E.what();
    }
    return "not refused";
}

// The whole message expected for the source named "bundle.exe", built around one Reason.
std::string Damaged(const std::string& Reason) {
    return "The pack inside \"bundle.exe\" is damaged: " + Reason + ". Download it again.";
}

// A payload built without the writer's checks, with a table digest that matches.
std::string RawPayload(const std::vector<TBundleFile>& Files) {
    std::string data, table;
    // Writes Value little-endian in Size bytes: Value 0x0102 with Size 4 gives 02 01 00 00.
    auto append = [](std::string& Out, std::uint64_t Value, int Size) {
        for (int i = 0; i < Size; ++i)
            Out += static_cast<char>(Value >> (8 * i) & 0xFF);
    };
    // Per entry the table holds a 4-byte path length, the path, an 8-byte size and the 32-byte
    // SHA-256 of the bytes, while the bytes go to data in the same order.
    for (const TBundleFile& file : Files) {
        data += file.Bytes;
        append(table, file.Path.size(), 4);
        table += file.Path;
        append(table, file.Bytes.size(), 8);
        const TSha256Digest digest = Sha256(file.Bytes);
        table.append(reinterpret_cast<const char*>(digest.data()), 32);
    }
    // After the table comes the trailer: magic, 4-byte version, 4-byte entry count, 8-byte data
    // size, 8-byte table size, then the table's digest; no padding is added.
    std::string trailer(kBundleMagic);
    append(trailer, kBundleVersion, 4);
    append(trailer, Files.size(), 4);
    append(trailer, data.size(), 8);
    append(trailer, table.size(), 8);
    // The digest matches the table, so a case is refused for its paths and not as "its table has
    // changed".
    const TSha256Digest digest = Sha256(table);
    trailer.append(reinterpret_cast<const char*>(digest.data()), 32);
    return data + table + trailer;
}

// For each 32- or 64-bit image, with and without symbols: the image stays unchanged at the front,
// the length is a multiple of 8, writing twice gives the same bytes, and the files read back alike
// with and without a signature appended.
TEST(BundleTest, FilesComeBackFromBehindEveryKindOfImage) {
    for (const bool wide : {false, true})
        for (const bool symbols : {false, true}) {
            const std::string image = TestPeImage(wide, symbols);
            const std::string bundle = BundleImage(image, "Setup.exe", kFiles);
            SCOPED_TRACE(std::string(wide ? "64-bit" : "32-bit") + (symbols ? ", symbols" : ""));
            EXPECT_EQ(bundle.compare(0, image.size(), image), 0);
            EXPECT_EQ(bundle.size() % 8, 0u);
            EXPECT_EQ(BundleImage(image, "Setup.exe", kFiles), bundle); // the same bytes every time
            EXPECT_EQ(ReadBack(bundle), kFiles);
            EXPECT_EQ(ReadBack(WithSignature(bundle, wide)), kFiles);
        }
}

// Up to 7 trailing zero bytes, or a signature, mean no payload rather than damage; the damaged
// cases below show that 8 zero bytes, or other bytes such as "junk", are refused.
TEST(BundleTest, AProgramWithoutPayloadHasNone) {
    for (const bool wide : {false, true}) {
        const std::string image = TestPeImage(wide, true);
        for (const std::string& file :
             {image, image + std::string(7, '\0'), WithSignature(image, wide),
              WithSignature(image + std::string(4, '\0'), wide)}) {
            const TMemorySource source(file, "Setup.exe");
            EXPECT_FALSE(ReadBundlePayload(source).Present) << file.size();
        }
    }
}

TEST(BundleTest, ADamagedPayloadIsRefused) {
    const std::string image = TestPeImage(false);
    const std::string bundle = BundleImage(image, "Setup.exe", kFiles);
    // Where the payload starts, counted back from the end by the size of the payload alone.
    const std::size_t payload = bundle.size() - BundlePayload(kFiles).size();
    // With kFiles the bytes total 23 + 4 + 3000 = 3027, so the table starts at payload + 3027;
    // folders and the empty file add nothing.
    std::size_t tableAt = payload; // after the files' bytes
    for (const TBundleFile& file : kFiles)
        tableAt += file.Bytes.size();
    const std::size_t trailer = bundle.size() - kTrailerSize;
    // A copy with bit 0x20 of the byte at At flipped.
    auto changed = [&](std::size_t At) {
        std::string file = bundle;
        file[At] = static_cast<char>(file[At] ^ 0x20);
        return file;
    };
    // payload + 23 + 1 is the second byte of German.lang, since "data\\" before it has no bytes,
    // and tableAt - 1 is the last byte of Brief.tpl. Trailer offsets 8, 16 and 24 hit the version,
    // data size and table size; a changed magic, sizes that no longer fit and stray bytes behind
    // an image all give "it is cut short".
    const struct {
        const char* What;
        std::string File;
        std::string Error;
    } cases[] = {
        {"a byte of a file", changed(payload + kFiles[0].Bytes.size() + 1),
         Damaged("the file \"data\\German.lang\" has changed")},
        {"the last byte of the data", changed(tableAt - 1),
         Damaged("the file \"data\\Vorlagen\\Brief.tpl\" has changed")},
        {"a byte of the table", changed(tableAt + 5), Damaged("its table has changed")},
        {"the table's digest", changed(bundle.size() - 1), Damaged("its table has changed")},
        {"the magic", changed(trailer), Damaged("it is cut short")},
        {"the version", changed(trailer + 8), Damaged("it is of another format version")},
        {"the data size", changed(trailer + 16), Damaged("it is cut short")},
        {"the table size", changed(trailer + 24), Damaged("it is cut short")},
        {"cut by one byte", bundle.substr(0, bundle.size() - 1), Damaged("it is cut short")},
        {"cut within the table", bundle.substr(0, tableAt + 10), Damaged("it is cut short")},
        {"cut within the data", bundle.substr(0, payload + 100), Damaged("it is cut short")},
        {"bytes after the image", image + "junk", Damaged("it is cut short")},
        {"eight zero bytes after the image", image + std::string(8, '\0'),
         Damaged("it is cut short")},
        {"signed, then cut", WithSignature(bundle, false).substr(0, bundle.size() + 10),
         Damaged("it is cut short")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DamageOf(c.File), c.Error) << c.What;
}

// RawPayload skips the writer's checks, so the reader's own checks refuse these: among them a "..
// " name with a blank, a device name with an extension, a control character, an empty path, 260
// characters, a folder entry with bytes, names equal but for case, and a file also used as a
// folder in either order.
TEST(BundleTest, ATableNamingAPathThatMustNotBeWrittenIsRefused) {
    const struct {
        std::vector<TBundleFile> Files;
        std::string Error;
    } cases[] = {
        {{{"..\\evil.dll", "x"}},
         "the path \"..\\evil.dll\" leaves the pack's folder or names a device"},
        {{{"data\\.. \\x", "x"}},
         "the path \"data\\.. \\x\" leaves the pack's folder or names a device"},
        {{{"C:\\x", "x"}}, "the path \"C:\\x\" leaves the pack's folder or names a device"},
        {{{"\\x", "x"}}, "the path \"\\x\" leaves the pack's folder or names a device"},
        {{{"\\\\server\\share\\x", "x"}},
         "the path \"\\\\server\\share\\x\" leaves the pack's folder or names a device"},
        {{{"data\\NUL.txt", "x"}},
         "the path \"data\\NUL.txt\" leaves the pack's folder or names a device"},
        {{{"a/b", "x"}},
         "the path \"a/b\" holds a character that Windows does not allow in a name"},
        {{{"a?", "x"}}, "the path \"a?\" holds a character that Windows does not allow in a name"},
        {{{"a\tb", "x"}},
         "the path \"a\tb\" holds a character that Windows does not allow in a name"},
        {{{"a.", "x"}}, "the path \"a.\" holds a name that ends in a dot or a blank"},
        {{{"data \\x", "x"}}, "the path \"data \\x\" holds a name that ends in a dot or a blank"},
        {{{"a\\\\b", "x"}}, "the path \"a\\\\b\" holds an empty name"},
        {{{"", "x"}}, "the path \"\" leaves the pack's folder or names a device"},
        {{{std::string(260, 'a'), "x"}},
         "the path \"" + std::string(260, 'a') + "\" is longer than 259 characters"},
        {{{"d\\", "x"}}, "the folder \"d\\\" has bytes"},
        {{{"Setup.ini", "a"}, {"setup.INI", "b"}}, "it names \"setup.INI\" twice"},
        {{{"data\\", ""}, {"DATA\\", ""}}, "it names \"DATA\\\" twice"},
        {{{"data", "a"}, {"data\\x", "b"}}, "\"data\" is a file and a folder"},
        {{{"data\\x", "b"}, {"Data", "a"}}, "\"Data\" is a file and a folder"},
    };
    for (const auto& c : cases) {
        const std::string payload = RawPayload(c.Files);
        const std::string image = TestPeImage(false);
        EXPECT_EQ(DamageOf(image + payload), Damaged(c.Error)) << c.Error;
    }
    // The writer refuses them too, before anything is written.
    EXPECT_THROW(BundleImage(TestPeImage(false), "Setup.exe", {{"..\\x", "x"}}), ESetupError);
    // Names equal but for case are refused by the writer as well.
    EXPECT_THROW(BundleImage(TestPeImage(false), "Setup.exe", {{"a", "x"}, {"A", "y"}}),
                 ESetupError);
}

// BundleImage throws for a signed image, for an image that already carries a bundle and for bytes
// that are no PE image.
TEST(BundleTest, OnlyAnUnsignedProgramWithoutPayloadIsBundled) {
    const std::string image = TestPeImage(true);
    const struct {
        const char* What;
        std::string Setup;
    } cases[] = {
        {"signed", WithSignature(image, true)},
        {"a bundle", BundleImage(image, "Setup.exe", kFiles)},
        {"no program", "MZ but nothing else"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(BundleImage(c.Setup, "Setup.exe", kFiles), ESetupError) << c.What;
}
} // namespace
