// langpack bundle: the pack's files after the program, checked first, written in one step.

#include "bundle/BundleTable.h"
#include "langpack/RunProgram.h"
#include "support/LanguageText.h"
#include "support/PeImage.h"
#include "translations/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Holds an entry as the test compares it: a bundle path and its whole content. operator== lets
// EXPECT_EQ compare lists of them.
struct TEntry {
    std::string Path, Bytes;
    bool operator==(const TEntry& Other) const {
        return Path == Other.Path && Bytes == Other.Bytes;
    }
};
// Googletest finds this in the same namespace, so a failed comparison prints each entry's path and
// size instead of its raw, possibly binary bytes.
void PrintTo(const TEntry& Entry, std::ostream* Out) {
    *Out << Entry.Path << " (" << Entry.Bytes.size() << " bytes)";
}

class BundleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Write("setup.ini", "[Setup]\r\nDataDir=data\r\nTemplates=Vorlagen\r\n");
        Write("data/German.lang", Scrambled(LanguageText({"Deutsch", "Anna"})));
        Write("data/Vorlagen/Brief.tpl", "Brief");
        // These two bytes begin with a NUL, so the bundle must carry content by its size and not
        // stop at a zero byte.
        Write("data/Vorlagen/a.tpl", std::string("\0\xFF", 2));
        std::filesystem::create_directory(FPack / "data/leer");
        // The pack's own Setup.exe is not among the expected entries; the program comes from
        // --setup instead.
        Write("Setup.exe", "the pack's own copy, which the bundle replaces");
        WriteBytes(FSetup, TestPeImage(false));
    }
    void Write(const std::string& Name, const std::string& Bytes) {
        std::filesystem::create_directories(std::filesystem::path(FPack / Name).parent_path());
        WriteBytes(FPack / Name, Bytes);
    }
    TRunResult Run(const std::vector<std::string>& Args) {
        return RunProgram(LANGPACK_PATH, Args, FScratch / "");
    }
    // The entries of a bundle, read back as Setup.exe reads them.
    static std::vector<TEntry> Entries(const std::string& Bundle) {
        // Reads the payload's table of entries, then reads each entry's content through a callback
        // that may be called several times. One buffer is reused for all entries.
        const TFileSource source(Bundle);
        std::vector<TEntry> entries;
        std::vector<char> buffer;
        for (const TBundleEntry& entry : ReadBundlePayload(source).Entries) {
            std::string bytes;
            ReadBundleEntry(source, entry, buffer, [&](const char* Bytes, std::size_t Size) {
                bytes.append(Bytes, Size);
            });
            entries.push_back({entry.Path, bytes});
        }
        return entries;
    }
    TTempDir FPack, FOut, FScratch;
    // The program sits in FOut, which is why that folder holds exactly two files after a bundle is
    // written there.
    const std::string FSetup = FOut / "Setup.exe";
};

TEST_F(BundleTest, ThePacksFilesFollowTheProgramTheSameEveryTime) {
    const std::string out = FOut / "German.exe";
    const TRunResult check = Run({"check", FPack / "."});
    const TRunResult result = Run({"bundle", FPack / ".", out, "--setup", FSetup});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // bundle checks the pack first and prints the same findings as check. Here they are warnings
    // only, so it still writes.
    EXPECT_EQ(result.Out, check.Out); // the warnings of check (texts not translated)
    EXPECT_NE(result.Out.find("warning: "), std::string::npos);
    EXPECT_EQ(result.Err, "");
    const std::string bundle = ReadBytes(out);
    // The bundle starts with the program's bytes unchanged, and the pack follows them.
    EXPECT_EQ(bundle.compare(0, TestPeImage(false).size(), TestPeImage(false)), 0);
    // Paths use backslashes, and folders end in one and carry no bytes. The order ignores letter
    // case: a.tpl comes before Brief.tpl and leer before Vorlagen, where byte order would put the
    // capitals first.
    EXPECT_EQ(Entries(out),
              (std::vector<TEntry>{{"data\\", ""},
                                   {"data\\German.lang", ReadBytes(FPack / "data/German.lang")},
                                   {"data\\leer\\", ""},
                                   {"data\\Vorlagen\\", ""},
                                   {"data\\Vorlagen\\a.tpl", std::string("\0\xFF", 2)},
                                   {"data\\Vorlagen\\Brief.tpl", "Brief"},
                                   {"setup.ini", ReadBytes(FPack / "setup.ini")}}));

    // Again over the first: the same bytes, and no temporary file left beside it.
    WriteBytes(out, "an older bundle");
    // Written over a different file, the bundle has the same bytes again, so its content depends
    // on the pack and program alone.
    EXPECT_EQ(Run({"bundle", FPack / ".", out, "--setup", FSetup}).ExitCode, 0);
    EXPECT_EQ(ReadBytes(out), bundle);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FOut / ""),
                            std::filesystem::directory_iterator()),
              2); // Setup.exe and the bundle

    // A bundle written into the pack folder leaves itself out the next time.
    const std::string inside = FPack / "German.exe";
    // The first run puts German.exe into the pack folder. The second run would otherwise take it
    // in as a pack file, which the equal bytes rule out.
    EXPECT_EQ(Run({"bundle", FPack / ".", inside, "--setup", FSetup}).ExitCode, 0);
    EXPECT_EQ(Run({"bundle", FPack / ".", inside, "--setup", FSetup}).ExitCode, 0);
    EXPECT_EQ(ReadBytes(inside), bundle);
}

TEST_F(BundleTest, NothingIsWrittenForAPackWithAnErrorOrAProgramThatCannotCarryIt) {
    const std::string out = FOut / "German.exe";
    // The older file must stay in place through every failure below, showing that nothing is
    // written.
    WriteBytes(out, "an older bundle");

    std::filesystem::remove(FPack / "data/German.lang");
    const TRunResult broken = Run({"bundle", FPack / ".", out, "--setup", FSetup});
    // Exit code 1 marks errors in the pack, and the output is what check prints for the same pack.
    EXPECT_EQ(broken.ExitCode, 1);
    EXPECT_EQ(broken.Out, Run({"check", FPack / "."}).Out);
    EXPECT_EQ(broken.Err, "langpack: the pack has errors: nothing bundled\n");
    EXPECT_EQ(ReadBytes(out), "an older bundle");
    // The language file comes back so that the cases below fail only because of the program named
    // by --setup.
    Write("data/German.lang", Scrambled(LanguageText({"Deutsch", "Anna"})));

    const std::string signedSetup = FOut / "signed.exe", bundled = FOut / "bundled.exe";
    WriteBytes(signedSetup, WithSignature(TestPeImage(false), false));
    ASSERT_EQ(Run({"bundle", FPack / ".", bundled, "--setup", FSetup}).ExitCode, 0);
    const struct {
        std::string Setup, Error;
    } cases[] = {
        {signedSetup, "langpack: \"" + signedSetup +
                          "\" is signed: bundle the unsigned program, then sign the bundle.\n"},
        {bundled, "langpack: \"" + bundled + "\" carries a pack already.\n"},
        {FPack / "setup.ini", "langpack: \"" + FPack / "setup.ini" +
                                  "\" is no Windows program: it does not begin with \"MZ\".\n"},
    };
    for (const auto& c : cases) {
        const TRunResult result = Run({"bundle", FPack / ".", out, "--setup", c.Setup});
        // Exit code 2 marks a program that cannot carry the pack, which keeps it apart from pack
        // errors.
        EXPECT_EQ(result.ExitCode, 2) << c.Setup;
        EXPECT_EQ(result.Err, c.Error);
        EXPECT_EQ(ReadBytes(out), "an older bundle");
    }
    for (const std::vector<std::string>& args : {std::vector<std::string>{"bundle", FPack / "."},
                                                 {"bundle", FPack / ".", out, "--setup"},
                                                 {"bundle", FPack / ".", out, "--sign", FSetup}}) {
        const TRunResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 2);
        // rfind at position 0 tests that the message starts with the usage text. A missing output,
        // --setup without a value and the unknown --sign all give that text.
        EXPECT_EQ(result.Err.rfind("langpack: bundle takes a pack folder", 0), 0u) << result.Err;
    }
}
} // namespace
