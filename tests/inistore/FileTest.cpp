/*
 * Loading and saving TINIStringList through real files, each test in a fresh temporary folder.
 * Loading keeps every byte of each line and stops at a NUL; saving writes CRLF after every line
 * and leaves no file of its own in the folder, taking over only a "<target>.~tmp" left by an
 * interrupted save. Load retries while the file is missing or held, save while the target is a
 * folder or held, and after the last attempt each throws ESetupError whose text Message rebuilds
 * from the system error code. The Windows-only tests hold handles with chosen sharing to show
 * which access each call asks for.
 */
#include "IniTestSupport.h"

#include "common/SetupError.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

#ifdef _WIN32
// The error codes the tests expect in messages; on POSIX a missing folder gives ENOENT, the same
// code as a missing file.
constexpr unsigned long kNotFound = ERROR_FILE_NOT_FOUND;
constexpr unsigned long kFolderTarget = ERROR_ACCESS_DENIED;
constexpr unsigned long kNoFolder = ERROR_PATH_NOT_FOUND;
#else
constexpr unsigned long kNotFound = ENOENT;
constexpr unsigned long kFolderTarget = EISDIR;
constexpr unsigned long kNoFolder = ENOENT;
#endif

// Reads the whole file in binary so CR, LF and NUL bytes come back unchanged; the file must exist,
// as file_size throws otherwise.
std::string ReadBytes(const fs::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(fs::file_size(Path)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Truncates first, so a shorter text leaves no tail of the previous one.
void WriteBytes(const fs::path& Path, const std::string& Bytes) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

// The expected error text: the action, the path in quotes, ". " and the system's message for Code.
std::string Message(const char* What, const fs::path& Path, unsigned long Code) {
    return std::string(What) + " \"" + Path.string() + "\". " + SysErrorMessage(Code);
}

// A fresh folder of the test's own, removed afterwards.
class IniFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        // A random number in the name keeps apart runs that share the temporary folder.
        Folder = fs::temp_directory_path() / ("inistore-test-" + std::to_string(random()));
        fs::create_directories(Folder);
        Path = Folder / "prefs.ini";
    }
    void TearDown() override {
        std::error_code ignored;
        // Write permission goes back first, with every error ignored since Path may be missing or
        // a folder, so a file left read-only does not stop the removal.
        fs::permissions(Path, fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(Folder, ignored);
    }
    // The names in the folder: a failed or finished save leaves nothing of its own behind.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns the message of the ESetupError the operation throws; any other exception passes
    // through, and no exception at all records a failure and returns an empty string.
    std::string ExpectFailure(const std::function<void()>& Operation) {
        try {
            Operation();
        } catch (const ESetupError& error) {
            return error.what();
        }
        ADD_FAILURE() << "no ESetupError";
        return {};
    }

    fs::path Folder;
    fs::path Path;
};

TEST_F(IniFile, LoadSplitsLinesAndKeepsEveryByte) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A byte order mark and whitespace stay part of the line, a single final line break adds no
    // empty line while "a\r\n\r\n" keeps one, and a NUL ends the content, so "\0\r\nx" gives no
    // lines.
    const Case cases[] = {
        {"", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\xEF\xBB\xBF[S]\r\n  k = v \t\r\n", {"\xEF\xBB\xBF[S]", "  k = v \t"}},
        {"a\r\nb\0c\r\nd"s, {"a", "b"}},
        {"\0\r\nx"s, {}},
    };
    for (const auto& c : cases) {
        WriteBytes(Path, c.bytes);
        TINIStringList list;
        list.LoadFromFile(Path.string());
        EXPECT_EQ(LinesOf(list), c.lines) << c.bytes;
    }
}

TEST_F(IniFile, LoadAndSaveGiveTheSameBytes) {
    // Bytes above 0x7F, an orphan "=" line, only blank lines and a 300000-byte line all survive a
    // load and save unchanged.
    const std::string texts[] = {
        "",
        "\xEF\xBB\xBF[Preferences]\r\n  Name = x \r\n\r\n; comment\r\n=orphan\r\n\xE9\xFF\x01\r\n",
        "\r\n\r\n\r\n",
        std::string(300000, 'x') + "\r\n" + "tail=\t\r\n",
    };
    for (const auto& text : texts) {
        WriteBytes(Path, text);
        TINIStringList list;
        list.LoadFromFile(Path.string());
        list.SaveToFile(Path.string());
        EXPECT_EQ(ReadBytes(Path), text);
    }
    // Only the target remains, so no save left a temporary file behind.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"prefs.ini"});
}

TEST_F(IniFile, SaveEndsEveryLineWithCrLf) {
    TINIStringList list = ListOf("a\nb\rc");
    list.SaveToFile(Path.string());
    // The last line gets its CRLF too, and each lone CR or LF became a line end when the list was
    // built.
    EXPECT_EQ(ReadBytes(Path), "a\r\nb\r\nc\r\n");
}

TEST_F(IniFile, WrittenValueReadsBackAndOtherLinesStay) {
    const std::string before = "; Preference set\r\n[General]\r\nName=Mine\r\n\r\n[Preferences]\r\n"
                               "Font=Arial \r\nLanguage=en\r\n=more\r\n;end\r\n[Other]\r\nx=1\r\n";
    WriteBytes(Path, before);
    TINIStringList list;
    list.LoadFromFile(Path.string());
    list.WriteValue("Preferences", "Language", "de\r\nzwei"s);
    list.WriteValue("Preferences", "Added", "\xEF\xBB\xBF\xC3\xA9"s);
    list.SaveToFile(Path.string());

    // The new key goes directly under the header and the replaced value keeps its place, its old
    // continuation "=more" becoming "=zwei"; every other byte, the space after "Arial" included,
    // stays.
    EXPECT_EQ(ReadBytes(Path),
              "; Preference set\r\n[General]\r\nName=Mine\r\n\r\n[Preferences]\r\n"
              "Added=\xEF\xBB\xBF\xC3\xA9\r\nFont=Arial \r\nLanguage=de\r\n=zwei\r\n;end\r\n"
              "[Other]\r\nx=1\r\n");
    TINIStringList again;
    again.LoadFromFile(Path.string());
    EXPECT_EQ(again.ReadValue("Preferences", "Language", ""s), TVariant("de\r\nzwei"s));
    // The value beginning with the UTF-8 byte order mark reads back as the wide text é.
    EXPECT_EQ(again.ReadValue("Preferences", "Added", ""s), TVariant(u"\u00e9"s));
    EXPECT_EQ(again.ReadValue("Preferences", "Font", ""s), TVariant("Arial "s));
}

TEST_F(IniFile, MissingFileFailsAfterTheAttemptsAndKeepsTheLines) {
    TINIStringList list = ListOf("kept");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ExpectFailure([&] { list.LoadFromFile(Path.string()); }),
              Message("Cannot open file", Path, kNotFound));
    // Nine waits between ten attempts.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(9 * 25));
    // A failed load leaves the lines as they were.
    EXPECT_EQ(LinesOf(list), std::vector<std::string>{"kept"});
}

TEST_F(IniFile, FileThatAppearsDuringTheAttemptsIsLoaded) {
    // The file appears 60 ms into the attempts, well inside the nine waits, so the load succeeds.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        WriteBytes(Path, "k=v\r\n");
    });
    TINIStringList list;
    EXPECT_NO_THROW(list.LoadFromFile(Path.string()));
    writer.join();
    EXPECT_EQ(LinesOf(list), std::vector<std::string>{"k=v"});
}

TEST_F(IniFile, SaveOverAFolderFailsAndLeavesNothingBehind) {
    fs::create_directory(Path);
    const TINIStringList list = ListOf("k=v");
    EXPECT_EQ(ExpectFailure([&] { list.SaveToFile(Path.string()); }),
              Message("Cannot create file", Path, kFolderTarget));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"prefs.ini"});
    EXPECT_TRUE(fs::is_directory(Path));

    const fs::path nowhere = Folder / "missing" / "prefs.ini";
    EXPECT_EQ(ExpectFailure([&] { list.SaveToFile(nowhere.string()); }),
              Message("Cannot create file", nowhere, kNoFolder));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"prefs.ini"});
}

TEST_F(IniFile, SaveTakesOverTheFileThatACutShortSaveLeftAndNoOtherFile) {
    // A crash between writing and replacing leaves "<target>.~tmp"; files of other names,
    // whatever they look like, belong to someone else.
    WriteBytes(Path, "old\r\n");
    WriteBytes(Folder / "prefs.ini.~tmp", "half a sa");
    WriteBytes(Folder / "ini1A2B.tmp", "theirs");
    WriteBytes(Folder / "other.ini.~tmp", "theirs too");
    const TINIStringList list = ListOf("k=v");
    // The first save replaces the stale "prefs.ini.~tmp" and the second shows none is left in its
    // place; the two other files keep their bytes.
    list.SaveToFile(Path.string());
    list.SaveToFile(Path.string());
    EXPECT_EQ(ReadBytes(Path), "k=v\r\n");
    EXPECT_EQ(FolderNames(),
              (std::vector<std::string>{"ini1A2B.tmp", "other.ini.~tmp", "prefs.ini"}));
    EXPECT_EQ(ReadBytes(Folder / "ini1A2B.tmp"), "theirs");
    EXPECT_EQ(ReadBytes(Folder / "other.ini.~tmp"), "theirs too");
}

TEST_F(IniFile, SaveRetriesUntilTheTargetCanBeReplaced) {
    fs::create_directory(Path);
    // The target starts as a folder that is removed 60 ms later; the save keeps trying and then
    // writes the file.
    std::thread remover([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        fs::remove(Path);
    });
    const TINIStringList list = ListOf("k=v");
    EXPECT_NO_THROW(list.SaveToFile(Path.string()));
    remover.join();
    EXPECT_EQ(ReadBytes(Path), "k=v\r\n");
}

TEST_F(IniFile, LargeFileLoadsEditsAndSaves) {
    // 100 MB in 100,000 lines, one of them 1 MB long.
    const int count = 100000;
    std::string text = "[Preferences]\r\n";
    text.reserve(101 << 20);
    for (int i = 0; i < count; ++i) {
        text += "Key" + std::to_string(i) + "=";
        // The line at index 50000 holds 1 MB, every other one 1030 bytes, each of one letter
        // cycling through the alphabet.
        text.append(i == count / 2 ? 1 << 20 : 1030, static_cast<char>('a' + i % 26));
        text += "\r\n";
    }
    WriteBytes(Path, text);
    TINIStringList list;
    list.LoadFromFile(Path.string());
    // One line per key plus the header.
    ASSERT_EQ(list.Count(), count + 1);
    EXPECT_TRUE(list.ReadValue("Preferences", "Key50000", ""s) ==
                TVariant(std::string(1 << 20, 'a' + 50000 % 26)));
    list.WriteValue("Preferences", "Key99999", "new"s);
    list.SaveToFile(Path.string());

    // The expected file is the original with only the last entry's value changed in place.
    const std::string last = "Key99999=" + std::string(1030, 'a' + 99999 % 26) + "\r\n";
    text.replace(text.size() - last.size(), last.size(), "Key99999=new\r\n");
    EXPECT_TRUE(ReadBytes(Path) == text); // no diff output for 100 MB
}

#ifdef _WIN32

// A handle of another party, closed after a while or at the end of the scope.
class THeldFile {
  public:
    // Opens the existing file with the given access and sharing, as another program would; a
    // failed open is reported at once.
    THeldFile(const fs::path& Path, DWORD Access, DWORD Share)
        : FHandle(CreateFileA(Path.string().c_str(), Access, Share, nullptr, OPEN_EXISTING, 0,
                              nullptr)) {
        EXPECT_NE(FHandle, INVALID_HANDLE_VALUE);
    }
    // Once ReleaseAfter started its thread, that thread closes the handle and the destructor only
    // waits for it; otherwise the destructor closes it, so the handle is closed once either way.
    ~THeldFile() {
        if (FReleaser.joinable())
            FReleaser.join();
        else
            CloseHandle(FHandle);
    }
    // Call at most once: assigning over a thread that is still joinable ends the program.
    void ReleaseAfter(std::chrono::milliseconds Delay) {
        FReleaser = std::thread([this, Delay] {
            std::this_thread::sleep_for(Delay);
            CloseHandle(FHandle);
        });
    }

  private:
    HANDLE FHandle;
    std::thread FReleaser;
};

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

TEST_F(IniFile, LoadLetsOthersReadButNotWrite) {
    WriteBytes(Path, "k=v\r\n");
    TINIStringList list;
    {
        // A reader that shares reading does not stop a load, so loading asks only for read access;
        // a writer does, though it shares both, so loading does not share writing.
        THeldFile reader(Path, GENERIC_READ, FILE_SHARE_READ);
        EXPECT_NO_THROW(list.LoadFromFile(Path.string()));
    }
    THeldFile writer(Path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_EQ(ExpectFailure([&] { list.LoadFromFile(Path.string()); }),
              Message("Cannot open file", Path, ERROR_SHARING_VIOLATION));
}

TEST_F(IniFile, LoadRetriesWhileAnotherHandleHoldsTheFile) {
    WriteBytes(Path, "k=v\r\n");
    TINIStringList list;
    {
        // An exclusive handle released after 60 ms only delays the load; held throughout, it makes
        // every attempt fail and the lines set just before stay.
        THeldFile held(Path, kReadWrite, 0);
        held.ReleaseAfter(std::chrono::milliseconds(60));
        EXPECT_NO_THROW(list.LoadFromFile(Path.string()));
    }
    EXPECT_EQ(LinesOf(list), std::vector<std::string>{"k=v"});

    THeldFile held(Path, kReadWrite, 0);
    list.SetText("kept");
    EXPECT_EQ(ExpectFailure([&] { list.LoadFromFile(Path.string()); }),
              Message("Cannot open file", Path, ERROR_SHARING_VIOLATION));
    EXPECT_EQ(LinesOf(list), std::vector<std::string>{"kept"});
}

TEST_F(IniFile, SaveRetriesWhileAnotherHandleHoldsTheFile) {
    const std::string old = "old=1\r\n;x\r\n";
    WriteBytes(Path, old);
    const TINIStringList list = ListOf("new=2");
    {
        THeldFile held(Path, kReadWrite, 0);
        // While an exclusive handle stays open the save fails, the old bytes stay and no temporary
        // file is left.
        EXPECT_EQ(ExpectFailure([&] { list.SaveToFile(Path.string()); }),
                  Message("Cannot create file", Path, ERROR_SHARING_VIOLATION));
    }
    EXPECT_EQ(ReadBytes(Path), old);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"prefs.ini"});
    {
        // Others may only read: a save still has to wait.
        THeldFile held(Path, GENERIC_READ, FILE_SHARE_READ);
        held.ReleaseAfter(std::chrono::milliseconds(60));
        EXPECT_NO_THROW(list.SaveToFile(Path.string()));
    }
    EXPECT_EQ(ReadBytes(Path), "new=2\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"prefs.ini"});
}

TEST_F(IniFile, SaveOverAReadOnlyFileFails) {
    const std::string old = "old=1\r\n";
    WriteBytes(Path, old);
    ASSERT_TRUE(SetFileAttributesA(Path.string().c_str(), FILE_ATTRIBUTE_READONLY));
    const TINIStringList list = ListOf("new=2");
    // With the read-only attribute set the save is refused with access denied and changes nothing.
    EXPECT_EQ(ExpectFailure([&] { list.SaveToFile(Path.string()); }),
              Message("Cannot create file", Path, ERROR_ACCESS_DENIED));
    SetFileAttributesA(Path.string().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(Path), old);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"prefs.ini"});
}

#endif

} // namespace
